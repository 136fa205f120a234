/*
 * Query the frame's touch mode, rotation and reverse flag with one command each, taking the value
 * from reply byte 5.
 */
#include "SettingsCommands.h"

#include "SendCommand.h"

namespace zorvane {

LinkStatus QueryTouchMode(DeviceProtocol& protocol, std::int32_t& mode)
{
    Report reply;
    const LinkStatus status = SendCommand(protocol, commands::GetTouchMode(), reply);
    if (status == link_status::kOk)
        mode = reply[5];
    return status;
}

LinkStatus QueryRotation(DeviceProtocol& protocol, std::int32_t& rotation)
{
    Report reply;
    const LinkStatus status = SendCommand(protocol, commands::GetRotation(), reply);
    rotation = reply[5];
    return status;
}

LinkStatus QueryReverse(DeviceProtocol& protocol, std::int32_t& reversed)
{
    Report reply;
    const LinkStatus status = SendCommand(protocol, commands::GetReverse(), reply);
    // A not-supported status in byte 2 reads as not reversed instead of taking byte 5.
    reversed = reply[2] == kStatusNotSupported ? 0 : reply[5];
    return status;
}

}  // namespace zorvane
