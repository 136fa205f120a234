#pragma once

#include "link/DeviceNotices.h"
#include "link/HidBackend.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvane::recording {

// A diagnostic recording is line-oriented JSON: a header line, then one line per event at the HID seam.
// docs/recording-format.md describes every line.
inline constexpr const char* kFormatName = "zorvane-hid-recording";
inline constexpr int kFormatVersion = 1;
// Longer lines are not this format's (a report descriptor, the longest, is at most 4096 bytes).
inline constexpr std::size_t kMaxLineLength = 64 * 1024;
inline constexpr std::size_t kMaxDescriptorSize = 4096;

struct RecordingHeader {
    std::string program;         // "zorvane" or "zorvanectl"
    std::string programVersion;  // the recording program's version
    int version = kFormatVersion;

    bool operator==(const RecordingHeader&) const = default;
};

enum class EventKind {
    Scan,           // the interfaces a scan found
    Attributes,     // one interface's vendor, product and version, or a failed query
    Descriptor,     // one interface's report descriptor
    Open,           // an open, with its handle number or its failure
    Write,          // a report handed to a handle, recorded before the write
    WriteFailed,    // the write just recorded on this handle failed
    Read,           // a report (or a short read) that arrived on a handle
    ReadFailed,     // a read failed: the device refused it or went away
    Close,          // the program closed a handle
    Notice,         // the system's word that an interface came or went
    Reenumeration,  // the frame came back on the bus as its bootloader or as its normal firmware
};

struct RecordedEvent {
    EventKind kind = EventKind::Scan;
    std::int64_t time = 0;                    // microseconds since the recording began, monotonic
    std::int64_t handle = 0;                  // Open (success), Write, WriteFailed, Read, ReadFailed, Close
    std::string path;                         // Attributes, Descriptor, Open, Notice
    std::vector<std::string> interfaces;      // Scan
    std::vector<std::uint8_t> bytes;          // Descriptor, Write, Read
    std::optional<HidAttributes> attributes;  // Attributes; nothing when the query failed
    bool accessDenied = false;                // Open that failed
    int error = 0;                            // Open, ReadFailed: the system's error number, 0 if none
    DeviceNotice::Kind notice = DeviceNotice::Kind::Arrival;  // Notice
    bool bootloader = false;                  // Reenumeration: what the frame came back as

    bool opened() const { return kind == EventKind::Open && handle > 0; }
    bool operator==(const RecordedEvent&) const = default;
};

std::string EncodeHeader(const RecordingHeader& header);
// One line without its newline.
std::string EncodeEvent(const RecordedEvent& event);

struct RecordingLine {
    std::size_t number = 0;  // 1-based line number in the file; the header is line 1
    RecordedEvent event;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordingLine> lines;
    // The number of a last line cut short (no newline: a crash or a pulled plug while it was written);
    // it is left out and the recording replays up to the line before it.
    std::optional<std::size_t> incompleteLine;
};

// The recording, or what is wrong with it: not this format, a newer version of it, or a line that is
// not one of its lines (named by number).
std::variant<Recording, std::string> ParseRecording(std::string_view text);
// The same for a file; also when it cannot be read. Messages start with the file's name.
std::variant<Recording, std::string> LoadRecording(const std::filesystem::path& path);

}  // namespace zorvane::recording
