#pragma once

#include "platform/linux/FileDescriptor.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace zorvane {

// A file created afresh for this user alone (mode 0600): a file already at the path is never replaced,
// and a symbolic link there is never followed, so a recording cannot be steered into another file. Each
// Append reaches the file (the kernel's page cache) whole before it returns, unbuffered: a crash of the
// program loses nothing appended before it.
class PrivateFile {
public:
    explicit PrivateFile(int fd) : fd_(fd) {}

    // The file, or why it cannot be created (it exists, the folder is missing or not writable ...).
    static std::variant<std::shared_ptr<PrivateFile>, std::string> Create(const std::filesystem::path& path);

    // False when the bytes could not all be written (disk full, I/O error).
    bool Append(std::string_view bytes);

    // Why the last failed Append failed, in the system's words; empty while none failed.
    std::string error() const;

private:
    FileDescriptor fd_;
    std::atomic<int> error_{0};  // errno of the last failed Append; appends may come from any thread
};

}  // namespace zorvane
