// A recording's file: new, this user's alone, never an existing file or a link's target.

#include "platform/linux/PrivateFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zorvane {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PrivateFileTest : public ::testing::Test {
protected:
    // A folder named after the process id keeps parallel test processes apart; TearDown deletes it
    // with everything in it.
    void SetUp() override
    {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("private-file-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(PrivateFileTest, ANewFileIsTheOwnersAloneAndTakesWhatIsAppended)
{
    // With umask 0 nothing masks the mode, so the 0600 checked below must come from Create itself;
    // the old umask is restored right after.
    const mode_t before = umask(0);  // even a permissive umask gives no one else access
    auto created = PrivateFile::Create(folder_ / "session.jsonl");
    umask(before);
    // Create gives either the file or an error text, and the text is shown here if it failed.
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<PrivateFile>>(created)) << std::get<std::string>(created);
    const auto& file = std::get<std::shared_ptr<PrivateFile>>(created);
    EXPECT_TRUE(file->Append("one\n"));
    EXPECT_TRUE(file->Append("two\n"));
    // The file is read while still open, so each Append must already have reached it.
    EXPECT_EQ(Contents(folder_ / "session.jsonl"), "one\ntwo\n") << "each line is in the file at once";
    struct stat status {};
    ASSERT_EQ(stat((folder_ / "session.jsonl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A full disk says so: the recording's warning names the system's reason.
TEST_F(PrivateFileTest, AFailedAppendTellsWhy)
{
    // Writes to /dev/full fail with ENOSPC, which makes Append fail.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    PrivateFile file(full);
    // error() stays empty until a write fails, then holds strerror's text for that failure.
    EXPECT_EQ(file.error(), "");
    EXPECT_FALSE(file.Append("line\n"));
    EXPECT_EQ(file.error(), std::strerror(ENOSPC));
}

TEST_F(PrivateFileTest, AnExistingFileOrALinkIsRefusedAndLeftAsItWas)
{
    std::ofstream(folder_ / "kept.txt") << "the user's own file";
    std::filesystem::create_symlink(folder_ / "kept.txt", folder_ / "link-to-kept");
    std::filesystem::create_symlink(folder_ / "nowhere.txt", folder_ / "dangling");
    const struct {
        const char* name;
        const char* said;
    } cases[] = {{"kept.txt", "File exists"}, {"link-to-kept", "File exists"}, {"dangling", "File exists"},
                 {"missing-folder/x", "No such file or directory"}};
    // An existing file, a link to one and a dangling link are all refused as existing, and a
    // missing parent folder gives the no-such-file text. The text is searched rather than
    // compared, because the error may say more.
    for (const auto& c : cases) {
        const auto created = PrivateFile::Create(folder_ / c.name);
        ASSERT_TRUE(std::holds_alternative<std::string>(created)) << c.name;
        EXPECT_NE(std::get<std::string>(created).find(c.said), std::string::npos) << std::get<std::string>(created);
    }
    EXPECT_EQ(Contents(folder_ / "kept.txt"), "the user's own file");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "nowhere.txt")) << "a dangling link's target is not created";
}

}  // namespace
}  // namespace zorvane
