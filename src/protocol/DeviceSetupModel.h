#pragma once

#include "CommandTable.h"
#include "DeviceProtocol.h"

#include <cstdint>

namespace zorvane {

// What the setup page's status line says about the last read or change; None is the cleared line.
enum class SetupMessage {
    None,
    ReadFailed,        // a query of the read went unanswered: its value is not shown
    ChangeRefused,     // the frame answered a change but did not take it
    ChangeUnanswered,  // a change got no answer
};

// The device setup page without its window: the frame's rotation, reverse-mounting flag and touch mode
// as the page shows them, and whether a change is kept or undone. Every operation runs its transactions
// through the protocol on the caller's thread. The model is a value: a page may hand a copy to another
// thread for one operation and take the copy back.
//
// Rotation and touch mode each keep the value the frame last reported or accepted beside the button
// the page selects; a change the frame does not take brings the selection back to that value. The
// reverse flag has no such copy: a change not taken restores the state before the click. A value read
// outside a group's range selects no button of it. A value whose query failed is never shown as the
// frame's: its group selects no button, and a reverse flag not read is clear and cannot be clicked,
// until a read or an accepted change tells the value.
class DeviceSetupModel {
public:
    static constexpr int kRotationCount = 4;  // buttons 0°, 90°, 180°, 270°
    static constexpr int kModeCount = 3;      // buttons Mouse, Touch, Muli-Touch: touch modes 1..3
    static constexpr std::int32_t kUnknown = -1;

    explicit DeviceSetupModel(DeviceProtocol& protocol) : protocol_(&protocol) {}

    void ReadSettings();
    // A click on rotation button `rotation`, whether or not it was selected: sent again all the same.
    void ApplyRotation(int rotation);
    // A click on the reverse box, which now shows `reversed`.
    void ApplyReverse(bool reversed);
    // A click on mode button `mode`.
    void ApplyTouchMode(int mode);

    // The selected buttons; outside 0..kRotationCount - 1 and 0..kModeCount - 1 none is.
    int rotation() const { return rotation_; }
    int mode() const { return mode_; }
    bool reversed() const { return reverse_ != 0; }
    // Whether the reverse flag is known, so the box may be clicked.
    bool reverseKnown() const { return reverseKnown_; }
    // As last reported or accepted: rotation index, touch mode; kUnknown after a failed query.
    int deviceRotation() const { return deviceRotation_; }
    int deviceMode() const { return deviceMode_; }
    SetupMessage message() const { return message_; }
    // The last failure of the last operation, or 0.
    LinkStatus status() const { return status_; }

private:
    // The line after a change: its own failure, or what the read left unknown.
    void Conclude(LinkStatus status, bool accepted);

    DeviceProtocol* protocol_;
    std::int32_t reverse_ = 0;
    bool reverseKnown_ = true;
    std::int32_t deviceRotation_ = 0;
    std::int32_t rotation_ = 0;
    std::int32_t deviceMode_ = touch_mode::kMouse;
    std::int32_t mode_ = 0;
    SetupMessage message_ = SetupMessage::None;
    LinkStatus status_ = link_status::kOk;
};

}  // namespace zorvane
