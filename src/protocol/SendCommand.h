#pragma once

#include "CommandTable.h"
#include "DeviceProtocol.h"

namespace zorvane {

// One normal-firmware command as the pages and the command layer send it: the channel is made sure
// of and pointed at the frame's command interface, then the request goes out with its time-out.
// `reply` is cleared first, so fields read after a failure are 0.
LinkStatus SendCommand(DeviceProtocol& protocol, const Command& command, Report& reply);
// For commands whose reply carries nothing the caller needs.
LinkStatus SendCommand(DeviceProtocol& protocol, const Command& command);
// For the holder of a NormalTrafficHold: one normal-firmware command sent although normal traffic is
// held back, such as the one that sends the frame into its bootloader. The reply is not kept.
LinkStatus SendPastHold(DeviceProtocol& protocol, const Command& command);

}  // namespace zorvane
