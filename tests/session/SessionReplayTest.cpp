// The simulated frame as the test bench of recordings: a whole session recorded on it replays strictly to
// the same outputs, and a diverging, a truncated and a newer recording each say what is wrong.

#include "Spawn.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using Finished = testing::SpawnedRun;
using testing::ReadWhole;

// Truncates any earlier file. Binary mode keeps the newlines exactly as given.
void WriteWhole(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One recording of the whole session, made once for all the tests of this process.
class SessionReplay : public ::testing::Test {
protected:
    // Runs the recording session once per suite, in a folder named after the process id so that
    // separate test processes do not share files. The result lives on the heap until the suite is
    // torn down.
    static void SetUpTestSuite()
    {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("session-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "files");
        recorded_ = new Finished(Run({"--record", Recording().string()}));
    }
    static void TearDownTestSuite()
    {
        delete recorded_;
        std::filesystem::remove_all(folder_);
    }

    static std::filesystem::path Recording() { return folder_ / "session.jsonl"; }

    static Finished Run(std::vector<std::string> args)
    {
        // The program path and the shared --folder are put before the caller's arguments, so the
        // recording run and each replay write their files to the same place.
        args.insert(args.begin(), {ZORVANE_SESSION_PATH, "--folder", (folder_ / "files").string()});
        return testing::Spawn(std::move(args), folder_);
    }

    // The recording with `edit` applied to its lines (the header is line 0).
    static std::filesystem::path Edited(const std::string& name,
                                        const std::function<void(std::vector<std::string>&)>& edit)
    {
        // getline drops each "\n" and the join adds one after every line, so a file that ended in
        // a newline is rewritten unchanged except for the edit.
        std::vector<std::string> lines;
        std::istringstream text(ReadWhole(Recording()));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        edit(lines);
        std::string joined;
        for (const std::string& line : lines)
            joined += line + "\n";
        WriteWhole(folder_ / name, joined);
        return folder_ / name;
    }

    static inline std::filesystem::path folder_;
    // Null until SetUpTestSuite has run. Every test checks its exit status first, because every
    // test depends on that one recording.
    static inline Finished* recorded_ = nullptr;
};

TEST_F(SessionReplay, TheRecordedSessionCoversEveryFlow)
{
    ASSERT_EQ(recorded_->exit, 0) << recorded_->err << recorded_->out;
    const std::string& out = recorded_->out;
    for (const char* shown : {"\"model\":", "\"touchMode\":\"mouse\"", "\"exported\":", "\"imported\":",
                              "two-point target 0: reached", "two-point target 1: finished", "\"direction\":\"forward\"",
                              "pen tray reports 3, slots 1 1 1 1 1 2", "\"firmwareVersion\":\"0320\""})
        EXPECT_NE(out.find(shown), std::string::npos) << shown << "\n" << out;
    // Command prints "<name> failed: ..." on any failed command, so this covers every command of
    // the session.
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    // A run with no corrections would not exercise the recorded calibration writes.
    EXPECT_EQ(out.find("two-point run: 0 corrections"), std::string::npos) << "the run must correct the frame";

    const std::string recording = ReadWhole(Recording());
    for (const char* line : {"\"event\":\"descriptor\"", "\"event\":\"notice\",\"kind\":\"removal\"",
                             "\"event\":\"reenumeration\",\"as\":\"bootloader\"",
                             "\"event\":\"reenumeration\",\"as\":\"normal\"", "\"event\":\"readFailed\"",
                             "\"event\":\"close\""})
        EXPECT_NE(recording.find(line), std::string::npos) << line;
    // The recording must not contain the folder path the session was given.
    EXPECT_EQ(recording.find((folder_ / "files").string()), std::string::npos) << "no file name of the user";
}

TEST_F(SessionReplay, AStrictReplayGivesTheSameOutputsAtTheRecordedPaceAndAtOnce)
{
    ASSERT_EQ(recorded_->exit, 0) << recorded_->err;
    // The test replays twice, at the recorded pace and with --fast. Both must reproduce the
    // recording run's standard output byte for byte.
    for (const bool fast : {false, true}) {
        std::vector<std::string> args{"--replay", Recording().string()};
        if (fast)
            args.push_back("--fast");
        const Finished replayed = Run(args);
        EXPECT_EQ(replayed.exit, 0) << (fast ? "fast: " : "") << replayed.err;
        EXPECT_EQ(replayed.out, recorded_->out) << (fast ? "fast" : "recorded pace");
    }
}

TEST_F(SessionReplay, ADivergingATruncatedAndANewerRecordingEachSayWhatIsWrong)
{
    ASSERT_EQ(recorded_->exit, 0) << recorded_->err;
    // Request 2 asks for something else than the session will: the replay stops there.
    const auto diverging = Edited("diverging.jsonl", [](std::vector<std::string>& lines) {
        int requests = 0;
        for (std::string& line : lines) {
            if (line.find("\"event\":\"write\"") != std::string::npos && ++requests == 2) {
                // Adding 10 skips "\"data\":\"fd" (ten characters) and lands on the command byte's
                // two hex digits. Writing ee there makes the reports differ at byte 1, as the
                // checks below expect.
                const std::size_t data = line.find("\"data\":\"fd") + 10;
                line.replace(data, 2, "ee");
                break;
            }
        }
    });
    const Finished left = Run({"--replay", diverging.string(), "--fast"});
    // Exit status 9 is the one the program uses when a replay leaves its recording.
    EXPECT_EQ(left.exit, 9);
    EXPECT_NE(left.err.find("the replay left the recording at request 2 (line "), std::string::npos) << left.err;
    EXPECT_NE(left.err.find("differs from the recorded one at byte 1:\n  expected fd ee"), std::string::npos) << left.err;
    EXPECT_NE(left.err.find("\n  received fd a3 01"), std::string::npos) << left.err;

    // A crash in the middle of the firmware transfer: the replay plays up to the last whole line.
    const std::string whole = ReadWhole(Recording());
    // The cut is a write line found in the last quarter of the file; adding 20 lands inside that
    // line, so the file ends mid-line. Counting the newlines before the cut gives the number of
    // whole lines, and the cut line is that count plus one.
    const std::size_t cut = whole.find("\"event\":\"write\",\"handle\":", whole.size() * 3 / 4) + 20;
    WriteWhole(folder_ / "truncated.jsonl", whole.substr(0, cut));
    const std::size_t lastWhole = static_cast<std::size_t>(std::count(whole.begin(), whole.begin() + cut, '\n'));
    const Finished truncated = Run({"--replay", (folder_ / "truncated.jsonl").string(), "--fast"});
    EXPECT_EQ(truncated.exit, 9);
    EXPECT_NE(truncated.err.find("its line " + std::to_string(lastWhole + 1) + " was cut short, and it ends there"),
              std::string::npos)
        << truncated.err;
    // Output from before the cut shows that the replay played the whole lines.
    EXPECT_NE(truncated.out.find("\"model\":"), std::string::npos) << "the session ran up to there";

    const auto newer = Edited("newer.jsonl", [](std::vector<std::string>& lines) {
        lines[0] = R"({"format":"zorvane-hid-recording","version":2,"program":"zorvanectl","programVersion":"9.0"})";
    });
    const Finished refused = Run({"--replay", newer.string()});
    // A newer format is refused with status 5 before any command runs.
    EXPECT_EQ(refused.exit, 5);
    EXPECT_NE(refused.err.find("written by a newer Zorvane (zorvanectl 9.0, recording format version 2); this one "
                               "reads version 1"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(refused.out.empty()) << "nothing ran";
}

}  // namespace
}  // namespace zorvane
