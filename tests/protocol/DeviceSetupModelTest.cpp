// The device setup rules on the simulated frame: what a read shows, what a change sends, and what a
// change the frame does not take leaves selected.

#include "LinkFixtures.h"
#include "protocol/DeviceSetupModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvane::testing {
namespace {

// A fresh model per test, built on the fixture's device protocol, so nothing it selected carries
// over from another test.
class DeviceSetupModelTest : public SimulatedLink {
protected:
    DeviceSetupModel model{GetDeviceProtocol()};
};

TEST_F(DeviceSetupModelTest, AReadSelectsTheFramesValuesAndNoButtonForOneOutOfRange)
{
    // Expected mode buttons, as the cases show: kTouch selects button 1, kMultiTouch button 2, and
    // a raw mode of 0 selects none (-1). A rotation of 5 still selects button 5.
    struct Case {
        std::uint8_t rotation, reversed, touchMode;
        int rotationButton, modeButton;
    };
    const Case cases[] = {
        {2, 1, touch_mode::kTouch, 2, 1},
        {0, 0, touch_mode::kMultiTouch, 0, 2},
        {5, 0, 0, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.rotation) << "/" << int(c.touchMode));
        // The frame's stored settings are set directly, so only ReadSettings can bring them into
        // the model.
        SetSettings(c.rotation, c.reversed, c.touchMode);

        model.ReadSettings();

        EXPECT_EQ(model.rotation(), c.rotationButton);
        EXPECT_EQ(model.reversed(), c.reversed != 0);
        EXPECT_EQ(model.mode(), c.modeButton);
    }
}

// The first read succeeds so that the failed read below must clear values the model already held,
// not merely leave them unset.
TEST_F(DeviceSetupModelTest, AReadWithoutAFrameShowsNoValueUntilTheFrameTellsOne)
{
    SetSettings(3, 1, touch_mode::kTouch);
    model.ReadSettings();
    ASSERT_EQ(model.message(), SetupMessage::None);
    backend->Unplug();
    model.ReadSettings();
    EXPECT_EQ(model.rotation(), DeviceSetupModel::kUnknown);
    EXPECT_FALSE(model.reversed());
    EXPECT_FALSE(model.reverseKnown());
    EXPECT_EQ(model.mode(), DeviceSetupModel::kUnknown);
    EXPECT_EQ(model.message(), SetupMessage::ReadFailed);
    EXPECT_EQ(model.status(), link_status::kNoDevice);

    backend->Replug();
    // Each successful change fills in one value. The ReadFailed message lasts until rotation,
    // reverse flag and mode are all known again.
    model.ApplyRotation(1);
    EXPECT_EQ(model.rotation(), 1);
    EXPECT_EQ(model.message(), SetupMessage::ReadFailed) << "the reverse flag and the mode are still unknown";
    model.ApplyReverse(true);
    model.ApplyTouchMode(2);
    EXPECT_TRUE(model.reverseKnown());
    EXPECT_EQ(model.message(), SetupMessage::None);
}

// Repeating rotation 2 still sends a second, identical request: a change is sent on every call,
// not only when the value differs.
TEST_F(DeviceSetupModelTest, ChangesSendTheirBytesEveryClick)
{
    model.ApplyRotation(2);
    model.ApplyRotation(2);
    model.ApplyReverse(true);
    model.ApplyTouchMode(2);

    std::vector<std::vector<int>> sent;
    for (const Report& request : backend->ReceivedRequests())
        sent.push_back(Bytes(request, 0, 6));
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{0xFD, 0xA7, 0x00, 0x02, 0, 2},
                                                   {0xFD, 0xA7, 0x00, 0x02, 0, 2},
                                                   {0xFD, 0xA7, 0x05, 0x00, 0, 1},
                                                   {0xFD, 0xA4, 0x00, 0x00, 0, 3}}));
    // The frame's stored settings and the model's device values must both follow the three
    // changes.
    const FrameState::Settings settings = State().settings;
    EXPECT_EQ(settings.rotation, 2);
    EXPECT_EQ(settings.reversed, 1);
    EXPECT_EQ(settings.touchMode, touch_mode::kMultiTouch);
    EXPECT_EQ(model.deviceRotation(), 2);
    EXPECT_EQ(model.deviceMode(), touch_mode::kMultiTouch);
}

TEST_F(DeviceSetupModelTest, AChangeNotTakenReturnsToTheLastAcceptedValue)
{
    struct Case {
        const char* name;
        Fault fault;
        SetupMessage message;
    };
    const Case cases[] = {
        {"write refused", Fault::RefusedWrite(), SetupMessage::ChangeUnanswered},
        {"no reply", Fault::NoReply(), SetupMessage::ChangeUnanswered},
        {"not supported", Fault::StatusReply(SimulatedFrame::kStatusUnsupported), SetupMessage::ChangeRefused},
    };
    // All cases share one model and frame. Each one first sets rotation 1, mode 1 and reverse on
    // while no fault is active, and those become the last accepted values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.ApplyRotation(1);
        model.ApplyTouchMode(1);
        model.ApplyReverse(true);
        // Every request fails in the case's way until ClearFaults.
        backend->FailAll(c.fault);

        model.ApplyRotation(3);
        model.ApplyTouchMode(0);
        model.ApplyReverse(false);

        // Faults are cleared before the checks so that the next case's first changes succeed
        // again.
        backend->ClearFaults();
        EXPECT_EQ(model.rotation(), 1);
        EXPECT_EQ(model.mode(), 1);
        EXPECT_TRUE(model.reversed());
        EXPECT_EQ(model.message(), c.message);
    }
}

// Firmware may acknowledge a change with a status reply; only "not supported" (0x83) undoes the click.
TEST_F(DeviceSetupModelTest, AStatusReplyOtherThanNotSupportedTakesTheChange)
{
    // kStatusRejected is a status reply other than kStatusUnsupported, so each change below is
    // kept.
    backend->FailAll(Fault::StatusReply(SimulatedFrame::kStatusRejected));

    model.ApplyRotation(3);
    model.ApplyTouchMode(2);
    model.ApplyReverse(true);

    EXPECT_EQ(model.rotation(), 3);
    EXPECT_EQ(model.deviceRotation(), 3);
    EXPECT_EQ(model.mode(), 2);
    EXPECT_EQ(model.deviceMode(), touch_mode::kMultiTouch);
    EXPECT_TRUE(model.reversed());
}

TEST_F(DeviceSetupModelTest, AFrameWithoutReverseMountingLeavesTheBoxClear)
{
    // State() returns a copy; only SetState makes the frame lose reverse mounting.
    FrameState state = State();
    state.settings.reverseSupported = false;
    backend->frame().SetState(state);

    // With reverse mounting switched off in the frame, a click on the box must not leave it
    // ticked.
    model.ApplyReverse(true);

    EXPECT_FALSE(model.reversed());
}

}  // namespace
}  // namespace zorvane::testing
