#pragma once

#include "app/AppPlatform.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvane {

// The window program's one option of its own, --record FILE (or --record=FILE): taken out of the
// arguments, so that Qt sees the others as before.
struct RecordOption {
    std::vector<char*> remaining;  // argv without the option, ending in a null pointer
    std::optional<std::string> file;
    std::optional<std::string> error;  // the option without its file
};
RecordOption TakeRecordOption(int argc, char** argv);

// `platform` with a recorder at its HID and device-notice seams, writing to a new file `path` (mode 0600,
// never an existing file or a link); the reason when the file cannot be created.
std::variant<AppPlatform, std::string> RecordedPlatform(AppPlatform platform, const std::string& path,
                                                        const std::string& program);

}  // namespace zorvane
