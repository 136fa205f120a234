// Any 128 bytes as an incoming report and a pending request, and two more as the request bytes its reply
// repeats: classification, event decoding and reply recognition must accept everything.

#include "link/EventReport.h"
#include "link/Report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zorvane::Report report{};
    zorvane::Report request{};
    std::copy_n(data, std::min(size, report.size()), report.begin());
    if (size > report.size())
        std::copy_n(data + report.size(), std::min(size - report.size(), request.size()), request.begin());
    zorvane::ReplyEcho echo;
    if (size >= 2 * zorvane::kReportSize + 2)
        echo = {data[2 * zorvane::kReportSize], data[2 * zorvane::kReportSize + 1]};

    switch (zorvane::ClassifyReport(report)) {
    case zorvane::ReportKind::PenTray:
        (void)zorvane::PenTraySlots(report);
        break;
    case zorvane::ReportKind::Point:
        (void)zorvane::PointOfSelector0(report);
        (void)zorvane::PointOfSelector1(report);
        break;
    case zorvane::ReportKind::Command:
        (void)zorvane::IsReplyTo(report, request, echo);
        break;
    case zorvane::ReportKind::Foreign:
        break;
    }
    return 0;
}
