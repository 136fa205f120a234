/*
 * Builds the advanced page: a light bar on the left holds the side buttons, and the area to its
 * right holds three sub-pages, of which only the chosen one shows. Choosing calibration or
 * settings first calls that sub-page's QueryKind or ReadSettings. The last button runs the
 * simulation as a modal dialog. OnInitDialog must run before the buttons are used, since it
 * creates the sub-pages their handlers reach.
 */
#include "pages/CAdvancecdDlg.h"

#include "pages/CCalibrationDlg.h"
#include "pages/CDeviceSetUpDlg.h"
#include "pages/CSimulationDlg.h"
#include "pages/CUpdateFirmDlg.h"
#include "paint/Palette.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/PageKeyFilter.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace zorvane {
namespace {

const QColor kBarColour(215, 231, 246);
const QColor kBarLineColour(193, 213, 232);
constexpr int kBarWidth = 175;
// Starts at x 178, clear of the 175-pixel bar and its border line at x 175.
constexpr QRect kSubPageRect(178, 0, 826, 584);

// id and strip go to PlaceButton; y is the top of the button's 168 by 54 box at x 8.
struct ButtonPlace {
    int id;
    int y;
    int strip;
};

// By SubPage, the simulation button last.
constexpr ButtonPlace kButtons[] = {
    {CAdvancecdDlg::kFirmwareButton, 27, 570},
    {CAdvancecdDlg::kCalibrationButton, 81, 551},
    {CAdvancecdDlg::kSettingsButton, 135, 590},
    {CAdvancecdDlg::kSimulationButton, 189, 582},
};

}  // namespace

CAdvancecdDlg::CAdvancecdDlg(QWidget* parent, TargetPointerFactory targetPointer)
    : QWidget(parent)
    , targetPointer_(std::move(targetPointer))
{
    setObjectName(QStringLiteral("CAdvancecdDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole page
    SwallowPageEndingKeys(*this);
}

void CAdvancecdDlg::OnInitDialog()
{
    firmwarePage_ = new CUpdateFirmDlg(this);
    subPages_[kFirmwarePage] = firmwarePage_;
    calibrationPage_ = new CCalibrationDlg(this, targetPointer_);
    subPages_[kCalibrationPage] = calibrationPage_;
    setupPage_ = new CDeviceSetUpDlg(this);
    subPages_[kSetupPage] = setupPage_;
    for (QWidget* page : subPages_) {
        page->setGeometry(kSubPageRect);
        page->setVisible(page == subPages_[kFirmwarePage]);
    }
    firmwarePage_->OnInitDialog();
    calibrationPage_->OnInitDialog();
    setupPage_->OnInitDialog();
    PlaceButtons();
    ShowSubPage(kFirmwarePage);
}

void CAdvancecdDlg::PlaceButtons()
{
    // buttons_[index] takes its place from kButtons[index], so both follow the SubPage order.
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        CMybutton& button = buttons_[index];
        button.setParent(this);
        PlaceButton(button, kButtons[index].id, {8, kButtons[index].y, 168, 54}, kButtons[index].strip);
        button.setFocusPolicy(Qt::TabFocus);  // Tab and Space choose a sub-page without the mouse
    }
    buttons_[kNoSubPage].hide();
    connect(&buttons_[kFirmwarePage], &QAbstractButton::clicked, this, [this] { ShowSubPage(kFirmwarePage); });
    connect(&buttons_[kCalibrationPage], &QAbstractButton::clicked, this, [this] {
        // The calibration sub-page runs QueryKind each time before it shows, and the settings page
        // runs ReadSettings the same way.
        calibrationPage_->QueryKind();
        ShowSubPage(kCalibrationPage);
    });
    connect(&buttons_[kSetupPage], &QAbstractButton::clicked, this, [this] {
        setupPage_->ReadSettings();
        ShowSubPage(kSetupPage);
    });
    connect(&buttons_[kNoSubPage], &QAbstractButton::clicked, this, [this] { RunSimulation(); });
}

void CAdvancecdDlg::ShowSubPage(int index)
{
    for (int page = 0; page < kSubPageCount; ++page)
        subPages_[page]->setVisible(page == index);
    for (int page = 0; page < static_cast<int>(buttons_.size()); ++page) {
        // The chosen page's button is pinned; all the others are unpinned, whatever their state.
        if (page == index)
            buttons_[page].Pin(true);
        else
            buttons_[page].Unpin(true);
    }
}

void CAdvancecdDlg::RunSimulation()
{
    ShowSubPage(kNoSubPage);
    // exec is modal and returns only when the simulation closes; the dialog is destroyed on
    // return.
    CSimulationDlg simulation(this);
    simulation.OnInitDialog();
    simulation.exec();
}

QImage CAdvancecdDlg::RenderPicture() const
{
    // A fresh picture on each call: the page background, the 175-pixel bar and its one-pixel line
    // at x 175.
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), palette::kPageBackground);
    painter.fillRect(QRect(0, 0, kBarWidth, kPictureHeight), kBarColour);
    painter.setPen(QPen(kBarLineColour, 1));
    painter.drawLine(kBarWidth, 0, kBarWidth, kPictureHeight);
    return picture;
}

void CAdvancecdDlg::paintEvent(QPaintEvent*)
{
    // The picture is rebuilt on every paint event and drawn at the top-left corner.
    QPainter(this).drawImage(0, 0, RenderPicture());
}

}  // namespace zorvane
