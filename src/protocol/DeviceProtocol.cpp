/*
 * Implements the process-wide command layer: a single DeviceProtocol created on first use, helpers
 * that point the shared DeviceChannel at the normal firmware or only look for the bootloader, and
 * the identity query. Every request goes through Exchange, which refuses with kBusy while any
 * NormalTrafficHold is alive, so a firmware transfer keeps the channel's filter and interface to
 * itself. QueryDeviceInfo runs four requests in a fixed order and stores the result only when all
 * of them succeed.
 */
#include "DeviceProtocol.h"

namespace zorvane {

DeviceInfo DeviceProtocol::info() const
{
    std::lock_guard guard(infoLock_);
    return info_;
}

void DeviceProtocol::setInfo(const DeviceInfo& info)
{
    std::lock_guard guard(infoLock_);
    CopyDeviceInfo(info_, info);
}

LinkStatus DeviceProtocol::Exchange(const Command& command, Report& reply)
{
    // The reply is cleared before the hold check, so even a refused call leaves no stale bytes
    // from an earlier reply.
    reply.fill(0);
    if (heldBack())
        return link_status::kBusy;
    return channel.load()->Transact(command.timeoutMs, command.request, reply, command.echo);
}

DeviceProtocol& GetDeviceProtocol()
{
    static DeviceProtocol protocol;
    return protocol;
}

void SelectNormalDevice(DeviceProtocol& protocol)
{
    DeviceChannel& channel = GetDeviceChannel();
    protocol.channel = &channel;
    if (!protocol.heldBack())
        channel.ApplyFilter(NormalFirmwareFilter());
}

void CloseNormalDevice(DeviceProtocol& protocol)
{
    SelectNormalDevice(protocol);
    if (!protocol.heldBack())
        protocol.channel.load()->CloseDeviceHandle();
}

bool FrameWaitsInBootloader(DeviceProtocol& protocol)
{
    DeviceChannel& channel = GetDeviceChannel();
    protocol.channel = &channel;
    return channel.InterfacePresent(BootloaderFilter());
}

LinkStatus QueryDeviceInfo(DeviceProtocol& protocol, DeviceInfo& info)
{
    SelectNormalDevice(protocol);
    Report reply;

    // A nonzero LinkStatus is a failure, and each step returns it at once, so `info` may be partly
    // filled while the shared record keeps its old value.
    if (const LinkStatus status = protocol.Exchange(commands::GetDeviceIdentity(), reply))
        return status;
    // Any value other than 0x80 in byte 2 ends the query with kBadIdentity before anything is
    // decoded.
    if (reply[2] != 0x80)
        return link_status::kBadIdentity;
    DecodeIdentity(reply, info);

    if (const LinkStatus status = protocol.Exchange(commands::GetModelName(), reply))
        return status;
    DecodeModelName(reply, info);

    if (const LinkStatus status = protocol.Exchange(commands::GetFrameLayout(), reply))
        return status;
    DecodeLayout(reply, info);
    // Holds the path only when this query opened the interface; the filter was just reset.
    info.interfacePath = protocol.channel.load()->filter().devicePath;

    if (const LinkStatus status = protocol.Exchange(commands::GetAxisParameters(), reply))
        return status;
    DecodeAxisParameters(reply, info);

    protocol.setInfo(info);
    return link_status::kOk;
}

}  // namespace zorvane
