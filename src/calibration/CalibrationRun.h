#pragma once

#include "calibration/NinePointLoop.h"
#include "calibration/ScreenGeometry.h"
#include "calibration/TickOutcome.h"
#include "calibration/TouchHold.h"
#include "calibration/TwoPointLoop.h"
#include "protocol/DeviceProtocol.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zorvane {

// The save prompt's results, the platform's OK, Cancel and No codes; kNotAsked when a run ends
// without the prompt (nothing was changed).
namespace save_answer {
inline constexpr int kNotAsked = 0;
inline constexpr int kYes = 1;
inline constexpr int kCancel = 2;
inline constexpr int kNo = 7;
}  // namespace save_answer

// What a target screen needs of its run, whatever the record kind: the touch its pointer events
// feed, the tick, and the device sequences around the loop.
//
// Each device sequence comes as a step that may run on another thread: the step talks to the frame
// and to what the run keeps of the frame's settings (steps run one at a time, in the order they were
// made) and touches nothing else of the run; what it returns, called on the run's own thread, brings
// the answers into the run and gives the sequence's status. The plain calls run both at once.
class TargetRun {
public:
    using Apply = std::function<LinkStatus()>;
    using DeviceStep = std::function<Apply(DeviceProtocol&)>;

    virtual ~TargetRun() = default;

    // Makes the first target active (at once) and reads the frame's record. Only when that succeeded:
    // reads the orientation and the touch mode, switches the frame to its calibration settings (touch
    // mode 1, in which it moves the pointer) and clears `changed`; every reply but the record's is
    // ignored.
    virtual DeviceStep BeginStep() = 0;
    virtual TickOutcome Tick(ScreenSize screen) = 0;
    // The same write of the record as it stands now, to run on another thread while the run goes on.
    virtual std::function<LinkStatus(DeviceProtocol&)> CorrectionWrite() const = 0;
    // After the prompt (or without it): "是" stores and commits the record, "否" resets the frame's
    // calibration and reads the record again, anything else keeps the frame's record; then the
    // frame's own settings come back, if the run ever changed them. "取消" is the caller's: the run
    // goes on. Failures are ignored; the status is that of giving the settings back.
    virtual DeviceStep EndStep(int answer) = 0;
    // The frame's calibration reset, then its record read again; failures are ignored.
    virtual DeviceStep ResetStep() = 0;
    virtual void BackToFirstTarget() = 0;
    virtual TouchHold& touch() = 0;
    virtual bool changed() const = 0;

    LinkStatus Begin(DeviceProtocol& protocol) { return BeginStep()(protocol)(); }
    // The corrected record, without commit.
    LinkStatus WriteCorrection(DeviceProtocol& protocol) { return CorrectionWrite()(protocol); }
    void End(DeviceProtocol& protocol, int answer) { EndStep(answer)(protocol)(); }
    void Reset(DeviceProtocol& protocol) { ResetStep()(protocol)(); }
};

// One target screen's run on the frame for the session (and so the record kind) it calibrates.
// The run is its screen's (the UI thread's); each request of a step is a single transaction on the
// thread that runs the step.
//
// The touch mode given back at the end is the one the frame had before the run began. A run that
// begins again while the frame still has the calibration settings (the screen restarted on a new
// display, or a correction write failed and left them) keeps the mode it saved first: the frame
// now reports the calibration's own touch mode 1, which is not the technician's.
template <typename Session>
class CalibrationRun final : public TargetRun {
public:
    DeviceStep BeginStep() override;
    TickOutcome Tick(ScreenSize screen) override;
    std::function<LinkStatus(DeviceProtocol&)> CorrectionWrite() const override;
    DeviceStep EndStep(int answer) override;
    DeviceStep ResetStep() override;
    void BackToFirstTarget() override { session.activeTarget = Session{}.activeTarget; }
    TouchHold& touch() override { return session.touch; }
    bool changed() const override { return session.changed; }

    // Read once the run's steps have ended.
    std::int32_t savedTouchMode() const { return kept_->savedTouchMode; }

    Session session;

private:
    // What the run keeps of the frame's settings; only the steps touch it. Shared with each step, so a
    // step that outlives its run (one left to the end of the program) still has it.
    struct KeptSettings {
        std::int32_t savedTouchMode = 0;
        bool calibrationSettingsSent = false;
    };

    // One counter per record kind for the whole process, kept between runs.
    static inline int nearMissCount_ = 0;
    std::shared_ptr<KeptSettings> kept_ = std::make_shared<KeptSettings>();
};

template <>
TickOutcome CalibrationRun<TwoPointSession>::Tick(ScreenSize screen);
template <>
TickOutcome CalibrationRun<NinePointSession>::Tick(ScreenSize screen);

using TwoPointRun = CalibrationRun<TwoPointSession>;
using NinePointRun = CalibrationRun<NinePointSession>;

extern template class CalibrationRun<TwoPointSession>;
extern template class CalibrationRun<NinePointSession>;

}  // namespace zorvane
