#pragma once

#include "app/AppPlatform.h"
#include "recording/ReplayHidBackend.h"

#include <memory>

namespace zorvane {

// The application's platform with a recording played as its frame: the replay answers the HID seam
// and sends the recorded device notices. The pointer of the target screens is the system's (a recording
// holds the frame's reports, not the touches the desktop saw); the mouse draws too, as in the demo.
AppPlatform ReplayPlatform(std::shared_ptr<recording::ReplayHidBackend> replay);

}  // namespace zorvane
