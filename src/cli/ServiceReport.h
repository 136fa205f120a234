#pragma once

#include "cli/Json.h"
#include "protocol/DeviceInfo.h"
#include "signal/OneAcquisition.h"
#include "signal/WeakReceivers.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::cli {

inline constexpr int kReportCycles = 4;
inline constexpr std::array<ScanDirection, 3> kReportDirections = {ScanDirection::Forward, ScanDirection::Middle,
                                                                  ScanDirection::Behind};
inline constexpr std::array<SeriesKind, 3> kReportKinds = {SeriesKind::Value, SeriesKind::Standard, SeriesKind::Power};

// What one scan direction showed over the report's acquisition cycles.
struct DirectionSignal {
    ScanDirection direction = ScanDirection::Middle;
    std::array<std::vector<AxisSeries>, kReportKinds.size()> cycles;  // by kind, in kReportKinds' order
    std::vector<WeakReceiver> weak;  // below twice the threshold in the last Value cycle
    AxisSeries noise;                // per receiver: the spread (largest minus smallest) of its Value
};

// Everything the service report holds, gathered in one pass over the frame.
struct ServiceReport {
    DeviceInfo info;
    JsonValue identity;
    JsonValue settings;     // null when the frame did not answer
    JsonValue calibration;
    std::vector<DirectionSignal> signal;
    int penTrayReports = 0;            // pen tray reports that came while the report listened
    std::array<int, 6> penTraySlots{};  // the last one's states (the pen tray page's numbers)
};

// Each receiver's spread of its Value over `cycles`, as far as every cycle holds it.
AxisSeries NoiseOf(const std::vector<AxisSeries>& cycles);

const char* DirectionName(ScanDirection direction);
const char* KindName(SeriesKind kind);

// The report as report.json holds it.
JsonValue ReportJson(const ServiceReport& report);
// One direction's series, one row per receiver: axis, receiver, every cycle of every kind, the noise.
std::string SignalCsv(const DirectionSignal& signal);
// A page that shows the report's findings and charts together, for any browser.
std::string ReportHtml(const ServiceReport& report);

// The chart picture of one direction as the chart view draws it (854 x 584, the view's scale): the last
// Value cycle, coloured by the threshold, and the noise as the Fluctuation columns. Needs a
// QGuiApplication; PNG bytes, empty when they cannot be made.
std::vector<char> ChartPng(const ServiceReport& report, const DirectionSignal& signal);

}  // namespace zorvane::cli
