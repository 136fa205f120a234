/*
 * Handles the recording option in two steps. TakeRecordOption strips --record from argv and keeps
 * the other words for Qt. RecordedPlatform creates the private file and writes the header through
 * one shared Recorder. It then wraps the platform's link and notice factories so that every HID
 * backend and notice source they make reports to that same recorder.
 */
#include "app/RecordOption.h"

#include "platform/linux/PrivateFile.h"
#include "recording/RecordingHidBackend.h"
#include "recording/RecordingNoticeSource.h"

#include <cstring>
#include <string_view>

#ifndef ZORVANE_VERSION
#define ZORVANE_VERSION "unknown"
#endif

namespace zorvane {

RecordOption TakeRecordOption(int argc, char** argv)
{
    constexpr std::string_view kOption = "--record";
    RecordOption taken;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        // argv[0], the program name, is never taken as the option, even if it reads "--record".
        if (i > 0 && word == kOption) {
            // A trailing "--record" with no word after it is an error.
            if (i + 1 == argc) {
                taken.error = "--record needs a file";
                break;
            }
            // The next word is taken as the file even if it starts with "--". A repeated option
            // keeps the last file.
            taken.file = argv[++i];
        } else if (i > 0 && word.starts_with(std::string(kOption) + "=")) {
            taken.file = std::string(word.substr(kOption.size() + 1));
        } else {
            taken.remaining.push_back(argv[i]);
        }
    }
    // "--record=" gives an empty file, which is reported like a missing one.
    if (taken.file && taken.file->empty())
        taken.error = "--record needs a file";
    // Qt's argc does not count this terminator, which is why main passes the size minus one.
    taken.remaining.push_back(nullptr);
    return taken;
}

std::variant<AppPlatform, std::string> RecordedPlatform(AppPlatform platform, const std::string& path,
                                                        const std::string& program)
{
    auto file = PrivateFile::Create(path);
    if (const auto* error = std::get_if<std::string>(&file))
        return "cannot create the recording " + *error + " (a recording is always a new file)";
    auto& created = std::get<std::shared_ptr<PrivateFile>>(file);
    auto recorder = std::make_shared<recording::Recorder>(
        [created](std::string_view line) { return created->Append(line); },
        recording::RecordingHeader{program, ZORVANE_VERSION});
    // The header is the first append, so a failure here means the file exists but cannot take the
    // recording.
    if (recorder->failed())
        return "cannot write the recording " + path + ": " + created->error();
    // The factory is wrapped, not called. The real link platform is still made only when the
    // window run asks for it, with the recorder placed between it and its HID backend.
    platform.link = [link = platform.link, recorder] {
        LinkPlatform recorded = link();
        recorded.hid = std::make_shared<recording::RecordingHidBackend>(recorded.hid, recorder);
        return recorded;
    };
    if (platform.notices) {
        platform.notices = [notices = platform.notices, recorder]() -> std::shared_ptr<DeviceNoticeSource> {
            auto source = notices();
            // A factory that yields no source still yields none, so the window runs without
            // notices.
            if (!source)
                return nullptr;
            return std::make_shared<recording::RecordingNoticeSource>(std::move(source), recorder);
        };
    }
    return platform;
}

}  // namespace zorvane
