/*
 * Backs the calibration page. Each operation sends a command through the protocol, records its
 * link status in status_ through Track, and on success rereads the frame's record so the device
 * section shows what the frame now holds. kind_ holds the frame's calibration kind as a raw
 * number. Only two-point records can be exported and imported, while a nine-point record is only
 * shown. Failures set message_, and failures to reach the frame also clear the device section.
 */
#include "calibration/CalibrationPageModel.h"

#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationText.h"
#include "protocol/CalibrationCommands.h"
#include "protocol/SendCommand.h"

namespace zorvane {
namespace {

constexpr std::int32_t kTwoPoint = static_cast<std::int32_t>(CalibrationKind::TwoPoint);
constexpr std::int32_t kNinePoint = static_cast<std::int32_t>(CalibrationKind::NinePoint);

template <typename Record>
CalibrationSectionText SectionOf(const Record& record)
{
    return {DeviceIdText(record.deviceId), CalibrationDataText(record)};
}

}  // namespace

void CalibrationPageModel::QueryKind()
{
    // On failure only selectedKind_ is cleared; kind_ keeps whatever the query left in it.
    if (Track(QueryCalibrationKind(*protocol_, kind_)) != link_status::kOk) {
        selectedKind_.reset();  // a kind not read is not shown as the frame's
        Fail(CalibrationMessage::ConnectDevice);
        return;
    }
    // A kind other than two-point or nine-point stays in kind_ but is not selected.
    if (kind_ == kTwoPoint || kind_ == kNinePoint)
        SelectKind(static_cast<CalibrationKind>(kind_));
    // For a known kind this runs after SelectKind's own fetch, so the record is read twice. For an
    // unknown kind it is the only fetch, and it succeeds without reading anything.
    FetchDeviceData();
}

void CalibrationPageModel::SelectKind(CalibrationKind kind)
{
    if (Track(SendCommand(*protocol_, commands::SetCalibrationKind(kind))) != link_status::kOk) {
        Fail(CalibrationMessage::ConnectDevice);
        return;
    }
    // kind_ and selectedKind_ change only once the frame has accepted the new kind.
    kind_ = static_cast<std::int32_t>(kind);
    selectedKind_ = kind;
    FetchDeviceData();
}

bool CalibrationPageModel::FetchDeviceData()
{
    if (ReadDeviceData())
        return true;
    Fail(CalibrationMessage::FetchFailed);
    return false;
}

bool CalibrationPageModel::ReadDeviceData()
{
    // Only a two-point read updates deviceRecord_, the record that Export writes.
    if (kind_ == kTwoPoint) {
        TwoPointCalibration record;
        if (Track(ReadTwoPointRecord(*protocol_, record)) != link_status::kOk)
            return false;
        deviceRecord_ = record;
        deviceSection_ = SectionOf(record);
    } else if (kind_ == kNinePoint) {
        NinePointCalibration record;
        if (Track(ReadNinePointRecord(*protocol_, record)) != link_status::kOk)
            return false;
        deviceSection_ = SectionOf(record);
    } else {
        // An unknown kind reads nothing and leaves the message and sections as they were.
        return true;
    }
    message_ = CalibrationMessage::None;
    return true;
}

std::optional<std::u16string> CalibrationPageModel::BeginExport()
{
    // Export is offered only for a two-point frame; otherwise the message is left unchanged.
    if (kind_ != kTwoPoint)
        return std::nullopt;
    message_ = CalibrationMessage::None;
    // A record without a device id has not been fetched. The proposed file name is built from that
    // id.
    if (!HasDeviceId(deviceRecord_.deviceId)) {
        message_ = CalibrationMessage::FetchFirst;
        return std::nullopt;
    }
    return ExportFileName(deviceRecord_.deviceId);
}

void CalibrationPageModel::Export(const std::filesystem::path& path)
{
    // Writes deviceRecord_ as it was last fetched, without reading the frame again.
    if (WriteCalibrationFile(path, deviceRecord_) != CalibrationFileResult::Success)
        message_ = CalibrationMessage::ExportFailed;
}

bool CalibrationPageModel::MayBrowse() const { return kind_ != kNinePoint; }

void CalibrationPageModel::LoadFile(const std::filesystem::path& path)
{
    TwoPointCalibration read;
    const CalibrationFileResult result = ReadCalibrationFile(path, read);
    // The file section is filled even when the read fails, from whatever the decoder left in
    // `read`.
    fileSection_ = SectionOf(read);
    switch (result) {
    case CalibrationFileResult::Success:
        message_ = CalibrationMessage::None;
        // Only a well-formed file replaces fileRecord_, so after a bad file the previous good one
        // is still the one Import sends.
        fileRecord_ = read;
        return;
    case CalibrationFileResult::BadFormat:
        message_ = CalibrationMessage::BadFormat;
        return;
    case CalibrationFileResult::CannotOpen:
        message_ = CalibrationMessage::OpenFailed;
        return;
    }
}

void CalibrationPageModel::Import()
{
    if (kind_ != kTwoPoint)
        return;
    // A file record without a device id means the user must choose a file first.
    if (!HasDeviceId(fileRecord_.deviceId)) {
        message_ = CalibrationMessage::ChooseFile;
        return;
    }
    if (Track(StoreTwoPointRecord(*protocol_, fileRecord_)) != link_status::kOk) {
        message_ = CalibrationMessage::ImportFailed;
        return;
    }
    FetchDeviceData();
}

std::optional<CalibrationKind> CalibrationPageModel::PrepareCalibration()
{
    // Rereads the frame's record just before calibrating. A failed read is reported as a
    // connection failure, not as a fetch failure.
    if (!ReadDeviceData()) {
        Fail(CalibrationMessage::ConnectDevice);
        return std::nullopt;
    }
    if (kind_ == kTwoPoint || kind_ == kNinePoint)
        return static_cast<CalibrationKind>(kind_);
    // An unknown kind reads successfully but offers nothing to calibrate.
    return std::nullopt;
}

void CalibrationPageModel::Reset()
{
    if (Track(SendCommand(*protocol_, commands::ResetCalibration())) != link_status::kOk) {
        // A failed reset leaves the device section as it was.
        message_ = CalibrationMessage::ResetFailed;
        return;
    }
    FetchDeviceData();
}

LinkStatus CalibrationPageModel::Track(LinkStatus status)
{
    // status_ holds the last link status of any operation, including a success.
    status_ = status;
    return status;
}

// Failures of the frame clear the device section along with the message.
void CalibrationPageModel::Fail(CalibrationMessage message)
{
    message_ = message;
    deviceSection_ = {};
}

}  // namespace zorvane
