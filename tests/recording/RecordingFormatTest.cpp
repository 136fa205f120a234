// The recording's lines: every event written and read back, and the files a replay must refuse or cut.

#include "recording/RecordingFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace zorvane::recording {
namespace {

// A version 1 header as a file would hold it, with its newline, for cases where the header is not
// under test.
const std::string kHeader =
    R"({"format":"zorvane-hid-recording","version":1,"program":"zorvanectl","programVersion":"1.10.0603"})"
    "\n";

// Every event gets the same time of 1234, since the round trip compares fields, not ordering.
RecordedEvent Event(EventKind kind)
{
    RecordedEvent event;
    event.kind = kind;
    event.time = 1234;
    return event;
}

// kReportSize bytes, the length that write data must have, as the short-request case below
// requires.
std::vector<std::uint8_t> ReportBytes(std::uint8_t command)
{
    std::vector<std::uint8_t> bytes(kReportSize, 0);
    bytes[0] = 0xFD;
    bytes[1] = command;
    return bytes;
}

// Gives the parser's message, or "(accepted)" when it parsed, so a case that should have been
// refused shows that in its failure message.
std::string Error(const std::string& text)
{
    const auto parsed = ParseRecording(text);
    return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "(accepted)";
}

TEST(RecordingFormat, EveryEventIsReadBackAsItWasWritten)
{
    std::vector<RecordedEvent> events;
    RecordedEvent scan = Event(EventKind::Scan);
    scan.interfaces = {"/dev/hidraw0&col01", "/dev/hidraw0&col03", "/dev/hidraw1"};
    events.push_back(scan);
    RecordedEvent attributes = Event(EventKind::Attributes);
    attributes.path = "/dev/hidraw2";
    attributes.attributes = HidAttributes{0x1101, 0xFFFF, 0x0102};
    events.push_back(attributes);
    attributes.attributes.reset();  // a failed query
    events.push_back(attributes);
    RecordedEvent descriptor = Event(EventKind::Descriptor);
    descriptor.path = "/dev/hidraw1";
    descriptor.bytes = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};
    events.push_back(descriptor);
    RecordedEvent opened = Event(EventKind::Open);
    opened.path = "/dev/hidraw0&col03";
    opened.handle = 3;
    events.push_back(opened);
    RecordedEvent refused = Event(EventKind::Open);
    refused.path = "/dev/hidraw0&col03";
    refused.accessDenied = true;
    refused.error = 13;
    events.push_back(refused);
    RecordedEvent write = Event(EventKind::Write);
    write.handle = 3;
    write.bytes = ReportBytes(0xA3);
    events.push_back(write);
    RecordedEvent shortRead = Event(EventKind::Read);
    shortRead.handle = 3;
    shortRead.bytes = {0xFD, 0xAC, 0x00};
    events.push_back(shortRead);
    RecordedEvent readFailed = Event(EventKind::ReadFailed);
    readFailed.handle = 3;
    readFailed.error = 19;
    events.push_back(readFailed);
    // A write failure and a close carry nothing but a handle.
    for (const EventKind kind : {EventKind::WriteFailed, EventKind::Close}) {
        RecordedEvent onHandle = Event(kind);
        onHandle.handle = 3;
        events.push_back(onHandle);
    }
    RecordedEvent notice = Event(EventKind::Notice);
    notice.notice = DeviceNotice::Kind::Removal;
    notice.path = "/dev/hidraw0&col02";
    events.push_back(notice);
    RecordedEvent reenumeration = Event(EventKind::Reenumeration);
    reenumeration.bootloader = true;
    events.push_back(reenumeration);

    // EncodeHeader and EncodeEvent add no newline, so one is added after each. The parsed header
    // is expected to carry format version 1 besides the two strings passed.
    std::string text = EncodeHeader({"zorvane", "1.10.0603"}) + "\n";
    for (const RecordedEvent& event : events)
        text += EncodeEvent(event) + "\n";
    const auto parsed = ParseRecording(text);
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<std::string>(parsed);
    const Recording& recording = std::get<Recording>(parsed);
    EXPECT_EQ(recording.header, (RecordingHeader{"zorvane", "1.10.0603", 1}));
    ASSERT_EQ(recording.lines.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(recording.lines[i].number, i + 2);
        // == is checked with EXPECT_TRUE so that a mismatch prints the encoded event instead of
        // the structs.
        EXPECT_TRUE(recording.lines[i].event == events[i]) << EncodeEvent(events[i]);
    }
    EXPECT_FALSE(recording.incompleteLine);
}

TEST(RecordingFormat, ALastLineCutShortIsLeftOutAndNamed)
{
    RecordedEvent write = Event(EventKind::Write);
    write.handle = 1;
    write.bytes = ReportBytes(0xA5);
    const std::string whole = EncodeEvent(write) + "\n";
    for (const std::size_t cut : {std::size_t{0}, std::size_t{30}, whole.size() - 1}) {
        const auto parsed = ParseRecording(kHeader + whole + whole.substr(0, cut));
        ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << cut;
        const Recording& recording = std::get<Recording>(parsed);
        EXPECT_EQ(recording.lines.size(), 1u) << cut;
        EXPECT_EQ(recording.incompleteLine, cut == 0 ? std::nullopt : std::optional<std::size_t>(3)) << cut;
    }
}

TEST(RecordingFormat, FilesThatAreNotRecordingsOfThisVersionAreRefusedWithTheirReason)
{
    // 128 hexadecimal zeros make 64 bytes, the length the short-request reason names, so this line
    // is valid on its own.
    const std::string write = R"({"t":5,"event":"write","handle":1,"data":")" + std::string(128, '0') + "\"}\n";
    // In the middle-line case, the broken third line is followed by a whole one, so the file is
    // refused with the line's number. This differs from the previous test, where a broken last
    // line is only dropped.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"header cut short", kHeader.substr(0, 20), "empty or cut short"},
        {"another format", "{\"format\":\"something else\",\"version\":1}\n", "not a Zorvane recording"},
        {"not JSON", "PK\x03\x04 a zip file\n", "not a Zorvane recording"},
        {"newer version",
         R"({"format":"zorvane-hid-recording","version":2,"program":"zorvane","programVersion":"2.0"})" "\n",
         "newer Zorvane (zorvane 2.0, recording format version 2); this one reads version 1"},
        {"a line in the middle", kHeader + write + "{\"t\":6,\n" + write, "line 3 is not a line of a recording"},
        {"unknown event", kHeader + R"({"t":1,"event":"reboot"})" "\n", "unknown event \"reboot\""},
        {"short request", kHeader + R"({"t":1,"event":"write","handle":1,"data":"fda3"})" "\n",
         "\"data\" must hold 64 to 64 bytes"},
        {"not hexadecimal", kHeader + R"({"t":1,"event":"read","handle":1,"data":"zz"})" "\n",
         "no hexadecimal digit"},
        {"negative time", kHeader + R"({"t":-1,"event":"close","handle":1})" "\n", "\"t\" must be a whole number"},
        {"handle 0", kHeader + R"({"t":1,"event":"close","handle":0})" "\n", "\"handle\" must be a whole number"},
        {"notice kind", kHeader + R"({"t":1,"event":"notice","kind":"gone","path":"x"})" "\n", "\"kind\" must be"},
    };
    // Each reason must appear somewhere in the message. Error is called again so that a failure
    // prints the full message the parser gave.
    for (const auto& c : cases)
        EXPECT_NE(Error(c.text).find(c.reason), std::string::npos) << c.name << ": " << Error(c.text);
}

}  // namespace
}  // namespace zorvane::recording
