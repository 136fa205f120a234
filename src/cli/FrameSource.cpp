/*
 * Chooses where a command's frame comes from. A replay takes precedence over a recording, and a
 * recording over a direct link. Each source's constructor sets the link's platform factory as it
 * runs, and the source stays alive until Finish, which may turn the command's outcome into a
 * replay or recording verdict. The lock name depends on --simulated, and a replay has none because
 * it touches no frame.
 */
#include "cli/FrameSource.h"

#include "platform/linux/FrameLock.h"
#include "platform/linux/PrivateFile.h"
#include "recording/RecordingHidBackend.h"
#include "recording/RecordingNoticeSource.h"
#include "recording/ReplayHidBackend.h"


#ifndef ZORVANE_VERSION
// The version written into each recording's header, with this text used when the build defines
// none.
#define ZORVANE_VERSION "unknown"
#endif

namespace zorvane::cli {
namespace {

Outcome BadFile(std::string message) { return {ExitCode::BadFile, std::move(message)}; }

class DirectSource final : public FrameSource {
public:
    // Installs the plain simulated or hidraw factory itself, so each platform the link builds is a
    // fresh one with nothing wrapped.
    DirectSource(const Invocation& invocation, const CliPlatforms& platforms)
        : lockName_(invocation.simulated ? kSimulatedFrameLock : kHidrawFrameLock)
    {
        SetLinkPlatformFactory(invocation.simulated ? platforms.simulated : platforms.hidraw);
    }

    std::string lockName() const override { return lockName_; }
    // A direct link has nothing to add, so the outcome passes through unchanged.
    Outcome Finish(Outcome outcome, CliIo&) override { return outcome; }

private:
    const std::string lockName_;
};

// Everything at the HID seam goes to the recording, and the simulated frame's device notices too (udev's
// need an event loop, which zorvanectl has not: on hidraw the scans show what came and went).
class RecordingSource final : public FrameSource {
public:
    RecordingSource(const Invocation& invocation, const CliPlatforms& platforms, std::string path,
                    std::shared_ptr<PrivateFile> file, std::shared_ptr<recording::Recorder> recorder)
        : lockName_(invocation.simulated ? kSimulatedFrameLock : kHidrawFrameLock)
        , path_(std::move(path))
        , file_(std::move(file))
        , recorder_(std::move(recorder))
    {
        // The platform is built once and captured by value, so every call of the factory returns
        // the same wrapped backend writing to the same recorder.
        LinkPlatform platform = (invocation.simulated ? platforms.simulated : platforms.hidraw)();
        // The cast is made on the unwrapped backend before the next line replaces `platform.hid`.
        // Only a backend that is also a notice source, which the comment above says is the
        // simulated one, gets its notices recorded.
        if (auto source = std::dynamic_pointer_cast<DeviceNoticeSource>(platform.hid))
            notices_ = std::make_shared<recording::RecordingNoticeSource>(std::move(source), recorder_);
        platform.hid = std::make_shared<recording::RecordingHidBackend>(platform.hid, recorder_);
        SetLinkPlatformFactory([platform] { return platform; });
    }

    std::string lockName() const override { return lockName_; }

    Outcome Finish(Outcome outcome, CliIo& io) override
    {
        // A failed recording only warns: the command's outcome and exit status stay as they were.
        if (recorder_->failed())
            io.err << "zorvanectl: warning: the recording " << path_ << " stopped early: " << file_->error() << "\n";
        return outcome;
    }

private:
    const std::string lockName_;
    const std::string path_;
    const std::shared_ptr<PrivateFile> file_;
    const std::shared_ptr<recording::Recorder> recorder_;
    std::shared_ptr<recording::RecordingNoticeSource> notices_;
};

class ReplaySource final : public FrameSource {
public:
    ReplaySource(const CliPlatforms& platforms, std::shared_ptr<recording::ReplayHidBackend> replay, bool loose)
        : replay_(std::move(replay))
        , loose_(loose)
    {
        // Only the HID backend is replaced by the replay, and the rest of the hidraw platform is
        // kept.
        LinkPlatform platform = platforms.hidraw();
        platform.hid = replay_;
        SetLinkPlatformFactory([platform] { return platform; });
    }

    std::string lockName() const override { return {}; }

    Outcome Finish(Outcome outcome, CliIo& io) override
    {
        // A request that differed from the recording overrides any outcome, the command's own
        // failure included.
        if (auto divergence = replay_->divergence())
            return {ExitCode::ReplayLeft, *divergence};
        const auto unfinished = replay_->Unfinished();
        // With --loose, unused requests in the recording only warn. In strict mode they become
        // exit 9 only when the command succeeded, so a command that ended with exit 6 keeps its
        // own exit 6.
        if (unfinished && loose_)
            io.err << "zorvanectl: warning: " << *unfinished << "\n";
        else if (unfinished && outcome.ok())
            return {ExitCode::ReplayLeft, *unfinished};
        return outcome;
    }

private:
    const std::shared_ptr<recording::ReplayHidBackend> replay_;
    const bool loose_;
};

std::variant<std::unique_ptr<FrameSource>, Outcome> StartRecording(const Invocation& invocation,
                                                                   const CliPlatforms& platforms)
{
    auto file = PrivateFile::Create(invocation.record);
    if (const auto* error = std::get_if<std::string>(&file))
        return BadFile("cannot create the recording " + *error + " (a recording is always a new file)");
    auto& created = std::get<std::shared_ptr<PrivateFile>>(file);
    // Each line the recorder produces goes through the file's Append, and the file is shared with
    // the source so Finish can report its error.
    auto recorder = std::make_shared<recording::Recorder>(
        [created](std::string_view line) { return created->Append(line); },
        recording::RecordingHeader{"zorvanectl", ZORVANE_VERSION});
    // Checked before the command runs, so a recording that has already failed stops with exit 5
    // rather than giving a warning at the end.
    if (recorder->failed())
        return BadFile("cannot write the recording " + invocation.record + ": " + created->error());
    return std::make_unique<RecordingSource>(invocation, platforms, invocation.record, created, std::move(recorder));
}

std::variant<std::unique_ptr<FrameSource>, Outcome> StartReplay(const Invocation& invocation, CliIo& io,
                                                                const CliPlatforms& platforms)
{
    auto parsed = recording::LoadRecording(invocation.replay);
    if (const auto* error = std::get_if<std::string>(&parsed))
        return BadFile(*error);
    auto& played = std::get<recording::Recording>(parsed);
    // A line cut short is only warned about, and the replay runs up to the line before it.
    if (played.incompleteLine)
        io.err << "zorvanectl: warning: " << invocation.replay << ": line " << *played.incompleteLine
               << " was cut short (the recording program ended while writing it); replaying up to the line before\n";
    // --loose and --fast go to the backend, and --loose is also kept by the source for the verdict
    // in Finish.
    auto replay = std::make_shared<recording::ReplayHidBackend>(
        std::move(played), recording::ReplayOptions{.loose = invocation.loose, .fast = invocation.fast});
    return std::make_unique<ReplaySource>(platforms, std::move(replay), invocation.loose);
}

}  // namespace

std::variant<std::unique_ptr<FrameSource>, Outcome> FrameSource::Plug(const Invocation& invocation, CliIo& io,
                                                                      const CliPlatforms& platforms)
{
    // With both --replay and --record, the replay wins and no recording file is created.
    if (!invocation.replay.empty())
        return StartReplay(invocation, io, platforms);
    if (!invocation.record.empty())
        return StartRecording(invocation, platforms);
    return std::make_unique<DirectSource>(invocation, platforms);
}

}  // namespace zorvane::cli
