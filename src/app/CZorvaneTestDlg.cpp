/*
 * Main window: a frameless dialog with navigation buttons over four pages whose widgets sit in
 * fixed slots. The constructor only builds members. OnInitDialog must then create the pages in
 * Slot order, and each page stores its callbacks in hooks_. After that it places the buttons,
 * shows the home page and registers the Alt hot keys. Buttons and hot keys go through ShowPage and
 * OnHotKey, which run hooks through Call so that an unset hook is skipped. Closing always goes
 * through done, which stops device work within kCloseAllowance. The destructor clears the global
 * hooks that capture this.
 */
#include "app/CZorvaneTestDlg.h"

#include "app/CAboutDlg.h"
#include "pages/CAdvancecdDlg.h"
#include "pages/CColumnNormalDlg.h"
#include "pages/CDrawDlg.h"
#include "pages/CPenTestDlg.h"
#include "pages/CUpdateFirmDlg.h"
#include "pages/ColumnSelectDlg.h"
#include "pages/DeviceThread.h"
#include "pages/LinkLoss.h"
#include "paint/Palette.h"
#include "signal/AcquisitionFailureHook.h"
#include "widgets/Artwork.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/ProgramIcon.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QWindow>

#include <algorithm>

namespace zorvane {
namespace {

const QColor& kTitleBlue = palette::kBlue;
constexpr int kLogo = 586;
constexpr int kLightConnected = 542;
constexpr int kLightNotConnected = 543;
// OnConnectionState repaints only this 20 by 20 square where the connection light is drawn.
const QRect kLightRect(975, 100, 20, 20);

// Client rectangles of the page slots, in Slot order.
constexpr std::array<QRect, CZorvaneTestDlg::kSlotCount> kSlotRects{{
    {2, 127, 1002, 584},  // home page
    {2, 127, 1002, 584},  // pen test page
    {2, 127, 1002, 584},  // advanced page
    {150, 127, 854, 584}, // chart view
    {2, 127, 148, 584},   // selection panel
}};

// Runs a hook only when it is set, passing the arguments by value.
template <typename Hook, typename... Args>
void Call(const Hook& hook, Args... args)
{
    if (hook)
        hook(args...);
}

}  // namespace

// A pointer to member lets one static table place the buttons of whichever window runs it.
struct CZorvaneTestDlg::ButtonPlace {
    CMybutton CZorvaneTestDlg::*button;
    int id;
    QRect rect;
    int bitmap;
};

// A navigation button and the page index it shows, in the order ShowPage visits them.
struct CZorvaneTestDlg::Navigation {
    int page;
    CMybutton CZorvaneTestDlg::*button;
};

CZorvaneTestDlg::CZorvaneTestDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , homePage_(this)
    , minimiseButton_(this)
    , closeButton_(this)
    , aboutButton_(this)
    , homeButton_(this)
    , columnsButton_(this)
    , penTestButton_(this)
    , advancedButton_(this)
{
    setObjectName(QStringLiteral("CZorvaneTestDlg"));
    setWindowTitle(QStringLiteral("Zorvane"));
    setWindowIcon(ProgramIconSet());
    // Stays hidden until OnInitDialog shows it, after every page exists.
    homePage_.hide();
}

CZorvaneTestDlg::~CZorvaneTestDlg()
{
    // Both hooks capture this, so they are cleared before the window goes.
    SetAcquisitionFailureHook(nullptr);
    SetLinkLossHandler({});
}

void CZorvaneTestDlg::OnInitDialog()
{
    setFixedSize(kWidth, kHeight);
    homePage_.SetConnectionCallback([this](int connected) { OnConnectionState(connected); });
    // A lost link reports 0, which turns the light to not connected.
    SetLinkLossHandler([this] { OnConnectionState(0); });
    // Slot order matters. The chart view is made before the selection panel, which takes
    // chartView_'s chart. kSlotRects is indexed by the same slot number.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        pages_[slot] = CreatePage(static_cast<Slot>(slot));
        pages_[slot]->setGeometry(kSlotRects[slot]);
    }
    homePage_.show();
    PlaceButtons();
    ShowPage(kHomePage);
    RegisterHotKeys();
}

// The pages are created in this order and set their hooks. Every page is owned by the window.
QWidget* CZorvaneTestDlg::CreatePage(Slot slot)
{
    switch (slot) {
    case Slot::Home:
        homePage_.OnInitDialog();  // the first detection, before any other page talks to the frame
        return &homePage_;
    case Slot::Advanced:
        return CreateAdvancedPage();
    case Slot::ChartView:
        return CreateChartView();
    case Slot::SelectionPanel:
        return CreateSelectionPanel();
    case Slot::PenTest:
        return CreatePenTestPage();
    }
    // Reached only for a value outside Slot. OnInitDialog would then call setGeometry through a
    // null pointer.
    return nullptr;
}

// Its pen tray callback stays registered for the rest of the run.
QWidget* CZorvaneTestDlg::CreatePenTestPage()
{
    auto* penTest = new CPenTestDlg(this);
    penTest->hide();
    penTest->OnInitDialog();
    return penTest;
}

// Its calibration sub-page reads the frame's calibration kind and data while it is created.
QWidget* CZorvaneTestDlg::CreateAdvancedPage()
{
    auto* advanced = new CAdvancecdDlg(this, targetPointer_);
    advanced->hide();
    advanced->OnInitDialog();
    if (simulationButtonShown_)
        advanced->button(CAdvancecdDlg::kNoSubPage).show();
    // The hooks keep raw page pointers. The pages are children of this window and live as long as
    // it does.
    hooks_.showAdvancedSubPage = [advanced](int index) { advanced->ShowSubPage(index); };
    CUpdateFirmDlg* firmware = &advanced->firmwarePage();
    hooks_.startFirmwareUpdate = [firmware] { firmware->StartUpdate(); };
    hooks_.browseFirmware = [firmware] { firmware->BrowseImage(); };
    // AutoJump asks for what Alt+Q does.
    firmware->SetHomeRequest([this] { OnHotKey(kHotKeyHome); });
    return advanced;
}

QWidget* CZorvaneTestDlg::CreateChartView()
{
    chartView_ = new CColumnNormalDlg(this);
    chartView_->hide();
    chartView_->OnInitDialog();
    // Returns whether the chart worker left its loop by the deadline. EndDeviceWorkBy relies on
    // this.
    hooks_.stopChartWorker = [view = chartView_](std::chrono::steady_clock::time_point deadline) {
        return view->EndWorkerBy(deadline);
    };
    return chartView_;
}

// Beside the chart view it steers; its stop routine also ends acquisition after a failed read. Its
// draw button opens the drawing test over this window.
QWidget* CZorvaneTestDlg::CreateSelectionPanel()
{
    auto* panel = new ColumnSelectDlg(this);
    panel->hide();
    // chartView_ must already be set, which the creation order ensures.
    panel->SetChart(&chartView_->chart());
    panel->SetDrawingTest([this] { RunDrawingTest(this, drawingPointer_); });
    panel->OnInitDialog();
    // The failure hook is global. The destructor resets it to null.
    SetAcquisitionFailureHook(panel->FailureHook());
    hooks_.stopAcquisition = [panel] { panel->OnStop(); };
    hooks_.startAcquisition = [panel] { panel->OnStart(); };
    hooks_.requestChartInitialise = [panel] { panel->RequestInitialise(); };
    hooks_.runDrawingTest = [panel] { panel->OnDraw(); };
    return panel;
}

void CZorvaneTestDlg::PlaceButtons()
{
    // Caption buttons are packed against the right edge. Close takes the last 42 pixels, minimise
    // the 30 before it at kWidth-72, and about the 30 before that at kWidth-102. The navigation
    // tabs are 121 pixels wide at x 0, 121, 242 and 363.
    constexpr int kRight = kWidth;
    static const ButtonPlace kPlaces[] = {
        {&CZorvaneTestDlg::aboutButton_, kAboutButton, {kRight - 102, 0, 30, 27}, 524},
        {&CZorvaneTestDlg::minimiseButton_, kMinimiseButton, {kRight - 72, 0, 30, 27}, 505},
        {&CZorvaneTestDlg::closeButton_, kCloseButton, {kRight - 42, 0, 42, 27}, 506},
        {&CZorvaneTestDlg::homeButton_, kHomeButton, {0, 83, 121, 44}, 561},
        {&CZorvaneTestDlg::columnsButton_, kColumnsButton, {121, 83, 121, 44}, 553},
        {&CZorvaneTestDlg::penTestButton_, kPenTestButton, {242, 83, 121, 44}, 573},
        {&CZorvaneTestDlg::advancedButton_, kAdvancedButton, {363, 83, 121, 44}, 547},
    };
    for (const ButtonPlace& place : kPlaces) {
        PlaceButton(this->*place.button, place.id, place.rect, place.bitmap);
    }
    connect(&homeButton_, &QAbstractButton::clicked, this, [this] { ShowPage(kHomePage); });
    connect(&columnsButton_, &QAbstractButton::clicked, this, [this] { ShowPage(kColumnCharts); });
    connect(&penTestButton_, &QAbstractButton::clicked, this, [this] { ShowPage(kPenTestPage); });
    connect(&advancedButton_, &QAbstractButton::clicked, this, [this] { ShowPage(kAdvancedPage); });
    connect(&aboutButton_, &QAbstractButton::clicked, this, [this] { RunAboutBox(); });
    connect(&minimiseButton_, &QAbstractButton::clicked, this, [this] { Minimise(); });
    connect(&closeButton_, &QAbstractButton::clicked, this, [this] { CloseSequence(); });
}

void CZorvaneTestDlg::RegisterHotKeys()
{
    // Every registered Alt key ends in OnHotKey.
    hotKeys_ = std::make_unique<GlobalHotKeys>(this, [this](int id) { OnHotKey(id); });
    // Alt+F4 is taken so that it cannot close the window; nothing handles it.
    hotKeys_->Register(kHotKeyAltF4, Qt::Key_F4);
    hotKeys_->Register(kHotKeyDrawingTest, Qt::Key_A);
    hotKeys_->Register(kHotKeyInitialiseChart, Qt::Key_S);
    hotKeys_->Register(kHotKeyStartAcquisition, Qt::Key_D);
    hotKeys_->Register(kHotKeyStopAcquisition, Qt::Key_F);
    hotKeys_->Register(kHotKeyBrowseFirmware, Qt::Key_Z);
    hotKeys_->Register(kHotKeyStartFirmware, Qt::Key_X);
    hotKeys_->Register(kHotKeyHome, Qt::Key_Q);
    hotKeys_->Register(kHotKeyPenTest, Qt::Key_E);
}

// A linear search by the object name "id" followed by the number. It returns null when no caption
// or navigation button matches.
CMybutton* CZorvaneTestDlg::button(int id)
{
    for (CMybutton* candidate : {&minimiseButton_, &closeButton_, &aboutButton_, &homeButton_, &columnsButton_,
                                 &penTestButton_, &advancedButton_}) {
        if (candidate->objectName() == QStringLiteral("id%1").arg(id))
            return candidate;
    }
    return nullptr;
}

void CZorvaneTestDlg::ShowPage(int index)
{
    static const Navigation kNavigation[] = {
        {kHomePage, &CZorvaneTestDlg::homeButton_},
        {kColumnCharts, &CZorvaneTestDlg::columnsButton_},
        {kPenTestPage, &CZorvaneTestDlg::penTestButton_},
        {kAdvancedPage, &CZorvaneTestDlg::advancedButton_},
    };
    if (index == 2)
        return;
    // Every entry is visited. The chosen page is shown and its button pinned, and every other page
    // is hidden and its button unpinned.
    for (const Navigation& entry : kNavigation) {
        const bool chosen = entry.page == index;
        SetPageShown(entry.page, chosen);
        CMybutton& navigationButton = this->*entry.button;
        if (chosen)
            navigationButton.Pin(false);
        else
            navigationButton.Unpin(false);
    }
}

void CZorvaneTestDlg::SetPageShown(int index, bool shown)
{
    switch (index) {
    case kHomePage:
        page(Slot::Home).setVisible(shown);
        // The home page detects again each time it is shown, including the first ShowPage from
        // OnInitDialog.
        if (shown)
            homePage_.Redetect();
        return;
    case kColumnCharts:
        page(Slot::ChartView).setVisible(shown);
        page(Slot::SelectionPanel).setVisible(shown);
        // This runs whether the charts are shown or hidden. Because ShowPage visits every entry,
        // any page switch stops acquisition.
        Call(hooks_.stopAcquisition);
        return;
    case kPenTestPage:
        page(Slot::PenTest).setVisible(shown);
        return;
    case kAdvancedPage:
        page(Slot::Advanced).setVisible(shown);
        return;
    }
}

void CZorvaneTestDlg::OnConnectionState(int connected)
{
    // The paint picks the light by whether this is nonzero.
    deviceConnected_ = connected;
    update(kLightRect);
}

void CZorvaneTestDlg::ShowColumnCharts()
{
    // ShowPage runs only when the panel is hidden, because ShowPage would stop acquisition and
    // reset every navigation button.
    if (page(Slot::SelectionPanel).isHidden())
        ShowPage(kColumnCharts);
}

// Only a hidden advanced page is brought forward; one that shows another sub-page keeps it in front.
void CZorvaneTestDlg::ShowFirmwareSubPage()
{
    if (!page(Slot::Advanced).isHidden())
        return;
    ShowPage(kAdvancedPage);
    // Index 0 goes to the advanced page's ShowSubPage only when the page has just been brought
    // forward.
    Call(hooks_.showAdvancedSubPage, 0);
}

void CZorvaneTestDlg::OnHotKey(int id)
{
    // Each key first brings its page forward, then runs its hook. An unset hook does nothing.
    switch (id) {
    case kHotKeyStartAcquisition:
        ShowColumnCharts();
        Call(hooks_.startAcquisition);
        return;
    case kHotKeyInitialiseChart:
        ShowColumnCharts();
        Call(hooks_.requestChartInitialise);
        return;
    case kHotKeyDrawingTest:
        ShowColumnCharts();
        Call(hooks_.runDrawingTest);
        return;
    case kHotKeyStopAcquisition:
        ShowColumnCharts();
        Call(hooks_.stopAcquisition);
        return;
    case kHotKeyStartFirmware:
        ShowFirmwareSubPage();
        Call(hooks_.startFirmwareUpdate);
        return;
    case kHotKeyBrowseFirmware:
        ShowFirmwareSubPage();
        Call(hooks_.browseFirmware);
        return;
    case kHotKeyPenTest:
        ShowPage(kPenTestPage);
        return;
    case kHotKeyHome:
        ShowPage(kHomePage);
        return;
    default:
        return;  // Alt+F4 and unknown ids
    }
}

void CZorvaneTestDlg::OnDeviceChange(const DeviceNotice& notice) { homePage_.OnDeviceChange(notice); }

void CZorvaneTestDlg::RunAboutBox()
{
    // A modal box on the stack. exec returns when it closes, and the box is destroyed at the end
    // of the call.
    CAboutDlg about(this);
    about.exec();
}

void CZorvaneTestDlg::Minimise() { showMinimized(); }

// The close button goes through done so that device work is stopped first.
void CZorvaneTestDlg::CloseSequence() { done(Accepted); }

void CZorvaneTestDlg::done(int result)
{
    // The chart worker must have left its loop before the window and its pages go; a frame that does
    // not answer keeps nobody waiting longer than the allowance.
    if (!closing_) {
        // A second done skips the wait and goes straight to QDialog::done.
        closing_ = true;
        // The window disappears at once, while the wait below can take up to the allowance.
        hide();
        // closeOverrun_ is told when the chart worker or the device thread missed the deadline.
        if (!EndDeviceWorkBy(std::chrono::steady_clock::now() + kCloseAllowance))
            Call(closeOverrun_);
    }
    QDialog::done(result);
}

bool CZorvaneTestDlg::EndDeviceWorkBy(std::chrono::steady_clock::time_point deadline)
{
    DeviceThread& deviceThread = GetDeviceThread();
    // Queued work is dropped before waiting, so it cannot lengthen the wait.
    deviceThread.DropPending();
    // With no chart hook the chart counts as ended. The chart worker is stopped before the device
    // thread is waited on.
    const bool chartEnded = !hooks_.stopChartWorker || hooks_.stopChartWorker(deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Time already used is clamped at zero. If the chart took the whole allowance, WaitIdle gets 0
    // ms. Both the chart and the device thread must finish for true.
    return deviceThread.WaitIdle(std::max(left, std::chrono::milliseconds::zero())) && chartEnded;
}

bool CZorvaneTestDlg::event(QEvent* event)
{
    // These events are accepted here and never reach QDialog.
    if (event->type() == kMessage3011) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CZorvaneTestDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kTitleBlue);
    painter.drawImage(5, 5, Artwork::Bitmap(kLogo));
    // The light's artwork follows deviceConnected_: nonzero picks the connected bitmap.
    painter.drawImage(kLightRect.topLeft(), Artwork::Bitmap(deviceConnected_ ? kLightConnected : kLightNotConnected));
}

// Presses that reach the window itself, outside every page and button, drag it.
void CZorvaneTestDlg::mousePressEvent(QMouseEvent* event)
{
    // childAt is null only on the window's own background. windowHandle can be null before the
    // window is shown.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()) && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CZorvaneTestDlg::keyPressEvent(QKeyEvent* event)
{
    // The platform's help key sequence opens the About box.
    if (event->matches(QKeySequence::HelpContents)) {
        RunAboutBox();
        return;
    }
    // Escape must not end the window, nor Alt+F4 close it.
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    // QDialog would reject the dialog on Escape. Both keys are dropped here instead of being
    // passed on.
    if (event->key() == Qt::Key_Escape || altF4)
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace zorvane
