#pragma once

#include "protocol/FirmwarePlatform.h"

#include <memory>

namespace zorvane {

// The SleepInhibitor of this system: logind's Inhibit on the system bus, "sleep:shutdown" in mode
// "block" for "Zorvane", for as long as the returned object lives. It holds the descriptor logind hands
// out; closing it (however the transfer ends, or the process with it) releases the inhibitor. Null when
// there is no system bus, no logind, or logind says no: the transfer goes ahead without, as before.
std::unique_ptr<SleepInhibition> InhibitSleepDuringFirmwareUpdate();

}  // namespace zorvane
