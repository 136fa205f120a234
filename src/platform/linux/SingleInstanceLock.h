#pragma once

#include <string>

namespace zorvane {

enum class InstanceLock {
    Acquired,           // this is the only copy
    HeldByAnotherCopy,  // a copy runs already: end silently
    Unavailable,        // the lock cannot be taken for another reason: run without the guard
};

// The user's runtime folder ($XDG_RUNTIME_DIR): private to the user and cleared by a reboot. Empty
// when it is not set.
std::string RuntimeFolder();

// Where the lock named `name` lives: $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock when
// no runtime directory is set.
std::string SingleInstanceLockPath(const std::string& name);

// Opens the lock file at `path` for `access` (O_RDONLY or O_RDWR), creating it readable by this user
// only; -1 unless what is there is a regular file of this user under this one name. The fallback
// folder is one every user can write to: a link planted under the name is refused rather than
// followed, a FIFO cannot block the open, a file of another user is not trusted (its owner could hold
// it to keep this program from starting), and a hard link to a file elsewhere is not locked in that
// file's stead.
int OpenLockFile(const std::string& path, int access);

// Takes the lock for the rest of this process's life. The kernel drops it when the process ends,
// however it ends, so a later start succeeds. Call once per process.
InstanceLock AcquireSingleInstanceLock(const std::string& name);

}  // namespace zorvane
