/*
 * Sends normal-firmware commands through a DeviceProtocol. SendCommand selects the normal device
 * and then exchanges, while SendPastHold skips that selection and sets up the shared channel
 * itself.
 */
#include "SendCommand.h"

namespace zorvane {

LinkStatus SendCommand(DeviceProtocol& protocol, const Command& command, Report& reply)
{
    SelectNormalDevice(protocol);
    return protocol.Exchange(command, reply);
}

LinkStatus SendCommand(DeviceProtocol& protocol, const Command& command)
{
    Report reply;
    return SendCommand(protocol, command, reply);
}

LinkStatus SendPastHold(DeviceProtocol& protocol, const Command& command)
{
    DeviceChannel& channel = GetDeviceChannel();
    // Leaves the protocol pointed at the shared channel after this send.
    protocol.channel = &channel;
    channel.ApplyFilter(NormalFirmwareFilter());
    Report reply;
    return channel.Transact(command.timeoutMs, command.request, reply);
}

}  // namespace zorvane
