#pragma once

#include "pages/DeviceOperation.h"

namespace zorvane::testing {

// Lets the device thread finish every page operation started so far and hands the pages their results,
// as the event loop would. Waits on the thread, never sleeps.
using zorvane::FinishDeviceWork;

}  // namespace zorvane::testing
