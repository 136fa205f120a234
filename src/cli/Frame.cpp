/*
 * Ties device failures to the channel's last scan, so a refused hidraw node is told apart from an
 * absent frame. Also identifies the frame, reporting a missing frame that answers as a bootloader
 * as exit 8.
 */
#include "cli/Frame.h"

#include "link/DeviceChannel.h"
#include "protocol/DeviceProtocol.h"

namespace zorvane::cli {

Outcome DeviceFailure(LinkStatus status, std::string_view doing)
{
    return LinkFailure(status, GetDeviceChannel().lastScanRefusedAccess(), doing);
}

Outcome ConnectFrame(DeviceInfo& info)
{
    const Outcome connected = DeviceFailure(QueryDeviceInfo(GetDeviceProtocol(), info), "identifying the frame");
    // The bootloader probe runs only when identification found no frame, so a normal frame is
    // never probed.
    if (connected.code == ExitCode::NoFrame && FrameWaitsInBootloader(GetDeviceProtocol()))
        return {ExitCode::InBootloader, "the frame waits in its bootloader: an update was left unfinished; finish it "
                                        "with 'zorvanectl firmware FILE'"};
    return connected;
}

}  // namespace zorvane::cli
