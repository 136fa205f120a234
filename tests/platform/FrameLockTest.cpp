/*
 * Checks FrameLock, a lock on one frame that can say who holds it, against real lock files. SetUp
 * points XDG_RUNTIME_DIR at a folder owned by this process, so the paths SingleInstanceLockPath
 * gives fall inside it, and TearDown deletes it. One test shows that a second FrameLock on a held
 * frame gets Held plus the holder's program and pid, while the other frame stays free. The other
 * test plants links at a lock path and expects Unavailable with their targets untouched.
 */
#include "platform/linux/FrameLock.h"
#include "platform/linux/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <optional>

namespace zorvane {
namespace {

class FrameLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("frame-lock-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(FrameLockTest, SecondHolderLearnsWhoHasTheFrameUntilItIsReleased)
{
    // Kept in an optional so that reset() can let the frame go partway through the test.
    std::optional<FrameLock> window(std::in_place, kSimulatedFrameLock, "zorvane");
    ASSERT_EQ(window->state(), FrameLock::State::Acquired);
    {
        const FrameLock cli(kSimulatedFrameLock, "zorvanectl");
        EXPECT_EQ(cli.state(), FrameLock::State::Held);
        // The holder text is the program name, a space and the pid; the holder lives in this
        // process, hence getpid().
        EXPECT_EQ(cli.holder(), "zorvane " + std::to_string(getpid()));
        EXPECT_EQ(cli.holderProgram(), "zorvane");
        // The other frame is free.
        EXPECT_EQ(FrameLock(kHidrawFrameLock, "zorvanectl").state(), FrameLock::State::Acquired);
    }
    window.reset();
    EXPECT_EQ(FrameLock(kSimulatedFrameLock, "zorvanectl").state(), FrameLock::State::Acquired);
}

TEST_F(FrameLockTest, PlantedLinksAreNotFollowed)
{
    const std::filesystem::path target = folder_ / "elsewhere";
    std::filesystem::create_symlink(target, SingleInstanceLockPath(kHidrawFrameLock));
    EXPECT_EQ(FrameLock(kHidrawFrameLock, "zorvanectl").state(), FrameLock::State::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(target));

    // A second name of a file that lives elsewhere: neither locked nor written.
    std::ofstream(target) << "kept\n";
    std::filesystem::create_hard_link(target, SingleInstanceLockPath(kSimulatedFrameLock));
    EXPECT_EQ(FrameLock(kSimulatedFrameLock, "zorvanectl").state(), FrameLock::State::Unavailable);
    std::ifstream kept(target);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace zorvane
