// The check of an image file while the frame still runs its normal firmware: through this system's file
// read, on real files of every kind a technician might name.

#include "platform/linux/RegularFileRead.h"
#include "protocol/FirmwareImage.h"
#include "sim/FirmwareImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane {
namespace {

using namespace std::chrono_literals;

// Each byte is the low eight bits of one draw. A count of 0 gives an empty vector.
std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// A valid image for the bootloader of `version`, filling a file of its first accepted size.
std::vector<std::uint8_t> GoodImage(std::int32_t version)
{
    // Seeding with the version makes equal versions give byte-for-byte equal images, so both
    // copies of the 0x1305 image below start out the same.
    std::mt19937 random(static_cast<std::uint32_t>(version));
    const AcceptedSizes sizes = AcceptedSizesFor(version);
    const auto size = static_cast<std::size_t>(sizes.sizeA);
    // The payload fills everything from kImagePayloadOffset up to sizeA, the first size the
    // version accepts.
    return LayOutImage({.fileSize = size, .sizes = sizes, .payload = RandomBytes(random, size - kImagePayloadOffset)});
}

// Each test gets an empty folder of its own, removed afterwards. The platform's file read is the
// non-blocking regular-file read.
class FirmwarePrecheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform is named before any check, because every check reads the file through it.
        SetFirmwarePlatform({ReadRegularFileWithoutBlocking, {}});
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const char* name, const std::vector<std::uint8_t>& bytes) const
    {
        const auto path = folder_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path Folder() const { return folder_; }

private:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's folders.
    std::filesystem::path folder_ =
        std::filesystem::path(::testing::TempDir()) / ("zorvane-precheck-" + std::to_string(getpid()));
};

// Runs the check on a thread of its own: should it ever block on a FIFO, a writer opened after a while
// lets it go, and the test fails instead of hanging.
LinkStatus PrecheckWithoutHanging(const std::filesystem::path& path)
{
    // The path is captured by value, so the thread keeps its own copy.
    auto check = std::async(std::launch::async, [path] { return PrecheckFirmwareImage(path); });
    if (check.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << path << ": the check blocked";
        // Opening the FIFO for writing without blocking releases a check that is blocked opening
        // it for reading. The descriptor is closed again at once.
        close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
    }
    // get() waits for the thread in both cases, so the test returns only once the check has ended.
    return check.get();
}

TEST_F(FirmwarePrecheck, RefusesWhatNoBootloaderTakesAndOpensOnlyRegularFiles)
{
    std::vector<std::uint8_t> badChecksum = GoodImage(0x1305);
    // Flipping every bit of the first payload byte breaks the checksum but keeps the size.
    badChecksum[kImagePayloadOffset] ^= 0xFF;
    std::vector<std::uint8_t> oneByteLonger = GoodImage(0x1305);
    // One byte more than sizeA: a size no bootloader takes.
    oneByteLonger.push_back(0);

    const struct {
        const char* name;
        std::function<std::filesystem::path()> make;
        LinkStatus status;
    } cases[] = {
        {"an image in the two-byte length form", [&] { return Write("two.bin", GoodImage(0x1410)); }, link_status::kOk},
        {"an image in the three-byte length form", [&] { return Write("three.bin", GoodImage(0x1606)); },
         link_status::kOk},
        {"an image for a bootloader of no known version", [&] { return Write("unknown.bin", GoodImage(0x0101)); },
         link_status::kOk},
        {"a link to an image",
         [&] {
             const auto link = Folder() / "link.bin";
             std::filesystem::create_symlink(Write("target.bin", GoodImage(0x1507)), link);
             return link;
         },
         link_status::kOk},
        {"a checksum that does not hold", [&] { return Write("checksum.bin", badChecksum); }, link_status::kImageInvalid},
        {"a size no bootloader takes", [&] { return Write("longer.bin", oneByteLonger); }, link_status::kImageInvalid},
        {"an empty file", [&] { return Write("empty.bin", {}); }, link_status::kImageInvalid},
        {"no such file", [&] { return Folder() / "missing.bin"; }, link_status::kImageUnreadable},
        {"a folder",
         [&] {
             // A directory named like an image must still be refused as unreadable.
             std::filesystem::create_directory(Folder() / "folder.bin");
             return Folder() / "folder.bin";
         },
         link_status::kImageUnreadable},
        {"a FIFO with no writer",
         [&] {
             const auto fifo = Folder() / "fifo.bin";
             EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         },
         link_status::kImageUnreadable},
        {"a device node", [] { return std::filesystem::path("/dev/null"); }, link_status::kImageUnreadable},
    };
    // Each file is made just before its own check, so files from earlier cases cannot disturb it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrecheckWithoutHanging(c.make()), c.status);
    }
}

// The check before the bootloader never refuses an image the bootloader's own check would take: for every
// bootloader, each size it takes, with keys and payload lengths across the length form's range.
TEST(FirmwarePrecheckRule, PassesEveryImageSomeBootloaderWouldTake)
{
    // A fixed seed makes the keys and lengths the same on every run.
    std::mt19937 random(20);
    for (const std::int32_t version : {0x1305, 0x1410, 0x1507, 0x1606, 0x0101}) {
        const AcceptedSizes sizes = AcceptedSizesFor(version);
        for (const std::int32_t size : {sizes.sizeA, sizes.sizeB}) {
            const auto fileSize = static_cast<std::size_t>(size);
            const std::size_t longest = fileSize - kImagePayloadOffset;
            // Lengths run from an empty payload, to one that fills the file, to two random lengths
            // shorter than the longest.
            for (const std::size_t length : {std::size_t{0}, longest, random() % longest, random() % longest}) {
                SCOPED_TRACE(::testing::Message() << std::hex << version << " " << fileSize << " " << length);
                const auto image = LayOutImage({.fileSize = fileSize,
                                                .sizes = sizes,
                                                .key = static_cast<std::uint8_t>(random()),
                                                .payload = RandomBytes(random, length)});
                // The image is first confirmed by the check for its own version's sizes. Only then
                // must the pre-check, which knows no version, agree.
                ASSERT_EQ(CheckFirmwareImage(image, sizes).status, link_status::kOk) << "the bootloader takes it";

                EXPECT_TRUE(SomeBootloaderTakesSize(fileSize));
                EXPECT_EQ(CheckImageForSomeBootloader(image), link_status::kOk);
            }
        }
    }
}

}  // namespace
}  // namespace zorvane
