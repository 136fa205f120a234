/*
 * Answers host reports as the simulated frame. Each Answer* handler reads or changes FrameState
 * and returns either a reply built from ReplyTo(request) or a single status reply from Refuse.
 * NormalFirmwareRoutes pairs these handlers with the commands they answer. SimulatedFrame::Answer
 * takes lock_, picks the route table for the running personality, and runs the matching handler.
 * When the handler changed the personality, Answer calls the restart listener after releasing the
 * lock. Every other member reads or changes state_ under that same lock.
 */
#include "sim/SimulatedFrame.h"

#include "link/DeviceFilter.h"
#include "protocol/CommandTable.h"
#include "sim/FrameRoutes.h"
#include "sim/ScanSignals.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace zorvane {
namespace sim_routes {
namespace {

constexpr std::size_t kModelNameStart = 5;
constexpr std::size_t kBoardListStart = 16;
constexpr std::size_t kBoardListEnd = 36;  // bytes 36 and 37 carry two more layout bytes
constexpr std::size_t kBuildTimeLength = 20;
// Calibration values are two bytes each from byte 6: the eight two-point values fill bytes 6..21.
constexpr std::size_t kCalibrationValuesStart = 6;
// Before the readings come the selector at byte 5, the first index at bytes 6..7 and the count at
// byte 8.
constexpr std::size_t kSignalValuesStart = 9;
// Byte 5 must hold exactly this value, or the request is refused.
constexpr std::uint8_t kEnterBootloader = 1;

// The status reply becomes the only reply in the list.
Replies Refuse(const Report& request, std::uint8_t status)
{
    return {SimulatedFrame::StatusReplyTo(request, status)};
}

// Writes low byte first. For example, 0x5A3C puts 0x3C at `at` and 0x5A at `at + 1`.
void PutLe16(Report& report, std::size_t at, std::uint16_t value)
{
    report[at] = static_cast<std::uint8_t>(value);
    report[at + 1] = static_cast<std::uint8_t>(value >> 8);
}


// Copies as much of `text` as fits `room` bytes from `at`; returns the number of bytes copied.
std::size_t PutText(Report& report, std::size_t at, std::string_view text, std::size_t room)
{
    // Taking the smallest of the three bounds keeps the copy inside the report even when `room` is
    // generous. `at` must not exceed report.size().
    const std::size_t count = std::min({text.size(), room, report.size() - at});
    std::copy_n(text.begin(), count, report.begin() + static_cast<std::ptrdiff_t>(at));
    return count;
}

Replies AnswerIdentity(FrameState& state, const Report& request)
{
    const FrameState::Identity& identity = state.identity;
    // Fields go to fixed offsets: the identification code at 8..9, the flags at 10..11, vidPid at
    // 18..21, the firmware version at 22..23, the build time at 24..43 and the second version at
    // 46..47.
    Report reply = ReplyTo(request);
    PutLe16(reply, 8, identity.identificationCode);
    reply[10] = identity.touchPointFlag;
    reply[11] = identity.maxTouchPoints;
    std::copy(identity.vidPid.begin(), identity.vidPid.end(), reply.begin() + 18);
    PutLe16(reply, 22, identity.firmwareVersion);
    PutText(reply, 24, identity.buildTime, kBuildTimeLength);
    PutLe16(reply, 46, identity.secondVersion);
    return {reply};
}

Replies AnswerModelName(FrameState& state, const Report& request)
{
    Report reply = ReplyTo(request);
    // Byte 3 carries the number of name bytes actually copied. For the default "ZV-IR65T" that is
    // 8, at bytes 5..12.
    reply[3] = static_cast<std::uint8_t>(PutText(reply, kModelNameStart, state.identity.modelName, kReportSize - kModelNameStart));
    return {reply};
}

Replies AnswerLayout(FrameState& state, const Report& request)
{
    const FrameState::Layout& layout = state.layout;
    Report reply = ReplyTo(request);
    reply[3] = request[3];  // the calibration reads send this request with their record kind here
    PutLe16(reply, 6, layout.xReceivers);
    PutLe16(reply, 8, layout.yReceivers);
    std::copy(layout.layoutParams.begin(), layout.layoutParams.end(), reply.begin() + 10);
    reply[14] = layout.straightThreshold;
    reply[15] = layout.obliqueThreshold;
    // Each list is followed by a NUL. The defaults give "AAA\0CC12\0", 9 bytes at 16..24. Longer
    // lists are cut at byte 35, and a cut list can lose its NUL.
    std::string lists = layout.xBoards;
    lists += '\0';
    lists += layout.yBoards;
    lists += '\0';
    PutText(reply, kBoardListStart, lists, kBoardListEnd - kBoardListStart);
    reply[36] = layout.byte36;
    reply[37] = layout.byte37;
    return {reply};
}

Replies AnswerAxisParameters(FrameState& state, const Report& request)
{
    const FrameState::Axis& axis = state.axis;
    Report reply = ReplyTo(request);
    // Firmware without an identification suffix echoes the sub-command, which the host also accepts.
    if (!axis.identificationSuffix)
        reply[2] = request[2];
    // The order matches the wire bytes 5..12, as the Axis fields note.
    const std::uint8_t values[] = {axis.suffixFirst, axis.xParamB, axis.suffixThird, axis.yParamB,
                                   axis.xParamC,     axis.xParamA, axis.yParamC,      axis.yParamA};
    std::copy(std::begin(values), std::end(values), reply.begin() + 5);
    return {reply};
}

// The record a calibration command names in byte 3, as its wire values.
std::optional<std::span<std::uint16_t>> RecordValues(FrameState::CalibrationRecords& records, std::uint8_t qualifier)
{
    // Any other byte 3 gives nullopt, which makes read, write and commit refuse. The span points
    // into `records`, so writing through it changes them.
    switch (qualifier) {
    case static_cast<std::uint8_t>(CalibrationKind::TwoPoint):
        return records.twoPoint;
    case static_cast<std::uint8_t>(CalibrationKind::NinePoint):
        return records.ninePoint;
    default:
        return std::nullopt;
    }
}

Replies AnswerReadCalibration(FrameState& state, const Report& request)
{
    const auto values = RecordValues(state.calibration.current, request[3]);
    if (!values)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    Report reply = ReplyTo(request);
    reply[3] = request[3];
    for (std::size_t i = 0; i < values->size(); ++i) {
        // Values go high byte first, unlike PutLe16. For example, 1770 (0x06EA) becomes 0x06 then
        // 0xEA.
        reply[kCalibrationValuesStart + 2 * i] = static_cast<std::uint8_t>((*values)[i] >> 8);
        reply[kCalibrationValuesStart + 2 * i + 1] = static_cast<std::uint8_t>((*values)[i]);
    }
    return {reply};
}

// Takes effect at once, for the touch reports; only a commit makes the frame keep it.
Replies AnswerWriteCalibration(FrameState& state, const Report& request)
{
    const auto values = RecordValues(state.calibration.current, request[3]);
    if (!values)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    for (std::size_t i = 0; i < values->size(); ++i) {
        const std::size_t at = kCalibrationValuesStart + 2 * i;
        (*values)[i] = static_cast<std::uint16_t>(request[at] << 8 | request[at + 1]);
    }
    return {ReplyTo(request)};
}

Replies AnswerCommitCalibration(FrameState& state, const Report& request)
{
    const auto current = RecordValues(state.calibration.current, request[3]);
    const auto stored = RecordValues(state.calibration.stored, request[3]);
    if (!current || !stored)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    // Only the record named in byte 3 is committed; the other stored record stays as it was.
    std::copy(current->begin(), current->end(), stored->begin());
    return {ReplyTo(request)};
}

Replies AnswerResetCalibration(FrameState& state, const Report& request)
{
    // A reset ignores byte 3 and brings both records, in RAM and in flash, back to the factory's.
    state.calibration.current = state.calibration.factory;
    state.calibration.stored = state.calibration.factory;
    return {ReplyTo(request)};
}

Replies AnswerGetCalibrationKind(FrameState& state, const Report& request)
{
    Report reply = ReplyTo(request);
    reply[5] = static_cast<std::uint8_t>(state.calibration.kind);
    return {reply};
}

Replies AnswerSetCalibrationKind(FrameState& state, const Report& request)
{
    // The byte is cast before the check, so any value other than the two kinds is refused and the
    // kind stays unchanged.
    const auto kind = static_cast<CalibrationKind>(request[5]);
    if (kind != CalibrationKind::TwoPoint && kind != CalibrationKind::NinePoint)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    state.calibration.kind = kind;
    return {ReplyTo(request)};
}

Replies AnswerWithValue(const Report& request, std::uint8_t value)
{
    Report reply = ReplyTo(request);
    reply[5] = value;
    return {reply};
}

Replies AnswerGetRotation(FrameState& state, const Report& request)
{
    return AnswerWithValue(request, state.settings.rotation);
}

Replies AnswerSetRotation(FrameState& state, const Report& request)
{
    // Only 0..3 are taken; a 4 or higher is refused and the rotation is kept.
    if (request[5] > FrameState::Settings::kHighestRotation)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    state.settings.rotation = request[5];
    return {ReplyTo(request)};
}

Replies AnswerGetReverse(FrameState& state, const Report& request)
{
    // The support check comes first, so firmware without reverse mounting refuses with the
    // unsupported status whatever byte 5 holds.
    if (!state.settings.reverseSupported)
        return Refuse(request, SimulatedFrame::kStatusUnsupported);
    return AnswerWithValue(request, state.settings.reversed);
}

Replies AnswerSetReverse(FrameState& state, const Report& request)
{
    if (!state.settings.reverseSupported)
        return Refuse(request, SimulatedFrame::kStatusUnsupported);
    if (request[5] > 1)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    state.settings.reversed = request[5];
    return {ReplyTo(request)};
}

Replies AnswerGetTouchMode(FrameState& state, const Report& request)
{
    return AnswerWithValue(request, state.settings.touchMode);
}

// The scan-mode switch travels as two reserved touch-mode values and leaves the touch mode as it is.
Replies AnswerSetTouchMode(FrameState& state, const Report& request)
{
    const std::uint8_t mode = request[5];
    // The two scan values change only scanMode, and the range 1..3 changes only touchMode. Any
    // other byte is refused with neither changed.
    if (mode == touch_mode::kScanOn || mode == touch_mode::kScanOff)
        state.settings.scanMode = mode == touch_mode::kScanOn;
    else if (mode >= touch_mode::kMouse && mode <= touch_mode::kMultiTouch)
        state.settings.touchMode = mode;
    else
        return Refuse(request, SimulatedFrame::kStatusRejected);
    return {ReplyTo(request)};
}

Replies AnswerSetLed(FrameState& state, const Report& request)
{
    if (request[5] > 1)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    state.settings.led = request[5];
    return {ReplyTo(request)};
}

Replies AnswerInitialise(FrameState& state, const Report& request)
{
    // Nothing else changes: the command is only counted.
    ++state.settings.initialiseCount;
    return {ReplyTo(request)};
}

Replies AnswerCommandA212(FrameState& state, const Report& request)
{
    // The parameter travels in byte 5.
    state.settings.commandA212 = request[5];
    return {ReplyTo(request)};
}

Replies AnswerCommand04(FrameState& state, const Report& request)
{
    // Command04 carries its sub-command in byte 2. The route table registers both 0 and 1 for this
    // handler.
    state.settings.command04 = request[2];
    return {ReplyTo(request)};
}

// Receivers beyond the side's count are not there: a request reaching past them gets a short chunk.
// The receivers are read only while scan mode is on; otherwise see kStatusNotScanning.
Replies AnswerSignalChunk(FrameState& state, const Report& request)
{
    if (!state.settings.scanMode)
        return Refuse(request, SimulatedFrame::kStatusNotScanning);
    // The first index comes from bytes 6..7 and the count from bytes 8..9. The count is capped at
    // kSignalChunkMax before any receiver is read.
    const int first = Le16(request, 6);
    const int count = std::min<int>(Le16(request, 8), kSignalChunkMax);
    // A nullopt from ReadReceivers, for a selector or range it will not serve, is refused.
    const auto readings = ReadReceivers(state, request[5], first, count);
    if (!readings)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    Report reply = ReplyTo(request);
    std::copy_n(request.begin() + 5, 3, reply.begin() + 5);  // selector and first index, as asked
    // Byte 8 holds the number of readings actually returned, which can be fewer than asked near
    // the side's end.
    reply[8] = static_cast<std::uint8_t>(readings->size());
    std::copy(readings->begin(), readings->end(), reply.begin() + kSignalValuesStart);
    return {reply};
}

// The frame restarts into its bootloader at once, before it could answer.
Replies AnswerEnterBootloader(FrameState& state, const Report& request)
{
    if (request[5] != kEnterBootloader)
        return Refuse(request, SimulatedFrame::kStatusRejected);
    state.Restart(Personality::Bootloader);
    // No reply at all. Answer then sees the personality change and calls the restart listener.
    return {};
}

}  // namespace

std::span<const Route> NormalFirmwareRoutes()
{
    // The table is built once, on the first call, and the span returned refers to it for the rest
    // of the program.
    static const std::vector<Route> routes = {
        RouteFor(commands::GetDeviceIdentity(), AnswerIdentity),
        RouteFor(commands::GetModelName(), AnswerModelName),
        RouteFor(commands::GetFrameLayout(), AnswerLayout),
        RouteFor(commands::GetAxisParameters(), AnswerAxisParameters),
        RouteFor(commands::ReadSignalChunk(0, 0, 0), AnswerSignalChunk),
        // The calibration records share their commands; byte 3 names the record.
        RouteFor(commands::ReadTwoPointCalibration(), AnswerReadCalibration),
        RouteFor(commands::WriteTwoPointCalibration({}), AnswerWriteCalibration),
        RouteFor(commands::CommitTwoPointCalibration(), AnswerCommitCalibration),
        RouteFor(commands::ResetCalibration(), AnswerResetCalibration),
        RouteFor(commands::GetCalibrationKind(), AnswerGetCalibrationKind),
        RouteFor(commands::SetCalibrationKind(CalibrationKind::TwoPoint), AnswerSetCalibrationKind),
        RouteFor(commands::GetRotation(), AnswerGetRotation),
        RouteFor(commands::SetRotation(0), AnswerSetRotation),
        RouteFor(commands::GetReverse(), AnswerGetReverse),
        RouteFor(commands::SetReverse(0), AnswerSetReverse),
        RouteFor(commands::GetTouchMode(), AnswerGetTouchMode),
        RouteFor(commands::SetTouchMode(0), AnswerSetTouchMode),
        RouteFor(commands::SetLed(0), AnswerSetLed),
        RouteFor(commands::Initialise(), AnswerInitialise),
        RouteFor(commands::CommandA212(0), AnswerCommandA212),
        RouteFor(commands::Command04(0), AnswerCommand04),
        RouteFor(commands::Command04(1), AnswerCommand04),
        RouteFor(commands::EnterBootloader(), AnswerEnterBootloader),
    };
    return routes;
}

}  // namespace sim_routes

SimulatedFrame::SimulatedFrame(FrameState state)
    : state_(std::move(state))
{
}

std::vector<Report> SimulatedFrame::Answer(const Report& request)
{
    std::vector<Report> replies;
    // The listener is copied while lock_ is held and called after the lock is released, so it runs
    // with lock_ free.
    std::function<void(Personality)> restarted;
    Personality running;
    {
        std::lock_guard guard(lock_);
        const Personality before = state_.running;
        // Each personality takes only its own report id: 0xFD the normal firmware, 0xFB the bootloader.
        const bool isBootloader = before == Personality::Bootloader;
        // A request with the other personality's report id gets no reply, not even a status.
        if (request[0] != (isBootloader ? kBootloaderHeader : kNormalHeader))
            return {};
        const auto handler = sim_routes::HandlerFor(
            isBootloader ? sim_routes::BootloaderRoutes() : sim_routes::NormalFirmwareRoutes(), request);
        // An unknown command gets an "unsupported" status rather than silence, so the host sees at
        // once that the frame is there but cannot do it.
        if (!handler)
            return {StatusReplyTo(request, kStatusUnsupported)};
        replies = handler(state_, request);
        // The listener is called only when the handler changed the personality, for example after
        // entering the bootloader.
        running = state_.running;
        if (running != before)
            restarted = restartListener_;
    }
    if (restarted)
        restarted(running);
    return replies;
}

FrameState SimulatedFrame::state() const
{
    std::lock_guard guard(lock_);
    // The caller gets a copy, so later changes to the frame do not show in it.
    return state_;
}

void SimulatedFrame::SetState(FrameState state)
{
    std::function<void(Personality)> restarted;
    const Personality running = state.running;
    {
        std::lock_guard guard(lock_);
        // The comparison uses the state being replaced, and the listener receives the new
        // personality.
        if (running != state_.running)
            restarted = restartListener_;
        state_ = std::move(state);
    }
    if (restarted)
        restarted(running);
}

Personality SimulatedFrame::running() const
{
    std::lock_guard guard(lock_);
    return state_.running;
}

void SimulatedFrame::SetRestartListener(std::function<void(Personality)> listener)
{
    std::lock_guard guard(lock_);
    restartListener_ = std::move(listener);
}

// Restarts into the same personality, so this never calls the restart listener.
void SimulatedFrame::PowerCycle()
{
    std::lock_guard guard(lock_);
    state_.Restart(state_.running);
}

// Only the display size changes; the rest of the mounting stays as it was.
void SimulatedFrame::SetDisplay(ScreenSize display)
{
    std::lock_guard guard(lock_);
    state_.mounting.display = display;
}

void SimulatedFrame::DeliverFor(ScreenSize display)
{
    std::lock_guard guard(lock_);
    DeliverForDisplay(state_, display);
}

std::optional<ScreenPoint> SimulatedFrame::ReportTouch(FingerPosition finger) const
{
    std::lock_guard guard(lock_);
    return ReportedPointer(state_, finger);
}

HidAttributes SimulatedFrame::usbAttributes() const
{
    std::lock_guard guard(lock_);
    return {state_.usb.vendorId, state_.usb.productId, state_.usb.versionNumber};
}

// The bootloader keeps the frame's vendor id but uses its own product id and version number.
HidAttributes SimulatedFrame::bootloaderAttributes() const
{
    std::lock_guard guard(lock_);
    return {state_.usb.vendorId, static_cast<std::uint16_t>(kBootloaderProductId), state_.bootloader.versionNumber};
}

Report SimulatedFrame::PenTrayReport(const std::array<std::uint8_t, 6>& slots)
{
    // Value-initialised, so every byte apart from the header, the code and slots 5..10 is zero.
    Report report{};
    report[0] = kNormalHeader;
    report[1] = kPenTrayReportCode;
    std::copy(slots.begin(), slots.end(), report.begin() + 5);
    return report;
}

Report SimulatedFrame::StatusReplyTo(const Report& request, std::uint8_t status)
{
    // The report id and command are echoed in bytes 0..1 and the status goes in byte 2. The
    // request's bytes 1 and 2 are repeated at 5 and 6, and the rest stays zero.
    Report reply{};
    reply[0] = request[0];
    reply[1] = request[1];
    reply[2] = status;
    reply[5] = request[1];
    reply[6] = request[2];
    return reply;
}

}  // namespace zorvane
