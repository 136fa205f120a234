/*
 * Turns a gathered ServiceReport into the report folder's texts: the JSON document, a CSV of every
 * cycle per direction, and an HTML page. The page links the charts and CSVs by the same names
 * WriteFolder gives them. The file also computes the noise, which is each receiver's spread over
 * the cycles, and the direction and kind names that the file names and CSV columns use.
 */
#include "cli/ServiceReport.h"

#include "signal/ChartColumns.h"

#include <algorithm>
#include <sstream>

namespace zorvane::cli {
namespace {

// Picks one axis through the member pointer and, per receiver, takes the largest minus the
// smallest value over all cycles, up to the shortest cycle's length. E.g. 10, 14 and 12 give 4. No
// cycles give an empty series; one cycle gives all zeros.
ScanSeries SpreadOf(const std::vector<AxisSeries>& cycles, ScanSeries AxisSeries::*axis)
{
    if (cycles.empty())
        return {};
    std::size_t length = (cycles.front().*axis).size();
    for (const AxisSeries& cycle : cycles)
        length = std::min(length, (cycle.*axis).size());
    ScanSeries spread(length, 0);
    for (std::size_t i = 0; i < length; ++i) {
        // Starting from the first cycle's value makes low and high valid before the loop, which
        // then revisits that cycle without effect.
        std::int32_t low = (cycles.front().*axis)[i], high = low;
        for (const AxisSeries& cycle : cycles) {
            low = std::min(low, (cycle.*axis)[i]);
            high = std::max(high, (cycle.*axis)[i]);
        }
        spread[i] = high - low;
    }
    return spread;
}

JsonValue WeakJson(const std::vector<WeakReceiver>& weak)
{
    JsonValue receivers = JsonValue::array();
    for (const WeakReceiver& receiver : weak)
        receivers.push_back(JsonValue::object({{"axis", receiver.axis == ScanAxis::X ? "X" : "Y"},
                                               {"receiver", receiver.number},
                                               {"value", receiver.value},
                                               {"position", receiver.position}}));
    return receivers;
}

std::int32_t Largest(const ScanSeries& series)
{
    return series.empty() ? 0 : *std::max_element(series.begin(), series.end());
}

JsonValue SignalJson(const ServiceReport& report, const DirectionSignal& signal)
{
    // "limit" is twice the threshold, the bound a weak receiver is below. "series" and "chart"
    // name the direction's files.
    const std::string name = DirectionName(signal.direction);
    return JsonValue::object({
        {"direction", name},
        {"threshold", ValueThreshold(signal.direction, report.info)},
        {"limit", 2 * ValueThreshold(signal.direction, report.info)},
        {"cycles", kReportCycles},
        {"weak", WeakJson(signal.weak)},
        {"noise", JsonValue::object({{"x", signal.noise.x},
                                     {"y", signal.noise.y},
                                     {"largest", std::max(Largest(signal.noise.x), Largest(signal.noise.y))}})},
        {"series", "signal-" + name + ".csv"},
        {"chart", "chart-" + name + ".png"},
    });
}

// Replaces the four characters HTML treats specially here and leaves apostrophes as they are, so
// attributes built from it stay in double quotes.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A table of a JSON object's plain members, one row each.
std::string HtmlTable(const JsonValue& object)
{
    std::string rows;
    for (const auto& [key, value] : object.items())
        rows += "<tr><th>" + Escaped(key) + "</th><td>" +
                Escaped(value.is_string() ? value.get<std::string>() : ToJson(value)) + "</td></tr>\n";
    return "<table>\n" + rows + "</table>\n";
}

std::string HtmlSignal(const DirectionSignal& signal, const ServiceReport& report)
{
    const std::string name = DirectionName(signal.direction);
    // The image is shown at the chart's own 854 x 584. The file names match those WriteFolder
    // writes.
    std::string html = "<h2>Signal, " + name + " scan</h2>\n<img src=\"chart-" + name + ".png\" width=\"854\" height=\"584\" alt=\"" +
                       name + " chart\">\n<p>" + std::to_string(signal.weak.size()) + " receiver(s) below " +
                       std::to_string(2 * ValueThreshold(signal.direction, report.info)) +
                       " (twice the threshold); largest noise " +
                       std::to_string(std::max(Largest(signal.noise.x), Largest(signal.noise.y))) + " over " +
                       std::to_string(kReportCycles) + " cycles. Series: <a href=\"signal-" + name + ".csv\">signal-" +
                       name + ".csv</a></p>\n";
    // The weak receiver table appears only when at least one receiver is weak.
    if (!signal.weak.empty()) {
        html += "<table>\n<tr><th>axis</th><th>receiver</th><th>value</th><th>position</th></tr>\n";
        for (const WeakReceiver& weak : signal.weak)
            html += "<tr><td>" + std::string(weak.axis == ScanAxis::X ? "X" : "Y") + "</td><td>" +
                    std::to_string(weak.number) + "</td><td>" + std::to_string(weak.value) + "</td><td>" +
                    Escaped(weak.position) + "</td></tr>\n";
        html += "</table>\n";
    }
    return html;
}

}  // namespace

AxisSeries NoiseOf(const std::vector<AxisSeries>& cycles)
{
    return {SpreadOf(cycles, &AxisSeries::x), SpreadOf(cycles, &AxisSeries::y)};
}

const char* DirectionName(ScanDirection direction)
{
    switch (direction) {
    case ScanDirection::Forward: return "forward";
    case ScanDirection::Middle: return "middle";
    case ScanDirection::Behind: return "behind";
    }
    // Reached only by a value outside the three enumerators.
    return "unknown";
}

const char* KindName(SeriesKind kind)
{
    switch (kind) {
    case SeriesKind::Value: return "value";
    case SeriesKind::Standard: return "standard";
    case SeriesKind::Power: return "power";
    }
    return "unknown";
}

JsonValue ReportJson(const ServiceReport& report)
{
    JsonValue signal = JsonValue::array();
    for (const DirectionSignal& direction : report.signal)
        signal.push_back(SignalJson(report, direction));
    JsonValue slots = JsonValue::array();
    // Slots are given only when a report came; with none they are null rather than the stored
    // zeros.
    for (const int slot : report.penTraySlots)
        slots.push_back(slot);
    return JsonValue::object({
        {"identity", report.identity},
        {"settings", report.settings},
        {"calibration", report.calibration},
        {"signal", std::move(signal)},
        {"penTray", JsonValue::object({{"reports", report.penTrayReports},
                                       {"slots", report.penTrayReports > 0 ? slots : JsonValue()}})},
    });
}

std::string SignalCsv(const DirectionSignal& signal)
{
    std::ostringstream csv;
    csv << "axis,receiver";
    // The header is "axis,receiver", then e.g. "value 1" to "value 4", "standard 1" to "power 4",
    // then "noise". There is one column per cycle actually held for each kind.
    for (std::size_t kind = 0; kind < kReportKinds.size(); ++kind)
        for (std::size_t cycle = 0; cycle < signal.cycles[kind].size(); ++cycle)
            csv << ',' << KindName(kReportKinds[kind]) << ' ' << cycle + 1;
    csv << ",noise\n";
    // Rows follow the noise series: X receivers first, then Y, numbered from 1. A receiver beyond
    // the shortest Value cycle has no row.
    for (const auto axis : {&AxisSeries::x, &AxisSeries::y}) {
        const ScanSeries& noise = signal.noise.*axis;
        for (std::size_t i = 0; i < noise.size(); ++i) {
            csv << (axis == &AxisSeries::x ? 'X' : 'Y') << ',' << i + 1;
            for (const std::vector<AxisSeries>& kind : signal.cycles)
                for (const AxisSeries& cycle : kind)
                    csv << ',' << (i < (cycle.*axis).size() ? std::to_string((cycle.*axis)[i]) : "");
            csv << ',' << noise[i] << '\n';
        }
    }
    return csv.str();
}

std::string ReportHtml(const ServiceReport& report)
{
    const std::string title = "Zorvane service report: " + report.info.modelText + " " + report.info.firmwareVersionText;
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
                       "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin:1em 0}"
                       "th,td{border:1px solid #d8e0e6;padding:2px 8px;text-align:left}th{background:#f1f8fc}</style>\n"
                       "</head>\n<body>\n<h1>" + Escaped(title) + "</h1>\n<p>Everything below is also in "
                       "<a href=\"report.json\">report.json</a>.</p>\n<h2>Identity</h2>\n" + HtmlTable(report.identity);
    // Settings are null when the frame did not answer, and the page says so instead of showing an
    // empty table.
    html += "<h2>Settings</h2>\n" + (report.settings.is_object() ? HtmlTable(report.settings) : "<p>The frame did not answer.</p>\n");
    html += "<h2>Calibration</h2>\n" + HtmlTable(report.calibration);
    for (const DirectionSignal& signal : report.signal)
        html += HtmlSignal(signal, report);
    html += "<h2>Pen tray</h2>\n<p>";
    // The count and slots come from ListenToThePenTray; the slots are listed only when a report
    // came.
    if (report.penTrayReports == 0) {
        html += "No pen tray report came while the report listened.";
    } else {
        html += std::to_string(report.penTrayReports) + " report(s); the last one's slot states:";
        for (const int slot : report.penTraySlots)
            html += " " + std::to_string(slot);
    }
    return html + "</p>\n</body>\n</html>\n";
}

}  // namespace zorvane::cli
