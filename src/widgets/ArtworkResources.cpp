/*
 * Holds the fixed list of numbered bitmaps the artwork renders. Each entry is either a strip of
 * faces, drawn by PaintFace from a shared Look plus a caption, caption height and icon, or a free
 * picture drawn by its own painter with an optional tint. The Look constants and the table are
 * both static, so the Look address each strip keeps stays valid. Resources hands out the whole
 * table and FindResource looks one entry up by id.
 */
#include "widgets/ArtworkParts.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace zorvane::artwork {
namespace {

// The bar colours are the sub-page look's surround and border. The dark text is the caption ink of
// the light faces.
const QColor kButtonBar{215, 231, 246};
const QColor kButtonBarLine{193, 213, 232};
const QColor kDarkText{40, 52, 64};

// lighter(112) and darker(112) put the gradient ends 12 percent either side of the palette green.
// The border is darker still, at 130.
const Look kActionLook{.surround = kPageBackground,
                       .top = kGreen.lighter(112),
                       .bottom = kGreen.darker(112),
                       .border = kGreen.darker(130),
                       .ink = kWhite,
                       .radius = 4,
                       .weight = 700,
                       .iconSize = 12,
                       .context = "ArtworkActionButton"};  // the arrow buttons
// Shaped like the action look but running orange to red. It shares the action buttons' translation
// context, so its caption is looked up together with theirs.
const Look kStopLook{.surround = kPageBackground,
                     .top = kOrange,
                     .bottom = kRed,
                     .border = kRed.darker(125),
                     .ink = kWhite,
                     .radius = 4,
                     .weight = 700,
                     .context = "ArtworkActionButton"};
// A light grey face with a normal-weight caption and a green border.
const Look kDialogLook{.surround = kPageBackground,
                       .top = QColor(240, 243, 246),
                       .bottom = QColor(212, 219, 225),
                       .border = kGreen,
                       .ink = kDarkText,
                       .radius = 3,
                       .context = "ArtworkDialogButton"};
// The only look whose accent bar runs down the left edge, in blue on the pressed picture. The
// 3-pixel margin leaves the bar colour showing around the rounded face.
const Look kSubPageLook{.surround = kButtonBar,
                        .top = QColor(228, 239, 250),
                        .bottom = QColor(206, 224, 242),
                        .border = kButtonBarLine,
                        .ink = kDarkText,
                        .radius = 4,
                        .margin = 3,
                        .highlight = kBlue,
                        .accent = kBlue,
                        .accentAtLeft = true,
                        .context = "ArtworkSubPageButton"};
// Like the sub-page look, but with bold blue captions and no accent bar.
const Look kKindLook{.surround = kPageBackground,
                     .top = QColor(230, 241, 251),
                     .bottom = QColor(204, 225, 244),
                     .border = QColor(150, 196, 228),
                     .ink = kBlue,
                     .radius = 4,
                     .margin = 3,
                     .weight = 700,
                     .highlight = kBlue,
                     .context = "ArtworkKindButton"};
// No surround, radius or margin, so the flat blue face fills the whole picture. The pressed
// picture carries a page-coloured bar along its bottom edge.
const Look kNavLook{.top = kBlue,
                    .bottom = kBlue,
                    .ink = kWhite,
                    .iconSize = 22,
                    .accent = kPageBackground,
                    .context = "ArtworkNavigationButton"};
// Flat blue faces that hold only an icon. The close look differs only in turning red on hover and
// press.
const Look kGlyphLook{.top = kBlue, .bottom = kBlue, .ink = kWhite, .iconSize = 12};
const Look kCloseLook{.top = kBlue, .bottom = kBlue, .ink = kWhite, .iconSize = 12, .alert = kRed};
// Status-label looks, one picture each in the table. Their gradients are only 8 percent either
// side of the base colour, and their corners are rounder at 6.
const Look kConnectedLook{.surround = kPageBackground,
                          .top = kGreen.lighter(108),
                          .bottom = kGreen.darker(108),
                          .ink = kWhite,
                          .radius = 6,
                          .weight = 700,
                          .iconSize = 22,
                          .context = "ArtworkStateLabel"};
const Look kDisconnectedLook{.surround = kPageBackground,
                             .top = kOrange.lighter(108),
                             .bottom = kOrange.darker(108),
                             .ink = kWhite,
                             .radius = 6,
                             .weight = 700,
                             .iconSize = 22,
                             .context = "ArtworkStateLabel"};
// A bold white title on flat blue, starting at the left and filling the picture because the radius
// is 0.
const Look kTitleLook{.top = kBlue, .bottom = kBlue, .ink = kWhite, .weight = 700, .iconSize = 22, .alignLeft = true,
                      .context = "ArtworkTitleBand"};

// Builds a face entry. paint keeps its default PaintFace and tint stays invalid. Captions are
// translated in the look's context, so each QT_TRANSLATE_NOOP context in the table matches its
// look's context.
Resource Strip(int id, int width, int height, int pictures, const Look& look, const char* caption, int fontHeight,
               IconPainter icon = nullptr)
{
    return {.id = id,
            .width = width,
            .height = height,
            .pictures = pictures,
            .look = &look,
            .caption = caption,
            .icon = icon,
            .fontHeight = fontHeight};
}

// Builds a free-picture entry. look stays null and caption empty, so the painter gets what it
// needs from the cell. tint defaults to an invalid colour for painters that never read it.
Resource Picture(int id, int width, int height, Painter paint, const QColor& tint = QColor())
{
    return {.id = id, .width = width, .height = height, .paint = paint, .tint = tint};
}

// Strips of faces: id, strip width and height, pictures, look, caption, caption height, icon.
// Free pictures: id, width and height, painter, colour.
const std::array kResources{
    Picture(504, 150, 117, PaintLaptop),
    Strip(505, 90, 27, 3, kGlyphLook, "", 0, IconDash),
    Strip(506, 126, 27, 3, kCloseLook, "", 0, IconCross),
    Strip(524, 90, 27, 3, kGlyphLook, "", 0, IconWindow),
    Picture(529, 150, 102, PaintTouchFrame),
    Strip(537, 96, 24, 4, kActionLook, "", 0, IconArrowUp),
    Strip(538, 96, 24, 4, kActionLook, "", 0, IconArrowDown),
    Picture(542, 20, 20, PaintLamp, kGreen),
    Picture(543, 20, 20, PaintLamp, kRed),
    Strip(547, 363, 44, 3, kNavLook, QT_TRANSLATE_NOOP("ArtworkNavigationButton", "高级功能"), 20, IconTools),
    Strip(548, 384, 34, 3, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "浏览"), 18),
    Strip(549, 300, 25, 4, kDialogLook, QT_TRANSLATE_NOOP("ArtworkDialogButton", "取消"), 16),
    Strip(550, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "获取校准数据"), 18),
    Strip(551, 504, 54, 3, kSubPageLook, QT_TRANSLATE_NOOP("ArtworkSubPageButton", "设备校准"), 22),
    Strip(552, 608, 52, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "校准"), 26),
    Strip(553, 363, 44, 3, kNavLook, QT_TRANSLATE_NOOP("ArtworkNavigationButton", "柱形图"), 20, IconBarChart),
    Strip(554, 230, 40, 1, kConnectedLook, QT_TRANSLATE_NOOP("ArtworkStateLabel", "设备连接正常"), 22, IconCheck),
    Strip(555, 230, 40, 1, kDisconnectedLook, QT_TRANSLATE_NOOP("ArtworkStateLabel", "未连接设备"), 22, IconExclamation),
    Strip(556, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "画图"), 18),
    Strip(557, 200, 39, 1, kTitleLook, QT_TRANSLATE_NOOP("ArtworkTitleBand", "绘图设置"), 22, IconSwirl),
    Strip(558, 608, 52, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "退出"), 26),
    Strip(559, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "导出到文件"), 18),
    Strip(560, 456, 52, 3, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "重新检测"), 26),
    Strip(561, 363, 44, 3, kNavLook, QT_TRANSLATE_NOOP("ArtworkNavigationButton", "首页"), 20, IconMonitor),
    Strip(562, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "导入到设备"), 18),
    Strip(563, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "初始化"), 18),
    Strip(564, 300, 25, 4, kDialogLook, QT_TRANSLATE_NOOP("ArtworkDialogButton", "否"), 16),
    Strip(565, 300, 25, 4, kDialogLook, QT_TRANSLATE_NOOP("ArtworkDialogButton", "确定"), 16),
    Strip(566, 608, 52, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "重置"), 26),
    Strip(567, 200, 39, 1, kTitleLook, QT_TRANSLATE_NOOP("ArtworkTitleBand", "设备校准"), 22, IconSwirl),
    Strip(568, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "开始"), 18),
    Strip(569, 512, 34, 4, kStopLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "停止"), 18),
    Strip(570, 504, 54, 3, kSubPageLook, QT_TRANSLATE_NOOP("ArtworkSubPageButton", "固件更新"), 22),
    Strip(572, 300, 25, 4, kDialogLook, QT_TRANSLATE_NOOP("ArtworkDialogButton", "是"), 16),
    Strip(573, 363, 44, 3, kNavLook, QT_TRANSLATE_NOOP("ArtworkNavigationButton", "笔盒"), 20, IconPen),
    Picture(575, 200, 200, PaintPencil, QColor(92, 96, 102)),
    Picture(576, 200, 200, PaintPencil, QColor(200, 204, 209)),
    Strip(580, 504, 54, 3, kKindLook, QT_TRANSLATE_NOOP("ArtworkKindButton", "2 点"), 24),
    Strip(581, 504, 54, 3, kKindLook, QT_TRANSLATE_NOOP("ArtworkKindButton", "9 点"), 24),
    Strip(582, 504, 54, 3, kSubPageLook, QT_TRANSLATE_NOOP("ArtworkSubPageButton", "算法模拟"), 22),
    Strip(585, 200, 39, 1, kTitleLook, QT_TRANSLATE_NOOP("ArtworkTitleBand", "关于 Pindaro"), 22, IconSwirl),
    Picture(586, 200, 64, PaintLogo),
    Strip(590, 504, 54, 3, kSubPageLook, QT_TRANSLATE_NOOP("ArtworkSubPageButton", "功能设置"), 22),
    Strip(597, 512, 34, 4, kActionLook, QT_TRANSLATE_NOOP("ArtworkActionButton", "Jump"), 18),
};

}  // namespace

// The span views the static array itself and lists the entries in table order, ascending by id.
std::span<const Resource> Resources() { return kResources; }

// A linear search that does not rely on that order. If an id appeared twice, the earlier entry
// would be returned.
const Resource* FindResource(int id)
{
    const auto found = std::find_if(kResources.begin(), kResources.end(),
                                    [id](const Resource& resource) { return resource.id == id; });
    // The pointer points into the static array. An id absent from the table, such as 571 between
    // 570 and 572, gives null.
    return found == kResources.end() ? nullptr : &*found;
}

}  // namespace zorvane::artwork
