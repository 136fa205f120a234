/*
 * Checks firmware image files against what the frame's bootloaders take: each listed bootloader
 * version accepts two file sizes, and an unlisted one a single fallback size. Header fields sit at
 * fixed offsets, each XORed with the key byte at 0x45. The payload after the 256-byte header must
 * sum, together with the stored checksum, to 0 modulo 65536. Files come through the plugged-in
 * platform reader, which is given a size check so that a file of a size that is not taken is never
 * read. The precheck passes a file that any bootloader, the unknown one included, would take.
 */
#include "FirmwareImage.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace zorvane {
namespace {

constexpr std::int32_t kLargeImageSize = 0x20000;
constexpr std::size_t kLengthLow = 0x3F;  // read only in the three-byte form
constexpr std::size_t kLengthMiddle = 0x40;
constexpr std::size_t kLengthHigh = 0x41;
constexpr std::size_t kChecksumLow = 0x42;
constexpr std::size_t kChecksumHigh = 0x43;
constexpr std::size_t kKey = 0x45;

struct BootloaderSizes {
    std::int32_t version;
    AcceptedSizes sizes;
};

constexpr std::array<BootloaderSizes, 4> kKnownBootloaders{{
    {0x1305, {0xD000, 0xD000}},
    {0x1410, {0xD800, 0xD800}},
    {0x1507, {0x10000, 0xD800}},
    {0x1606, {kLargeImageSize, kLargeImageSize}},
}};
constexpr AcceptedSizes kUnknownBootloader{0x7FFF, 0x7FFF};

// What each bootloader there is takes, an unknown one included.
constexpr auto kEveryBootloadersSizes = [] {
    std::array<AcceptedSizes, kKnownBootloaders.size() + 1> every{};
    for (std::size_t i = 0; i < kKnownBootloaders.size(); ++i)
        every[i] = kKnownBootloaders[i].sizes;
    every.back() = kUnknownBootloader;
    return every;
}();

}  // namespace

AcceptedSizes AcceptedSizesFor(std::int32_t bootloaderVersion)
{
    const auto known = std::find_if(kKnownBootloaders.begin(), kKnownBootloaders.end(),
                                    [bootloaderVersion](const BootloaderSizes& bootloader) {
                                        return bootloader.version == bootloaderVersion;
                                    });
    // An unlisted version, 0 included, gets kUnknownBootloader rather than an empty pair.
    return known == kKnownBootloaders.end() ? kUnknownBootloader : known->sizes;
}

bool IsAcceptedSize(std::uintmax_t fileSize, const AcceptedSizes& sizes)
{
    const auto accepted = [fileSize](std::int32_t size) {
        // A negative size never matches, so it cannot turn into a huge unsigned value that some
        // file size could equal.
        return size >= 0 && fileSize == static_cast<std::uintmax_t>(size);
    };
    return accepted(sizes.sizeA) || accepted(sizes.sizeB);
}

std::optional<FirmwareImageHeader> ReadImageHeader(std::span<const std::uint8_t> image, const AcceptedSizes& sizes)
{
    // Anything shorter than 256 bytes holds no full header; a 255-byte file gives nothing.
    if (image.size() < kImagePayloadOffset)
        return std::nullopt;
    FirmwareImageHeader header;
    header.key = image[kKey];
    const auto field = [&](std::size_t at) { return static_cast<std::uint32_t>(image[at] ^ header.key); };
    // Two-byte form: with key 0x5A, bytes 0x5B at 0x41 and 0x5A at 0x40 decode to 0x01 and 0x00, a
    // length of 0x0100. The three-byte form shifts this left by 8 and adds the byte at 0x3F.
    header.payloadLength = field(kLengthHigh) << 8 | field(kLengthMiddle);
    if (sizes.sizeA == kLargeImageSize)
        header.payloadLength = header.payloadLength << 8 | field(kLengthLow);
    header.checksum = static_cast<std::uint16_t>(field(kChecksumHigh) << 8 | field(kChecksumLow));
    return header;
}

std::uint16_t PayloadSum(std::span<const std::uint8_t> payload)
{
    // The sum is taken in unsigned int and cut to 16 bits, which gives the byte sum modulo 65536.
    return static_cast<std::uint16_t>(std::accumulate(payload.begin(), payload.end(), 0u));
}

ImageCheck CheckFirmwareImage(std::span<const std::uint8_t> image, const AcceptedSizes& sizes)
{
    if (!IsAcceptedSize(image.size(), sizes))
        return {};
    const auto header = ReadImageHeader(image, sizes);
    // A header exists only for files of at least 256 bytes, so the subtraction cannot wrap. A
    // length beyond the bytes after the header is refused before ImagePayload would cut past the
    // end.
    if (!header || header->payloadLength > image.size() - kImagePayloadOffset)
        return {};
    // Payload bytes summing to 0x1234 need checksum 0xEDCC, because 0x1234 + 0xEDCC = 0x10000,
    // which becomes 0 in 16 bits.
    if (static_cast<std::uint16_t>(PayloadSum(ImagePayload(image, *header)) + header->checksum) != 0)
        return {};
    return {link_status::kOk, *header};
}

std::span<const std::uint8_t> ImagePayload(std::span<const std::uint8_t> image, const FirmwareImageHeader& header)
{
    return image.subspan(kImagePayloadOffset, header.payloadLength);
}

ImageFileBytes ReadImageFile(const std::filesystem::path& path, const FileSizeCheck& sizeTaken)
{
    RegularFileContents file = ReadRegularFile(path, sizeTaken);
    switch (file.outcome) {
    case RegularFileContents::Outcome::Unreadable:
        return {link_status::kImageUnreadable, {}};
    // A size the check refused is reported as an invalid image, as a wrong size is in
    // CheckFirmwareImage.
    case RegularFileContents::Outcome::SizeRefused:
        return {link_status::kImageInvalid, {}};
    case RegularFileContents::Outcome::Read:
        break;
    }
    return {link_status::kOk, std::move(file.bytes)};
}

bool SomeBootloaderTakesSize(std::uintmax_t fileSize)
{
    return std::any_of(kEveryBootloadersSizes.begin(), kEveryBootloadersSizes.end(),
                       [fileSize](const AcceptedSizes& sizes) { return IsAcceptedSize(fileSize, sizes); });
}

LinkStatus CheckImageForSomeBootloader(std::span<const std::uint8_t> image)
{
    // Each size pair gets the full check, because the length's layout (two or three bytes) depends
    // on which bootloader reads the header.
    const bool taken = std::any_of(kEveryBootloadersSizes.begin(), kEveryBootloadersSizes.end(),
                                   [image](const AcceptedSizes& sizes) {
                                       return CheckFirmwareImage(image, sizes).status == link_status::kOk;
                                   });
    return taken ? link_status::kOk : link_status::kImageInvalid;
}

LinkStatus PrecheckFirmwareImage(const std::filesystem::path& path)
{
    const ImageFileBytes file = ReadImageFile(path, SomeBootloaderTakesSize);
    // A failed read returns its own status; only a file that was read goes on to the content
    // check.
    return file.status == link_status::kOk ? CheckImageForSomeBootloader(file.bytes) : file.status;
}

}  // namespace zorvane
