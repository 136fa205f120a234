// The window program's --record FILE: taken out of what Qt sees, and a platform that records.

#include "app/RecordOption.h"
#include "recording/RecordingFormat.h"
#include "sim/SimulatedHidBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zorvane {
namespace {

// Copies the entries of option.remaining up to but not including null pointers, so the null that
// ends the argv array is left out when comparing with the expected words.
std::vector<std::string> Words(const RecordOption& option)
{
    std::vector<std::string> words;
    for (const char* word : option.remaining)
        if (word)
            words.emplace_back(word);
    return words;
}

TEST(RecordOption, TakenOutOfTheArgumentsQtSeesInBothForms)
{
    // Each row gives the arguments, the words that must remain, the expected file, and whether an
    // error is expected. "--record" with nothing after it leaves file empty, while "--record="
    // yields an empty file name; both count as errors.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> remaining;
        std::optional<std::string> file;
        bool error;
    } cases[] = {
        {{"zorvane"}, {"zorvane"}, std::nullopt, false},
        {{"zorvane", "-platform", "xcb", "--record", "a.jsonl"}, {"zorvane", "-platform", "xcb"}, "a.jsonl", false},
        {{"zorvane", "--record=b.jsonl", "-style", "fusion"}, {"zorvane", "-style", "fusion"}, "b.jsonl", false},
        {{"zorvane", "--record"}, {"zorvane"}, std::nullopt, true},
        {{"zorvane", "--record="}, {"zorvane"}, "", true},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        // storage holds writable copies that stay alive through the checks, because argv holds
        // only pointers into these strings.
        std::vector<std::string> storage = c.args;
        for (std::string& arg : storage)
            argv.push_back(arg.data());
        const RecordOption option = TakeRecordOption(static_cast<int>(argv.size()), argv.data());
        // Labels any failure in this pass with the case's last argument.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Words(option), c.remaining);
        EXPECT_EQ(option.remaining.back(), nullptr) << "argv ends in a null pointer";
        EXPECT_EQ(option.file, c.file);
        EXPECT_EQ(option.error.has_value(), c.error);
    }
}

TEST(RecordOption, TheRecordedPlatformRecordsTheLinkAndTheNoticesIntoANewFileOnly)
{
    // The process id in the folder name keeps separate runs of the test from sharing files.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("record-option-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto frame = std::make_shared<SimulatedHidBackend>();
    AppPlatform platform;
    // Both link and notices hand out the same simulated backend, so the scan and the unplug notice
    // are recorded from one frame.
    platform.link = [frame] { return LinkPlatform{frame, nullptr, "zorvane"}; };
    platform.notices = [frame] { return frame; };

    const std::string path = (folder / "session.jsonl").string();
    // The result is either the wrapped platform or an error text; the assertion prints that text
    // when wrapping fails.
    auto recorded = RecordedPlatform(platform, path, "zorvane");
    ASSERT_TRUE(std::holds_alternative<AppPlatform>(recorded)) << std::get<std::string>(recorded);
    const AppPlatform& plugged = std::get<AppPlatform>(recorded);
    // Listing interfaces through the wrapped link must produce the first recorded line, a Scan
    // event. Unplugging after notices() has been called must produce the last line, a Notice
    // event.
    plugged.link().hid->ListInterfaces();
    const auto notices = plugged.notices();
    frame->Unplug();

    std::ifstream file(path);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto parsed = recording::ParseRecording(text);
    ASSERT_TRUE(std::holds_alternative<recording::Recording>(parsed)) << text;
    const recording::Recording& recording = std::get<recording::Recording>(parsed);
    EXPECT_EQ(recording.header.program, "zorvane");
    ASSERT_FALSE(recording.lines.empty());
    EXPECT_EQ(recording.lines.front().event.kind, recording::EventKind::Scan);
    EXPECT_EQ(recording.lines.back().event.kind, recording::EventKind::Notice);

    // A second wrap on the same path must fail with the system error text for an existing file, so
    // an earlier recording is never overwritten.
    const auto again = RecordedPlatform(platform, path, "zorvane");
    ASSERT_TRUE(std::holds_alternative<std::string>(again));
    EXPECT_NE(std::get<std::string>(again).find("File exists"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zorvane
