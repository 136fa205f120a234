/*
 * Reads a whole regular file through one non-blocking descriptor: fstat on that descriptor gives
 * the type and size, the caller's check may refuse that size, and the read must then end at
 * exactly that size.
 */
#include "platform/linux/RegularFileRead.h"

#include "platform/linux/FileDescriptor.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane {

RegularFileContents ReadRegularFileWithoutBlocking(const std::filesystem::path& path, const FileSizeCheck& sizeWanted)
{
    // Every early return below hands back `contents` as it was made here, except the refused size.
    RegularFileContents contents;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat file {};
    if (fd.get() < 0 || ::fstat(fd.get(), &file) != 0 || !S_ISREG(file.st_mode))
        return contents;
    const auto size = static_cast<std::uintmax_t>(file.st_size);
    if (!sizeWanted(size)) {
        contents.outcome = RegularFileContents::Outcome::SizeRefused;
        return contents;
    }
    // One byte more than the size, so that a file grown since fstat is noticed.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return contents;
        filled += static_cast<std::size_t>(got);
    }
    // Example: fstat says 100 bytes and the buffer holds 101; a file grown meanwhile fills 101, a
    // shrunk one stops short, and either differs from 100 and is rejected.
    if (filled != size)
        return contents;
    bytes.resize(filled);
    contents.outcome = RegularFileContents::Outcome::Read;
    contents.bytes = std::move(bytes);
    return contents;
}

}  // namespace zorvane
