#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace zorvane {

// Replaces the file at `path` with `bytes`. The new content goes to a temporary file in the same
// folder, is flushed to disk and then renamed over the path, so a failure at any point (false) leaves
// an existing file as it was and no partial file behind. A symbolic link is followed and the file it
// names written; an existing file keeps its permissions, and one this user may not write is left
// alone (false). A new file gets `newFileMode` (less the umask).
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      unsigned newFileMode = 0666);

// The first `limit` bytes of the regular file at `path` (all of a shorter one); nothing when the path
// names no regular file or it cannot be opened or read. A FIFO under the name does not hold it up.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace zorvane
