/*
 * Runs the settings command. It parses the requested rotation, reverse and touch mode changes
 * before connecting, sends each to the frame in that order, then reads the settings back and
 * prints them with each change's answer. A failing change does not stop the others, and only the
 * first failure becomes the exit outcome. A failed read-back counts only when every change went
 * through.
 */
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Describe.h"
#include "cli/Frame.h"
#include "protocol/SettingsChange.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace zorvane::cli {
namespace {

// 0x followed by two uppercase hex digits, e.g. 10 gives "0x0A".
std::string ReplyCodeText(std::uint8_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// One requested change: the option, the value as given, and how to send it.
struct Change {
    std::string option;
    std::string value;
    std::function<SettingAnswer(DeviceProtocol&)> send;
};

std::variant<std::vector<Change>, std::string> RequestedChanges(const Invocation& invocation)
{
    std::vector<Change> changes;
    // Adds a change for an option that was given, binding the looked-up value into a closure so
    // sending needs only the protocol. An absent option is no error; an unknown word returns the
    // error text.
    const auto add = [&](const char* option, const auto& table, auto send) -> std::optional<std::string> {
        if (!invocation.Has(option))
            return std::nullopt;
        const std::string& word = invocation.options.at(option);
        const auto value = Lookup(table, word);
        if (!value)
            return "invalid value '" + word + "' for " + option;
        changes.push_back({option, word, [send, v = *value](DeviceProtocol& protocol) { return send(protocol, v); }});
        return std::nullopt;
    };
    // The order of these calls fixes the order of sending. The first bad value stops the parsing.
    if (auto error = add("--rotation", kRotations, ChangeRotation))
        return *error;
    if (auto error = add("--reverse", kReverse, ChangeReverse))
        return *error;
    if (auto error = add("--touch-mode", kTouchModes, ChangeTouchMode))
        return *error;
    return changes;
}

Outcome RunSettings(const Invocation& invocation, CliIo& io)
{
    if (!invocation.operands.empty())
        return UsageError("'settings' takes no operand");
    auto requested = RequestedChanges(invocation);
    if (const auto* error = std::get_if<std::string>(&requested))
        return UsageError(*error);
    DeviceInfo info;
    if (Outcome connected = ConnectFrame(info); !connected.ok())
        return connected;
    DeviceProtocol& protocol = GetDeviceProtocol();
    JsonValue outcomes = JsonValue::array();
    Outcome result = Outcome::Ok();
    for (const Change& change : std::get<std::vector<Change>>(requested)) {
        const SettingAnswer answer = change.send(protocol);
        // Drops the leading "--", so "--touch-mode" is reported as "touch-mode".
        const std::string setting = change.option.substr(2);
        outcomes.push_back(JsonValue::object({{"setting", setting},
                                               {"value", change.value},
                                               {"accepted", answer.accepted()},
                                               {"status", answer.status}}));
        // Once result holds a failure, later failures are only listed in outcomes.
        if (answer.accepted() || !result.ok())
            continue;
        // A refusal means the frame answered and said no, which gives Refused with its reply code.
        // Any other failure comes from the link status.
        if (answer.refused)
            result = {ExitCode::Refused, "the frame refused " + setting + " " + change.value + " (reply code " +
                                             ReplyCodeText(answer.replyCode) + ")"};
        else
            result = DeviceFailure(answer.status, "changing " + setting + " to " + change.value);
    }
    FrameSettings settings;
    const LinkStatus read = ReadFrameSettings(protocol, settings);
    // A failed read-back shows settings as null.
    JsonValue shown = JsonValue::object({{"settings", read == link_status::kOk ? DescribeSettings(settings) : JsonValue()}});
    if (!outcomes.empty())
        shown["changes"] = std::move(outcomes);
    // Output is emitted even when a change failed, so the answers are always shown.
    Emit(invocation, io, std::move(shown));
    if (result.ok() && read != link_status::kOk)
        result = DeviceFailure(read, "reading the settings");
    return result;
}

}  // namespace

const CommandSpec& SettingsCommand()
{
    static const CommandSpec command{
        "settings",
        "show or change rotation, reverse mounting and touch mode",
        "Usage: zorvanectl [--simulated] [--json] settings [--rotation 0|90|180|270] [--reverse on|off]\n"
        "                                                  [--touch-mode mouse|touch|multi-touch]\n"
        "\n"
        "Without options, shows the frame's settings. Each option sends one change, in the order rotation,\n"
        "reverse, touch mode; each is reported as accepted or refused, then the settings are read back.\n"
        "A refused change ends with exit status 6 (the others are still sent).\n",
        {{"--rotation", true}, {"--reverse", true}, {"--touch-mode", true}},
        RunSettings,
    };
    return command;
}

}  // namespace zorvane::cli
