/*
 * Writes a two-point calibration record as one whole file and reads it back. The byte layout is
 * left to EncodeCalibrationFile and DecodeCalibrationFile.
 */
#include "calibration/CalibrationFile.h"

#include "files/WholeFile.h"

namespace zorvane {

CalibrationFileResult WriteCalibrationFile(const std::filesystem::path& path, const TwoPointCalibration& record)
{
    // Any failure to replace the file is reported as CannotOpen.
    return ReplaceWholeFile(path, EncodeCalibrationFile(record)) ? CalibrationFileResult::Success
                                                                 : CalibrationFileResult::CannotOpen;
}

CalibrationFileResult ReadCalibrationFile(const std::filesystem::path& path, TwoPointCalibration& out)
{
    // A read failure gives CannotOpen; otherwise the decoder's own result is returned.
    const auto bytes = ReadWholeFile(path, kCalibrationFileSize);
    if (!bytes)
        return CalibrationFileResult::CannotOpen;
    return DecodeCalibrationFile(*bytes, out);
}

}  // namespace zorvane
