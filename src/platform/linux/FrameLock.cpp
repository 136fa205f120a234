/*
 * Takes a non-blocking exclusive flock on a per-name lock file. On success the descriptor stays
 * open, which keeps the lock, and "program pid" is written into the file. If another process holds
 * the lock, its record is read and the file closed; any other failure leaves the state
 * Unavailable.
 */
#include "platform/linux/FrameLock.h"

#include "platform/linux/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zorvane {
namespace {

constexpr std::size_t kHolderMax = 128;

std::string ReadHolder(int fd)
{
    std::array<char, kHolderMax> text{};
    // At most 128 bytes are read from offset 0; a failed or empty read gives an empty holder.
    const ssize_t length = pread(fd, text.data(), text.size(), 0);
    std::string holder(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    // "zorvanectl 4711\n" becomes "zorvanectl 4711".
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0'))
        holder.pop_back();
    return holder;
}

void WriteHolder(int fd, const std::string& program)
{
    const std::string holder = program + " " + std::to_string(getpid()) + "\n";
    // Best effort: a refused side that reads nothing still knows the frame is taken.
    if (ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = pwrite(fd, holder.data(), holder.size(), 0);
}

}  // namespace

FrameLock::FrameLock(const std::string& name, const std::string& program)
{
    const int fd = OpenLockFile(SingleInstanceLockPath(name), O_RDWR);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        state_ = State::Acquired;
        WriteHolder(fd_, program);
        return;
    }
    // Only EWOULDBLOCK means another holder; other flock errors leave Unavailable with no holder.
    if (errno == EWOULDBLOCK) {
        state_ = State::Held;
        holder_ = ReadHolder(fd);
    }
    close(fd);
}

FrameLock::~FrameLock()
{
    if (fd_ >= 0)
        close(fd_);
}

// With no space, `find` gives npos and the whole text is the program; an empty holder gives empty.
std::string FrameLock::holderProgram() const { return holder_.substr(0, holder_.find(' ')); }

}  // namespace zorvane
