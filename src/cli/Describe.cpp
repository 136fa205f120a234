/*
 * Turns what the protocol layers report about the frame into the JSON values that commands emit:
 * its identity, its settings and its calibration. Settings held as raw integers are looked up in
 * the name tables of Describe.h, and a value missing from a table is shown with its number instead
 * of being dropped. UTF-16 text from the calibration page is converted to UTF-8 so that it can go
 * into JSON.
 */
#include "cli/Describe.h"

#include "calibration/CalibrationPageModel.h"

namespace zorvane::cli {
namespace {

// The page model reports the kind as a raw int32, so the kinds are compared as the enum's integer
// values.
constexpr std::int32_t kTwoPoint = static_cast<std::int32_t>(CalibrationKind::TwoPoint);
constexpr std::int32_t kNinePoint = static_cast<std::int32_t>(CalibrationKind::NinePoint);

// Linear search in which the first entry equal to `value` wins. `raw` is only the number shown
// when no entry matches: a rotation of 7 gives "unknown (7)".
template <typename T, std::size_t N>
std::string NameOf(const std::pair<std::string_view, T> (&table)[N], T value, std::int32_t raw)
{
    for (const auto& [name, each] : table)
        if (each == value)
            return std::string(name);
    return "unknown (" + std::to_string(raw) + ")";
}

}  // namespace

std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. `i` is advanced past the low half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone surrogate
        // Standard UTF-8 lengths of 1 to 4 bytes by range. For example, U+00E9 takes the two-byte
        // branch: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string CalibrationKindName(std::int32_t kind)
{
    // Every value other than the two known kinds, including unrecognised ones, reads "none" rather
    // than "unknown".
    return kind == kTwoPoint ? "two-point" : kind == kNinePoint ? "nine-point" : "none";
}

JsonValue DescribeIdentity(const DeviceInfo& info)
{
    // "version" joins both version texts with " | " and "identificationCode" joins the code to its
    // suffix. The parts are also emitted separately so scripts need not split them.
    return JsonValue::object({
        {"model", info.modelText},
        {"version", info.firmwareVersionText + " | " + info.secondVersionText},
        {"firmwareVersion", info.firmwareVersionText},
        {"secondVersion", info.secondVersionText},
        {"identificationCode", info.identificationCode + info.identificationSuffix},
        {"maxTouchPoints", info.maxTouchPointsText},
        {"boardLayout", BoardLayoutText(info.xBoards, info.yBoards)},
        {"xBoards", info.xBoards},
        {"yBoards", info.yBoards},
        {"xReceivers", info.xReceiverCount},
        {"yReceivers", info.yReceiverCount},
        {"buildTime", info.buildTimeText},
        {"vidPid", info.vidPidText},
        {"interfacePath", info.interfacePath},
    });
}

JsonValue DescribeSettings(const FrameSettings& settings)
{
    // The casts keep out-of-range numbers, and NameOf prints the raw integer when no table entry
    // matches. Reverse accepts only 1 as on and 0 as off; 2 reads "unknown (2)".
    const auto rotation = static_cast<Rotation>(settings.rotation);
    const auto mode = static_cast<TouchMode>(settings.touchMode);
    return JsonValue::object({
        {"rotation", NameOf(kRotations, rotation, settings.rotation)},
        {"reverse", settings.reversed == 1 ? "on" : settings.reversed == 0 ? "off" : "unknown (" + std::to_string(settings.reversed) + ")"},
        {"touchMode", NameOf(kTouchModes, mode, settings.touchMode)},
    });
}

JsonValue DescribeCalibration(const CalibrationPageModel& model)
{
    JsonValue state = JsonValue::object({{"kind", CalibrationKindName(model.kind())}});
    // Only a frame holding a calibration has a device section worth showing; with kind "none" just
    // the kind is emitted.
    if (model.kind() == kTwoPoint || model.kind() == kNinePoint) {
        state["deviceId"] = Utf8(model.deviceSection().deviceId);
        state["data"] = model.deviceSection().data;
    }
    // Only a two-point record has edges, and the nine-point kind shows none.
    if (model.kind() == kTwoPoint) {
        const TwoPointCalibration& record = model.deviceRecord();
        state["left"] = record.left;
        state["top"] = record.top;
        state["right"] = record.right;
        state["bottom"] = record.bottom;
    }
    return state;
}

}  // namespace zorvane::cli
