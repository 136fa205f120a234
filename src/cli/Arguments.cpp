/*
 * Turns the command-line words into an Invocation. Global switches and the file options --record
 * and --replay are accepted anywhere, the first plain word names the command, and later options
 * are checked against that command's spec. Every other word becomes an operand. Errors come back
 * as a text in the variant instead of the Invocation. Combinations of global options are checked
 * only after every word was read, so their order does not matter.
 */
#include "cli/Arguments.h"

#include <algorithm>

namespace zorvane::cli {
namespace {

bool TakeGlobalSwitch(const std::string& word, Invocation& invocation)
{
    // Each switch maps to the bool member it sets; both --help and -h set `help`.
    constexpr std::pair<std::string_view, bool Invocation::*> kSwitches[] = {
        {"--simulated", &Invocation::simulated}, {"--json", &Invocation::json},   {"--help", &Invocation::help},
        {"-h", &Invocation::help},               {"--version", &Invocation::version}, {"--loose", &Invocation::loose},
        {"--fast", &Invocation::fast},
    };
    // The table's member pointer for `word`, if any; `**flag` unwraps the optional, then applies
    // the member pointer.
    const auto flag = Lookup(kSwitches, word);
    if (flag)
        invocation.**flag = true;
    return flag.has_value();
}

// The global options that name a file: "--record FILE", "--record=FILE" and the same for --replay.
// Nothing when `word` is none of them; else an error text, empty when the option was taken.
std::optional<std::string> TakeGlobalFileOption(const std::vector<std::string>& args, std::size_t& i,
                                                Invocation& invocation)
{
    constexpr std::pair<std::string_view, std::string Invocation::*> kFileOptions[] = {
        {"--record", &Invocation::record}, {"--replay", &Invocation::replay}};
    const std::string& word = args[i];
    // Only the part before '=' is matched, so '--record=out.log' finds --record.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto member = Lookup(kFileOptions, name);
    if (!member)
        return std::nullopt;
    // Without '=', the next word is consumed as the file even if it begins with '-'. An option
    // that ends the list leaves the member as it was.
    if (equals != std::string::npos)
        invocation.**member = word.substr(equals + 1);
    else if (i + 1 < args.size())
        invocation.**member = args[++i];
    // An empty value, as in '--record=', is an error. A taken option returns an empty text,
    // telling it apart from nullopt, which means not a file option.
    if ((invocation.**member).empty())
        return "option '" + name + "' needs a file";
    return std::string();
}

// Combinations of the global options that mean nothing.
std::optional<std::string> CheckGlobalOptions(const Invocation& invocation)
{
    if (!invocation.replay.empty() && (invocation.simulated || !invocation.record.empty()))
        return std::string("--replay plays a recording instead of a frame: it goes with neither --simulated nor --record");
    if (invocation.replay.empty() && (invocation.loose || invocation.fast))
        return std::string("--loose and --fast go with --replay FILE");
    return std::nullopt;
}

const CommandSpec* FindCommand(std::span<const CommandSpec* const> commands, const std::string& name)
{
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const CommandSpec* c) { return c->name == name; });
    return found == commands.end() ? nullptr : *found;
}

const OptionSpec* FindOption(const CommandSpec& command, std::string_view name)
{
    const auto found = std::find_if(command.options.begin(), command.options.end(),
                                    [&](const OptionSpec& o) { return o.name == name; });
    return found == command.options.end() ? nullptr : &*found;
}

}  // namespace

std::variant<Invocation, std::string> ParseArguments(const std::vector<std::string>& args,
                                                     std::span<const CommandSpec* const> commands)
{
    Invocation invocation;
    const CommandSpec* command = nullptr;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A lone '-' is an operand, and after '--' no word is an option.
        const bool looksLikeOption = !operandsOnly && word.size() > 1 && word[0] == '-';
        if (looksLikeOption && word == "--") {
            operandsOnly = true;
            continue;
        }
        // Global switches are checked before the command's own options, so a command option with a
        // switch's name is never reached.
        if (looksLikeOption && TakeGlobalSwitch(word, invocation))
            continue;
        // The file options are tried only where the command defines no option of that name; before
        // the command word every option is tried here.
        if (looksLikeOption && !(command && FindOption(*command, word.substr(0, word.find('='))))) {
            if (auto taken = TakeGlobalFileOption(args, i, invocation)) {
                if (!taken->empty())
                    return *taken;
                continue;
            }
        }
        if (looksLikeOption) {
            // Before the command word only global options are known.
            if (!command)
                return "unknown option '" + word + "'";
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            const OptionSpec* option = FindOption(*command, name);
            if (!option)
                return "unknown option '" + name + "' for '" + std::string(command->name) + "'";
            if (!option->takesValue) {
                if (equals != std::string::npos)
                    return "option '" + name + "' takes no value";
                // A flag is stored with an empty value, so the presence of the key is what counts;
                // a repeated option overwrites the earlier value.
                invocation.options[name] = {};
            } else if (equals != std::string::npos) {
                invocation.options[name] = word.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                invocation.options[name] = args[++i];
            } else {
                return "option '" + name + "' needs a value";
            }
            continue;
        }
        // The first plain word is the command and is not an operand. Example: for 'calibration
        // export x.cdat', the operands are 'export' and 'x.cdat'.
        if (!command) {
            command = FindCommand(commands, word);
            if (!command)
                return "unknown command '" + word + "'";
            invocation.command = word;
            continue;
        }
        invocation.operands.push_back(word);
    }
    if (auto error = CheckGlobalOptions(invocation))
        return *error;
    return invocation;
}

}  // namespace zorvane::cli
