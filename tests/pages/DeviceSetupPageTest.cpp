// The device setup page on the simulated frame: what its controls show after a read, with or without a
// frame, what a click sends, the control going back when the frame does not take a change, keys, and
// the page's painting.

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "PageControls.h"
#include "PixelProbes.h"
#include "TestApplication.h"

#include "pages/CDeviceSetUpDlg.h"
#include "protocol/CommandTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zorvane::testing {
namespace {

using Page = CDeviceSetUpDlg;

// Rotation radio ids in the frame's order: settings.rotation 1 checks the 90° radio and 3 the 270°
// radio, as the first test shows.
constexpr int kRotationIds[] = {Page::kRotation0Radio, Page::kRotation90Radio, Page::kRotation180Radio,
                                Page::kRotation270Radio};
// Mode radio ids. Checked reports whichever of them is checked, or kNone.
constexpr int kModeIds[] = {Page::kMouseRadio, Page::kTouchRadio, Page::kMultiTouchRadio};
// Checked returns this when no radio of a group is checked, so it has to differ from every id in
// the two arrays above.
constexpr int kNone = 0;

// Each test builds its page with Open, drives it with clicks or keys, and then reads back both the
// controls and the simulated frame's state.
class DeviceSetupPageTest : public SimulatedLink {
protected:
    void SetUp() override
    {
        // The base goes first so that the simulated backend exists before the page is built and
        // talks to it.
        SimulatedLink::SetUp();
        // Runs before Open creates any widget.
        TestApplication();
    }

    // The page as the advanced page creates it, which reads the frame.
    void Open()
    {
        page = std::make_unique<Page>();
        // Sized to the page's picture so that RenderPicture and grab cover every coordinate the
        // painting test probes.
        page->resize(Page::kPictureWidth, Page::kPictureHeight);
        // Initialising reads the frame. FinishDeviceWork lets that read finish, so the controls
        // show the frame's values once Open returns.
        page->OnInitDialog();
        FinishDeviceWork();
    }

    void Read()
    {
        // Reads again on the same page. The tests use it after changing the frame's state or
        // injecting a fault.
        page->ReadSettings();
        FinishDeviceWork();
    }

    // The id of the checked radio of a group, kNone when none is.
    template <std::size_t N>
    int Checked(const int (&ids)[N]) const
    {
        // find_if stops at the first checked radio in array order.
        const auto found =
            std::ranges::find_if(ids, [&](int id) { return ControlOf<QRadioButton>(*page, id).isChecked(); });
        return found == std::end(ids) ? kNone : *found;
    }
    int Rotation() const { return Checked(kRotationIds); }
    int Mode() const { return Checked(kModeIds); }
    bool Reversed() const { return ControlOf<QCheckBox>(*page, Page::kReverseBox).isChecked(); }
    bool ReverseEnabled() const { return ControlOf<QCheckBox>(*page, Page::kReverseBox).isEnabled(); }
    QString StatusLine() const { return ControlOf<QLabel>(*page, Page::kStatusText).text(); }

    // On the indicator: a radio's caption covers only part of its width.
    void Click(int id)
    {
        auto& control = ControlOf<QAbstractButton>(*page, id);
        // Clicks 8 pixels from the left edge, halfway down, which lands on the indicator rather
        // than on the caption.
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(8, control.height() / 2));
        // Lets the write raised by the click reach the frame before the test looks at the state.
        FinishDeviceWork();
    }

    int SentRotations() const
    {
        // Counts requests with 0xA7 in byte 1 and 0x00 in byte 2. The test that clicks twice
        // expects 2, so none of Open's requests match.
        const auto requests = backend->ReceivedRequests();
        return static_cast<int>(std::ranges::count_if(
            requests, [](const Report& request) { return request[1] == 0xA7 && request[2] == 0x00; }));
    }

    // Each Open replaces it, which destroys the previous page.
    std::unique_ptr<Page> page;
};

TEST_F(DeviceSetupPageTest, ShowsWhatTheFrameHoldsEachTimeItReads)
{
    // Rotation 1, reversed 1 and touch mode, read back as the 90° radio, a ticked box and the
    // touch radio.
    SetSettings(1, 1, touch_mode::kTouch);
    Open();
    EXPECT_EQ(Rotation(), Page::kRotation90Radio);
    EXPECT_TRUE(Reversed());
    EXPECT_EQ(Mode(), Page::kTouchRadio);

    // The frame changes while the page stays open, so the next Read must pick up all three new
    // values.
    SetSettings(3, 0, touch_mode::kMultiTouch);
    Read();
    EXPECT_EQ(Rotation(), Page::kRotation270Radio);
    EXPECT_FALSE(Reversed());
    EXPECT_EQ(Mode(), Page::kMultiTouchRadio);
}

TEST_F(DeviceSetupPageTest, AFailedReadShowsNoValueAndSaysTheFrameDidNotAnswer)
{
    const QString kNoAnswer = QStringLiteral("设备未应答, 无法读取当前设置");
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    // Three different failures, all expected to give the same blank controls and the same status
    // text.
    const Case cases[] = {
        {"no frame", [this] { backend->Unplug(); }},
        {"silent frame", [this] { backend->FailAll(Fault::NoReply()); }},
        {"garbage", [this] { backend->FailAll(Fault::Garbage()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's fault and plugs the frame back in, so each case starts with a
        // good read.
        backend->ClearFaults();
        backend->Replug();
        SetSettings(2, 1, touch_mode::kTouch);
        Open();
        ASSERT_EQ(Rotation(), Page::kRotation180Radio);
        ASSERT_TRUE(ReverseEnabled());
        ASSERT_EQ(StatusLine(), QString());

        c.fail();
        Read();
        // The rotation group must be left unchecked rather than showing the 0° radio.
        EXPECT_EQ(Rotation(), kNone) << "a zero-filled reply is not 0°";
        EXPECT_FALSE(Reversed());
        // The reverse box is disabled as well as cleared while no read has succeeded.
        EXPECT_FALSE(ReverseEnabled());
        EXPECT_EQ(Mode(), kNone);
        EXPECT_EQ(StatusLine(), kNoAnswer);

        // Recovery: once the frame answers again, the same page shows 180° and enables the box.
        backend->ClearFaults();
        backend->Replug();
        Read();
        EXPECT_EQ(Rotation(), Page::kRotation180Radio);
        EXPECT_TRUE(ReverseEnabled());
        EXPECT_EQ(StatusLine(), QString()) << "the next good read clears the line";
    }
}

TEST_F(DeviceSetupPageTest, AClickTheFrameDoesNotTakeReturnsTheControl)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"refused write", [this] { backend->FailAll(Fault::RefusedWrite()); }},
        {"unplugged", [this] { backend->Unplug(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->ClearFaults();
        backend->Replug();
        Open();
        // These two clicks set an accepted state, 90° and touch, that the failing clicks below
        // must fall back to.
        Click(Page::kRotation90Radio);
        Click(Page::kTouchRadio);
        ASSERT_EQ(State().settings.rotation, 1);
        ASSERT_EQ(State().settings.touchMode, touch_mode::kTouch);
        c.fail();

        // Each of these clicks is made while the frame refuses it, so the page must restore that
        // control's previous state.
        Click(Page::kRotation270Radio);
        Click(Page::kReverseBox);
        Click(Page::kMultiTouchRadio);

        EXPECT_EQ(Rotation(), Page::kRotation90Radio);
        // The box was unticked before its click, so going back means it ends unticked.
        EXPECT_FALSE(Reversed());
        EXPECT_EQ(Mode(), Page::kTouchRadio);
        EXPECT_EQ(StatusLine(), QStringLiteral("设备未应答, 设置未生效"));
    }
}

TEST_F(DeviceSetupPageTest, AValueOutOfRangeSelectsNoButtonUntilAClick)
{
    // Rotation 6 lies past the four rotation radios and mode 0 matches none of the three mode
    // radios, so both groups start unchecked.
    SetSettings(6, 0, 0);
    Open();
    EXPECT_EQ(Rotation(), kNone);
    EXPECT_EQ(Mode(), kNone);

    // Clicks in a group with nothing checked must still be sent. The 180° radio is stored as
    // rotation 2.
    Click(Page::kMultiTouchRadio);
    Click(Page::kRotation180Radio);

    EXPECT_EQ(Mode(), Page::kMultiTouchRadio);
    EXPECT_EQ(Rotation(), Page::kRotation180Radio);
    EXPECT_EQ(State().settings.touchMode, touch_mode::kMultiTouch);
    EXPECT_EQ(State().settings.rotation, 2);
}

TEST_F(DeviceSetupPageTest, ClickingTheSelectedRotationSendsItAgain)
{
    Open();
    ASSERT_EQ(Rotation(), Page::kRotation0Radio);

    // Clicking the radio that is already checked sends the rotation each time, so two clicks give
    // two requests.
    Click(Page::kRotation0Radio);
    Click(Page::kRotation0Radio);

    EXPECT_EQ(SentRotations(), 2);
    EXPECT_EQ(Rotation(), Page::kRotation0Radio);
}

TEST_F(DeviceSetupPageTest, KeysChangeTheSettingsToo)
{
    Open();
    // Keyboard focus needs a shown and exposed window.
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto& first = ControlOf<QRadioButton>(*page, Page::kRotation0Radio);
    first.setFocus();

    // Right arrow moves the check to the next radio, 90°, and that change is sent like a click.
    QTest::keyClick(&first, Qt::Key_Right);
    FinishDeviceWork();
    auto& box = ControlOf<QCheckBox>(*page, Page::kReverseBox);
    box.setFocus();
    // Space toggles the focused box, which sends reversed 1.
    QTest::keyClick(&box, Qt::Key_Space);
    FinishDeviceWork();

    EXPECT_EQ(Rotation(), Page::kRotation90Radio);
    EXPECT_EQ(State().settings.rotation, 1);
    EXPECT_TRUE(Reversed());
    EXPECT_EQ(State().settings.reversed, 1);
}

TEST_F(DeviceSetupPageTest, PaintsItsHeadingsLabelsAndLines)
{
    Open();
    const QImage picture = page->RenderPicture();
    const QColor line(193, 213, 232);
    // AllOf checks every pixel of the rectangle, here one row from x 70 to 403 at y 90.
    EXPECT_TRUE(AllOf(picture, {70, 90, 334, 1}, line));
    for (const int y : {130, 220, 340, 440})
        EXPECT_TRUE(AllOf(picture, {10, y, 804, 1}, line)) << y;
    // x 404 is just past that row's last pixel, so it shows the background.
    EXPECT_EQ(picture.pixelColor(404, 90), QColor(241, 248, 252)) << "a line stops short of its end";
    for (const QRect& text : {QRect(20, 20, 80, 20), QRect(20, 150, 80, 20), QRect(110, 63, 40, 16),
                              QRect(210, 63, 150, 16), QRect(110, 103, 50, 16)})
        EXPECT_TRUE(HasInk(picture, text)) << text.x() << "," << text.y();
    // This 300×100 area holds no text or lines.
    EXPECT_TRUE(AllOf(picture, {500, 230, 300, 100}, QColor(241, 248, 252)));

    const QImage shown = page->grab().toImage();
    const auto& radio = ControlOf<QRadioButton>(*page, Page::kMouseRadio);
    // One pixel in from the radio's right edge, past its caption, must show the page background.
    EXPECT_EQ(shown.pixelColor(radio.geometry().right() - 1, radio.geometry().center().y()), QColor(241, 248, 252))
        << "controls lie on the page's colour";
}

}  // namespace
}  // namespace zorvane::testing
