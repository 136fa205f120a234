/*
 * Builds the device steps of a target-screen run for both record kinds. Each step copies what it
 * needs from the session when it is made, then talks to the frame on whatever thread runs it. It
 * returns an Apply that writes the answers back into the session on the run's thread. The shared
 * KeptSettings carry the saved touch mode, and whether the calibration settings are on, from
 * BeginStep to EndStep, including when the same run begins again.
 */
#include "calibration/CalibrationRun.h"

#include "calibration/NinePointTargets.h"
#include "protocol/CalibrationCommands.h"
#include "protocol/SendCommand.h"
#include "protocol/SettingsCommands.h"

namespace zorvane {
namespace {

// These overloads let the templated steps pick the two-point or nine-point protocol call from the
// record's type alone.
LinkStatus ReadRecord(DeviceProtocol& protocol, TwoPointCalibration& record)
{
    return ReadTwoPointRecord(protocol, record);
}
LinkStatus ReadRecord(DeviceProtocol& protocol, NinePointCalibration& record)
{
    return ReadNinePointRecord(protocol, record);
}
LinkStatus WriteRecord(DeviceProtocol& protocol, const TwoPointCalibration& record)
{
    return WriteTwoPointRecord(protocol, record);
}
LinkStatus WriteRecord(DeviceProtocol& protocol, const NinePointCalibration& record)
{
    return WriteNinePointRecord(protocol, record);
}
LinkStatus StoreRecord(DeviceProtocol& protocol, const TwoPointCalibration& record)
{
    return StoreTwoPointRecord(protocol, record);
}
LinkStatus StoreRecord(DeviceProtocol& protocol, const NinePointCalibration& record)
{
    return StoreNinePointRecord(protocol, record);
}

// Which touch mode and what the frame does on its own around a target screen: `closing` 0 while a
// screen is open, 1 once it closed. The first failure, if any.
LinkStatus SendScreenSettings(DeviceProtocol& protocol, std::int32_t touchMode, std::uint8_t closing)
{
    // Every command is sent even after one fails. `first` takes the first non-OK status and keeps
    // it, so a later success cannot hide an earlier failure.
    LinkStatus first = link_status::kOk;
    for (const auto& command : {commands::SetTouchMode(static_cast<std::uint8_t>(touchMode)),
                                commands::Command04(closing), commands::CommandA212(closing)}) {
        const LinkStatus status = SendCommand(protocol, command);
        if (first == link_status::kOk)
            first = status;
    }
    return first;
}

// An Apply that brings nothing into the run and only gives back the status; used where the step
// failed or read nothing the session needs.
TargetRun::Apply Status(LinkStatus status)
{
    return [status] { return status; };
}

// The frame's calibration reset, then `record` read again (left as it was where the read fails).
template <typename Record>
LinkStatus ResetAndRead(DeviceProtocol& protocol, Record& record)
{
    // The reset's own status is dropped; only the read's status reaches the caller.
    SendCommand(protocol, commands::ResetCalibration());
    return ReadRecord(protocol, record);
}

}  // namespace

template <typename Session>
TargetRun::DeviceStep CalibrationRun<Session>::BeginStep()
{
    // These two happen at once on the caller's thread; only the returned step talks to the frame.
    BackToFirstTarget();
    session.touch.Release();  // a touch held when the screen last closed is gone
    // The step works on copies of the record and orientation, so the session is untouched until
    // Apply runs. `kept` shares the settings with the run.
    return [this, kept = kept_, record = session.record,
            orientation = session.orientation](DeviceProtocol& protocol) mutable -> Apply {
        // A nonzero status is a failed read: the step returns before any setting is changed, so
        // EndStep later finds the flag unset and gives nothing back.
        if (const LinkStatus status = ReadRecord(protocol, record))
            return Status(status);
        QueryRotation(protocol, orientation.rotation);
        QueryReverse(protocol, orientation.reversed);
        // Starts from the saved mode so a failed query leaves it as it was. The answer is kept
        // only while the calibration settings are not yet on, since once they are, the frame
        // reports mode 1.
        std::int32_t touchMode = kept->savedTouchMode;
        if (QueryTouchMode(protocol, touchMode) == link_status::kOk && !kept->calibrationSettingsSent)
            kept->savedTouchMode = touchMode;
        // Mouse mode with closing 0. Its status is ignored and the flag is set regardless, so
        // EndStep always sends the settings back after a successful read.
        SendScreenSettings(protocol, touch_mode::kMouse, 0);
        kept->calibrationSettingsSent = true;
        // `this` only here, on the run's own thread.
        return [this, record, orientation] {
            session.record = record;
            session.orientation = orientation;
            session.changed = false;
            return link_status::kOk;
        };
    };
}

template <>
TickOutcome CalibrationRun<TwoPointSession>::Tick(ScreenSize screen)
{
    return TwoPointTick(session, nearMissCount_, screen);
}

template <>
TickOutcome CalibrationRun<NinePointSession>::Tick(ScreenSize screen)
{
    // The nine-point loop works on the target layout derived from the screen size; the two-point
    // loop takes the size itself.
    return NinePointTick(session, nearMissCount_, NinePointLayout(screen));
}

template <typename Session>
std::function<LinkStatus(DeviceProtocol&)> CalibrationRun<Session>::CorrectionWrite() const
{
    // The record is copied when the function is made, so the write sends the record as it stood at
    // this call even if the session changes while it runs.
    return [record = session.record](DeviceProtocol& protocol) { return WriteRecord(protocol, record); };
}

template <typename Session>
TargetRun::DeviceStep CalibrationRun<Session>::EndStep(int answer)
{
    return [this, kept = kept_, record = session.record, answer](DeviceProtocol& protocol) mutable -> Apply {
        bool readAgain = false;
        // Cancel and kNotAsked pass both branches: the frame's record stays and no read follows.
        // The store's status is ignored.
        if (answer == save_answer::kYes) {
            StoreRecord(protocol, record);
        } else if (answer == save_answer::kNo) {
            ResetAndRead(protocol, record);
            readAgain = true;
        }
        LinkStatus status = link_status::kOk;
        if (kept->calibrationSettingsSent)  // a run whose Begin failed has changed nothing to give back
            status = SendScreenSettings(protocol, kept->savedTouchMode, 1);
        // Cleared after every end, so the next Begin saves the frame's touch mode afresh.
        kept->calibrationSettingsSent = false;
        // Only the No answer brings a record back; the other answers leave the session's record as
        // it stands.
        if (!readAgain)
            return Status(status);
        return [this, record, status] {
            session.record = record;
            return status;
        };
    };
}

template <typename Session>
TargetRun::DeviceStep CalibrationRun<Session>::ResetStep()
{
    // Applied even when the read failed; the copy then still holds the record as it was when the
    // step was made.
    return [this, record = session.record](DeviceProtocol& protocol) mutable -> Apply {
        const LinkStatus status = ResetAndRead(protocol, record);
        return [this, record, status] {
            session.record = record;
            return status;
        };
    };
}

// With the header's extern declarations, these two are the only instantiations, made here for
// every user.
template class CalibrationRun<TwoPointSession>;
template class CalibrationRun<NinePointSession>;

}  // namespace zorvane
