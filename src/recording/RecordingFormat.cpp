#include "recording/RecordingFormat.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>
#include <limits>
#include <utility>

namespace zorvane::recording {
namespace {

using Json = nlohmann::ordered_json;

// One table used in both directions, so encoding and decoding agree; a kind missing here would
// encode as "?" and could not be decoded.
constexpr std::pair<EventKind, std::string_view> kEventNames[] = {
    {EventKind::Scan, "scan"},
    {EventKind::Attributes, "attributes"},
    {EventKind::Descriptor, "descriptor"},
    {EventKind::Open, "open"},
    {EventKind::Write, "write"},
    {EventKind::WriteFailed, "writeFailed"},
    {EventKind::Read, "read"},
    {EventKind::ReadFailed, "readFailed"},
    {EventKind::Close, "close"},
    {EventKind::Notice, "notice"},
    {EventKind::Reenumeration, "reenumeration"},
};

std::string_view NameOf(EventKind kind)
{
    for (const auto& [each, name] : kEventNames)
        if (each == kind)
            return name;
    return "?";
}

// Inverse of NameOf; names must match exactly, case included.
std::optional<EventKind> KindNamed(std::string_view name)
{
    for (const auto& [kind, each] : kEventNames)
        if (each == name)
            return kind;
    return std::nullopt;
}

// Two lowercase hex digits per byte, high nibble first: {0x1F, 0xA0} gives "1fa0", and an empty
// vector gives an empty text.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// Value of one hexadecimal digit in either case, or -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reading one line: every failure is a text that names what is wrong.
class LineReader {
public:
    // Holds a reference to the parsed line, so the reader must not outlive it.
    explicit LineReader(const Json& line) : line_(line) {}

    // Only the first failure is kept, so the message names the earliest wrong field.
    std::optional<std::string> error;

    // Unsigned and signed JSON integers are checked separately, so a value above the int64 range
    // fails instead of wrapping. Floats, texts and missing keys fail as well, and every failure
    // returns 0. Example: with min 1 and max 2147483647, a handle of 0 fails.
    std::int64_t Integer(const char* key, std::int64_t min, std::int64_t max)
    {
        const Json* value = Find(key);
        if (!value)
            return 0;
        if (value->is_number_unsigned()) {
            const std::uint64_t number = value->get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(number) >= min)
                return static_cast<std::int64_t>(number);
        } else if (value->is_number_integer()) {
            const std::int64_t number = value->get<std::int64_t>();
            if (number >= min && number <= max)
                return number;
        }
        Fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
             std::to_string(max));
        return 0;
    }

    // A missing key fails through Find and a present non-string fails here; both return an empty
    // text.
    std::string Text(const char* key)
    {
        const Json* value = Find(key);
        if (value && value->is_string())
            return value->get<std::string>();
        if (value)
            Fail(std::string("\"") + key + "\" must be a text");
        return {};
    }

    // Unlike the other readers, a missing flag is no error and reads false; only a non-boolean
    // value fails.
    bool Flag(const char* key)
    {
        const auto found = line_.find(key);
        if (found == line_.end())
            return false;
        if (!found->is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
            return false;
        }
        return found->get<bool>();
    }

    // For optional fields: lets a caller skip a key instead of failing on its absence.
    bool Has(const char* key) const { return line_.contains(key); }

    // Returns empty at once if any field has already failed, so only one message is kept. Example:
    // "0aff" with min 1 gives {0x0A, 0xFF}.
    std::vector<std::uint8_t> Bytes(const char* key, std::size_t min, std::size_t max)
    {
        const std::string text = Text(key);
        std::vector<std::uint8_t> bytes;
        if (error)
            return bytes;
        // Length is checked in bytes from an even digit count: "0af" fails, and a Write line needs
        // exactly kReportSize bytes.
        if (text.size() % 2 != 0 || text.size() / 2 < min || text.size() / 2 > max) {
            Fail(std::string("\"") + key + "\" must hold " + std::to_string(min) + " to " + std::to_string(max) +
                 " bytes as pairs of hexadecimal digits");
            return bytes;
        }
        bytes.reserve(text.size() / 2);
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                Fail(std::string("\"") + key + "\" holds a character that is no hexadecimal digit");
                // Bytes decoded so far are dropped, so a failed field reads empty.
                return {};
            }
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
        return bytes;
    }

    // A missing key or a non-list fails; any non-string item fails and empties the whole list.
    std::vector<std::string> Texts(const char* key)
    {
        std::vector<std::string> texts;
        const Json* value = Find(key);
        if (!value)
            return texts;
        if (!value->is_array()) {
            Fail(std::string("\"") + key + "\" must be a list of texts");
            return texts;
        }
        for (const Json& item : *value) {
            if (!item.is_string()) {
                Fail(std::string("\"") + key + "\" must be a list of texts");
                return {};
            }
            texts.push_back(item.get<std::string>());
        }
        return texts;
    }

    void Fail(std::string text)
    {
        if (!error)
            error = std::move(text);
    }

private:
    // Every required-field lookup goes through here, so a missing key is reported by name.
    const Json* Find(const char* key)
    {
        const auto found = line_.find(key);
        if (found != line_.end())
            return &*found;
        Fail(std::string("\"") + key + "\" is missing");
        return nullptr;
    }

    const Json& line_;
};

// Handle numbers accepted when reading: 1 up to the largest 32-bit signed integer.
constexpr std::int64_t kMaxHandle = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxError = 4095;

// Reads the fields of the event's kind, mirroring EncodeEvent's switch. Failures go to the reader,
// and fields of other kinds keep their defaults.
void ReadKindFields(LineReader& reader, RecordedEvent& event)
{
    switch (event.kind) {
    case EventKind::Scan:
        event.interfaces = reader.Texts("interfaces");
        return;
    case EventKind::Attributes:
        event.path = reader.Text("path");
        // A failed attribute query is written as "failed": true with no ids, so the ids are read
        // only when that flag is absent or false.
        if (!reader.Flag("failed"))
            event.attributes = HidAttributes{static_cast<std::uint16_t>(reader.Integer("vendor", 0, 0xFFFF)),
                                             static_cast<std::uint16_t>(reader.Integer("product", 0, 0xFFFF)),
                                             static_cast<std::uint16_t>(reader.Integer("version", 0, 0xFFFF))};
        return;
    case EventKind::Descriptor:
        event.path = reader.Text("path");
        event.bytes = reader.Bytes("data", 0, kMaxDescriptorSize);
        return;
    case EventKind::Open:
        event.path = reader.Text("path");
        // A failed open has no handle and its errno is optional (0 if absent); a successful open
        // must carry a handle of at least 1.
        if (reader.Flag("failed")) {
            event.accessDenied = reader.Flag("accessDenied");
            event.error = static_cast<int>(reader.Has("errno") ? reader.Integer("errno", 0, kMaxError) : 0);
        } else {
            event.handle = reader.Integer("handle", 1, kMaxHandle);
        }
        return;
    case EventKind::Write:
        event.handle = reader.Integer("handle", 1, kMaxHandle);
        // A write must hold exactly one report, while a read may be short, from 1 byte up to a
        // full report.
        event.bytes = reader.Bytes("data", kReportSize, kReportSize);
        return;
    case EventKind::Read:
        event.handle = reader.Integer("handle", 1, kMaxHandle);
        event.bytes = reader.Bytes("data", 1, kReportSize);
        return;
    case EventKind::ReadFailed:
        // Takes its optional errno, then falls through to read the handle as WriteFailed and Close
        // do.
        event.error = static_cast<int>(reader.Has("errno") ? reader.Integer("errno", 0, kMaxError) : 0);
        [[fallthrough]];
    case EventKind::WriteFailed:
    case EventKind::Close:
        event.handle = reader.Integer("handle", 1, kMaxHandle);
        return;
    case EventKind::Notice: {
        const std::string kind = reader.Text("kind");
        if (kind != "arrival" && kind != "removal")
            reader.Fail("\"kind\" must be \"arrival\" or \"removal\"");
        // An unknown kind has already failed the line, so the Arrival given here is never
        // returned.
        event.notice = kind == "removal" ? DeviceNotice::Kind::Removal : DeviceNotice::Kind::Arrival;
        event.path = reader.Text("path");
        return;
    }
    case EventKind::Reenumeration: {
        const std::string as = reader.Text("as");
        if (as != "bootloader" && as != "normal")
            reader.Fail("\"as\" must be \"bootloader\" or \"normal\"");
        event.bootloader = as == "bootloader";
        return;
    }
    }
}

// Decodes one event line into an event or an error text, checking the time and name before the
// kind's own fields.
std::variant<RecordedEvent, std::string> DecodeEvent(std::string_view text)
{
    // The false argument turns a parse error into a discarded value instead of an exception.
    const Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object())
        return std::string("not a JSON object");
    LineReader reader(line);
    RecordedEvent event;
    event.time = reader.Integer("t", 0, std::numeric_limits<std::int64_t>::max());
    const std::string name = reader.Text("event");
    // Stops before the kind lookup, so a missing or malformed name is reported as such rather than
    // as an unknown event.
    if (reader.error)
        return *reader.error;
    const auto kind = KindNamed(name);
    if (!kind)
        return "unknown event \"" + name + "\"";
    event.kind = *kind;
    ReadKindFields(reader, event);
    if (reader.error)
        return *reader.error;
    return event;
}

// The format name is checked first, so a file of some other kind is told apart from a damaged
// recording.
std::variant<RecordingHeader, std::string> DecodeHeader(std::string_view text)
{
    const Json line = Json::parse(text, nullptr, false);
    const auto format = line.is_object() ? line.find("format") : line.end();
    if (!line.is_object() || format == line.end() || *format != kFormatName)
        return std::string("not a Zorvane recording (its first line does not name the format ") + kFormatName + ")";
    LineReader reader(line);
    RecordingHeader header;
    header.version = static_cast<int>(reader.Integer("version", 1, std::numeric_limits<std::int32_t>::max()));
    header.program = reader.Text("program");
    header.programVersion = reader.Text("programVersion");
    if (reader.error)
        return "its first line is wrong: " + *reader.error;
    // Equal or older versions are accepted; only a newer one is refused, naming the program that
    // wrote it. Example: version 2 read where kFormatVersion is 1 is refused.
    if (header.version > kFormatVersion)
        return "it was written by a newer Zorvane (" + header.program + " " + header.programVersion +
               ", recording format version " + std::to_string(header.version) + "); this one reads version " +
               std::to_string(kFormatVersion) + ": replay it with that version or a later one";
    return header;
}

}  // namespace

// Keys keep their insertion order (ordered_json), and invalid UTF-8 in the texts is replaced
// during dump instead of throwing.
std::string EncodeHeader(const RecordingHeader& header)
{
    return Json{{"format", kFormatName},
                {"version", header.version},
                {"program", header.program},
                {"programVersion", header.programVersion}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One JSON object per event: "t" and "event" come first, then only the fields of its kind,
// mirroring ReadKindFields.
std::string EncodeEvent(const RecordedEvent& event)
{
    Json line{{"t", event.time}, {"event", NameOf(event.kind)}};
    switch (event.kind) {
    case EventKind::Scan:
        line["interfaces"] = event.interfaces;
        break;
    case EventKind::Attributes:
        line["path"] = event.path;
        if (event.attributes) {
            line["vendor"] = event.attributes->vendorId;
            line["product"] = event.attributes->productId;
            line["version"] = event.attributes->versionNumber;
        } else {
            line["failed"] = true;
        }
        break;
    case EventKind::Descriptor:
        line["path"] = event.path;
        line["data"] = Hex(event.bytes);
        break;
    case EventKind::Open:
        line["path"] = event.path;
        // A failed open writes "failed", "accessDenied" and "errno" and leaves the handle out.
        if (event.opened()) {
            line["handle"] = event.handle;
        } else {
            line["failed"] = true;
            line["accessDenied"] = event.accessDenied;
            line["errno"] = event.error;
        }
        break;
    case EventKind::Write:
    case EventKind::Read:
        line["handle"] = event.handle;
        line["data"] = Hex(event.bytes);
        break;
    case EventKind::ReadFailed:
        line["handle"] = event.handle;
        line["errno"] = event.error;
        break;
    case EventKind::WriteFailed:
    case EventKind::Close:
        line["handle"] = event.handle;
        break;
    case EventKind::Notice:
        line["kind"] = event.notice == DeviceNotice::Kind::Removal ? "removal" : "arrival";
        line["path"] = event.path;
        break;
    case EventKind::Reenumeration:
        line["as"] = event.bootloader ? "bootloader" : "normal";
        break;
    }
    // Compact output (indent -1) keeps each event on a single line, so a newline can only end a
    // line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::variant<Recording, std::string> ParseRecording(std::string_view text)
{
    Recording recording;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // Written line by line, each with its newline: a line without one was cut short.
            recording.incompleteLine = number;
            break;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Checked before decoding, so an oversized line is refused without parsing it.
        if (line.size() > kMaxLineLength)
            return "line " + std::to_string(number) + " is longer than any line of a recording";
        if (number == 1) {
            auto header = DecodeHeader(line);
            if (const auto* error = std::get_if<std::string>(&header))
                return *error;
            recording.header = std::get<RecordingHeader>(std::move(header));
            continue;
        }
        auto event = DecodeEvent(line);
        if (const auto* error = std::get_if<std::string>(&event))
            return "line " + std::to_string(number) + " is not a line of a recording: " + *error;
        // Each event keeps its line number for later messages.
        recording.lines.push_back({number, std::get<RecordedEvent>(std::move(event))});
    }
    // Empty text, or only a header line cut short, is no recording; a complete header with no
    // events is accepted.
    if (number == 0 || (number == 1 && recording.incompleteLine))
        return std::string("it is empty or cut short before its first line ended: not a Zorvane recording");
    return recording;
}

std::variant<Recording, std::string> LoadRecording(const std::filesystem::path& path)
{
    // Binary mode, so the newline bytes reach the parser unchanged.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Fails when the file cannot be opened or nothing is copied; copying an empty file inserts no
    // characters and sets failbit, so an empty file is reported as unreadable.
    if (!(file && text << file.rdbuf()))
        return path.string() + ": cannot be read";
    auto parsed = ParseRecording(text.view());
    if (auto* error = std::get_if<std::string>(&parsed))
        *error = path.string() + ": " + *error;
    return parsed;
}

}  // namespace zorvane::recording
