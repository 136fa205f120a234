/*
 * Creates a file for this user alone with an exclusive open, then appends with raw write calls
 * until every byte is taken, keeping the errno of the last failure in an atomic for error() to
 * report.
 */
#include "platform/linux/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvane {

std::variant<std::shared_ptr<PrivateFile>, std::string> PrivateFile::Create(const std::filesystem::path& path)
{
    // O_EXCL with O_CREAT fails on any existing name, a symbolic link included; O_NOFOLLOW says so twice.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return path.string() + ": " + std::strerror(errno);
    return std::make_shared<PrivateFile>(fd);
}

bool PrivateFile::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd_.get(), bytes.data(), bytes.size());
        // A short write leaves the rest in `bytes` for the next pass; a zero return carries no
        // errno of its own, so EIO is recorded in its place.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string PrivateFile::error() const
{
    const int error = error_.load();
    return error ? std::strerror(error) : std::string();
}

}  // namespace zorvane
