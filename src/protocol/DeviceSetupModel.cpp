/*
 * Implements the setup model's read and its three changes. ReadSettings queries rotation, reverse
 * flag and touch mode and marks each failed value unknown. Each Apply method first moves the
 * selection to the click, sends one change through ChangeSetting, and brings the selection back
 * when the change is not taken. Conclude then sets the status line.
 */
#include "DeviceSetupModel.h"

#include "SettingsChange.h"
#include "SettingsCommands.h"

namespace zorvane {

void DeviceSetupModel::ReadSettings()
{
    // All three queries run even when an earlier one fails, so each value is judged on its own.
    const LinkStatus rotation = QueryRotation(*protocol_, deviceRotation_);
    const LinkStatus reverse = QueryReverse(*protocol_, reverse_);
    const LinkStatus mode = QueryTouchMode(*protocol_, deviceMode_);
    if (rotation != link_status::kOk)
        deviceRotation_ = kUnknown;
    reverseKnown_ = reverse == link_status::kOk;
    if (!reverseKnown_)
        reverse_ = 0;
    if (mode != link_status::kOk)
        deviceMode_ = kUnknown;
    rotation_ = deviceRotation_;
    // Buttons count from 0 and the frame's touch modes from 1, so mode 2 (Touch) selects button 1;
    // an unknown mode stays kUnknown.
    mode_ = deviceMode_ == kUnknown ? kUnknown : deviceMode_ - 1;
    // One failure is kept, checked in the order mode, reverse, rotation: with mode read but
    // reverse and rotation both failed, the reverse status is kept.
    status_ = mode ? mode : reverse ? reverse : rotation;
    message_ = status_ == link_status::kOk ? SetupMessage::None : SetupMessage::ReadFailed;
}

void DeviceSetupModel::ApplyRotation(int rotation)
{
    rotation_ = rotation;
    const SettingAnswer answer = ChangeSetting(*protocol_, commands::SetRotation(static_cast<std::uint8_t>(rotation)));
    if (answer.accepted())
        deviceRotation_ = rotation;
    else
        rotation_ = deviceRotation_;
    Conclude(answer.status, answer.accepted());
}

void DeviceSetupModel::ApplyReverse(bool reversed)
{
    reverse_ = reversed;
    const SettingAnswer answer = ChangeSetting(*protocol_, commands::SetReverse(reversed));
    if (answer.accepted())
        reverseKnown_ = true;
    else
        reverse_ = !reversed;
    Conclude(answer.status, answer.accepted());
}

void DeviceSetupModel::ApplyTouchMode(int mode)
{
    mode_ = mode;
    const SettingAnswer answer = ChangeSetting(*protocol_, commands::SetTouchMode(static_cast<std::uint8_t>(mode + 1)));
    if (answer.accepted())
        deviceMode_ = mode + 1;
    else
        mode_ = deviceMode_ == kUnknown ? kUnknown : deviceMode_ - 1;
    Conclude(answer.status, answer.accepted());
}

void DeviceSetupModel::Conclude(LinkStatus status, bool accepted)
{
    status_ = status;
    // An accepted change still leaves ReadFailed on the line while anything the read left unknown
    // stays unknown; a refused change reads ChangeRefused when the frame answered with kOk, else
    // ChangeUnanswered.
    const bool unknownLeft = deviceRotation_ == kUnknown || deviceMode_ == kUnknown || !reverseKnown_;
    if (accepted)
        message_ = unknownLeft ? SetupMessage::ReadFailed : SetupMessage::None;
    else
        message_ = status == link_status::kOk ? SetupMessage::ChangeRefused : SetupMessage::ChangeUnanswered;
}

}  // namespace zorvane
