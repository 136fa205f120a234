#pragma once

#include "protocol/FirmwarePlatform.h"

namespace zorvane {

// The RegularFileReader of this system: the file is opened without blocking, so that a FIFO or a device
// node (even one put in place of a checked file) never holds the caller up, and fstat on the open
// descriptor decides whether it is a regular file. A file that changes size while it is read is
// Unreadable.
RegularFileContents ReadRegularFileWithoutBlocking(const std::filesystem::path& path, const FileSizeCheck& sizeWanted);

}  // namespace zorvane
