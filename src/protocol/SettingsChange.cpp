/*
 * Reads and changes the frame's rotation, reverse and touch-mode settings. ReadFrameSettings runs
 * the three queries in turn. Each Change function builds one set command and hands it to
 * ChangeSetting, which sends it and classifies the reply.
 */
#include "SettingsChange.h"

#include "SendCommand.h"
#include "SettingsCommands.h"

namespace zorvane {

LinkStatus ReadFrameSettings(DeviceProtocol& protocol, FrameSettings& settings)
{
    const LinkStatus rotation = QueryRotation(protocol, settings.rotation);
    const LinkStatus reversed = QueryReverse(protocol, settings.reversed);
    const LinkStatus mode = QueryTouchMode(protocol, settings.touchMode);
    // All three queries run before any status is checked, so the settings hold every value read;
    // the first failure in the order rotation, reverse, mode is the one returned.
    for (const LinkStatus status : {rotation, reversed, mode})
        if (status != link_status::kOk)
            return status;
    return link_status::kOk;
}

SettingAnswer ChangeSetting(DeviceProtocol& protocol, const Command& command)
{
    Report reply;
    SettingAnswer answer;
    answer.status = SendCommand(protocol, command, reply);
    // Copied whatever the status, so a caller can still see the byte after an answer was refused.
    answer.replyCode = reply[2];
    answer.refused = answer.status == link_status::kOk && IsStatusReply(reply, command.request) &&
                     reply[2] == kStatusNotSupported;
    return answer;
}

SettingAnswer ChangeRotation(DeviceProtocol& protocol, Rotation rotation)
{
    return ChangeSetting(protocol, commands::SetRotation(static_cast<std::uint8_t>(rotation)));
}

SettingAnswer ChangeReverse(DeviceProtocol& protocol, bool reversed)
{
    return ChangeSetting(protocol, commands::SetReverse(reversed ? 1 : 0));
}

SettingAnswer ChangeTouchMode(DeviceProtocol& protocol, TouchMode mode)
{
    return ChangeSetting(protocol, commands::SetTouchMode(static_cast<std::uint8_t>(mode)));
}

// Rotation index times 90: Deg270 (3) gives 270.
int RotationDegrees(Rotation rotation) { return 90 * static_cast<int>(rotation); }

}  // namespace zorvane
