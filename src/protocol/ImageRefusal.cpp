/*
 * Maps the three image-refusal link statuses to translatable source texts under the ImageRefusal
 * context; any other status gives an empty view.
 */
#include "ImageRefusal.h"

#include "text/Translatable.h"

namespace zorvane {

std::string_view ImageRefusalText(LinkStatus status)
{
    switch (status) {
    case link_status::kImageUnreadable:
        return ZORVANE_TRANSLATABLE("ImageRefusal", "打开固件文件失败");
    case link_status::kImageInvalid:
        return ZORVANE_TRANSLATABLE("ImageRefusal", "固件文件格式错误");
    case link_status::kImageRejected:
        return ZORVANE_TRANSLATABLE("ImageRefusal", "固件与设备匹配错误");
    default:
        return {};
    }
}

}  // namespace zorvane
