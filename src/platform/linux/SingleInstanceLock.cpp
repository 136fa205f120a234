/*
 * Picks a per-user lock path, opens the file there only if its type, owner and link count check
 * out, and holds an exclusive flock on it for the life of the process.
 */
#include "platform/linux/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zorvane {

std::string RuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder ? folder : "";
}

std::string SingleInstanceLockPath(const std::string& name)
{
    if (const std::string folder = RuntimeFolder(); !folder.empty())
        return folder + "/" + name + ".lock";
    // The effective uid in the name keeps users of the shared /tmp apart: uid 1000 with name "app"
    // gives /tmp/app-1000.lock.
    return "/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock";
}

int OpenLockFile(const std::string& path, int access)
{
    const int fd = open(path.c_str(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1) {
        close(fd);
        return -1;
    }
    return fd;
}

InstanceLock AcquireSingleInstanceLock(const std::string& name)
{
    const int fd = OpenLockFile(SingleInstanceLockPath(name), O_RDONLY);
    if (fd < 0)
        return InstanceLock::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return InstanceLock::Acquired;  // fd stays open: the lock lasts as long as this process
    // errno is read before close, which may change it; any flock failure other than EWOULDBLOCK
    // means the lock cannot be taken at all.
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return heldElsewhere ? InstanceLock::HeldByAnotherCopy : InstanceLock::Unavailable;
}

}  // namespace zorvane
