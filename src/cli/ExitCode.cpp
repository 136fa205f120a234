/*
 * Maps a link status to the command's Outcome, which is an exit code plus a message prefixed with
 * the operation that failed. A missing frame is split into "not there" and "there but refused to
 * this user" by the caller's flag. Also holds the exit-status text that --help prints, which has
 * to stay in step with the ExitCode numbers.
 */
#include "cli/ExitCode.h"

#include "link/DeviceChannel.h"

namespace zorvane::cli {

Outcome LinkFailure(LinkStatus status, bool accessRefused, std::string_view doing)
{
    // The prefix turns "reading the settings" into "reading the settings: " before each message.
    const std::string during = std::string(doing) + ": ";
    switch (status) {
    // Success returns an empty Outcome, so a caller may pass any status here without checking it
    // first.
    case link_status::kOk:
        return Outcome::Ok();
    case link_status::kNoDevice:
        // The scan saw the node but could not open it, so the answer is exit 4 with setup steps
        // rather than exit 3.
        if (accessRefused)
            return {ExitCode::AccessRefused,
                    during + "the frame is plugged in but this user may not open its hidraw node. Install the zorvane "
                             "package, which brings the udev rule 70-zorvane.rules (from a source tree: sudo cmake "
                             "--install build; sudo udevadm control --reload-rules; sudo udevadm trigger "
                             "--subsystem-match=hidraw), and log in at the seat, or run as a user with read and "
                             "write access to the node"};
        return {ExitCode::NoFrame, during + "no frame found; is it plugged in?"};
    // Suspended means the watched maker's program is running, and this is reported as busy (exit
    // 7) like kBusy.
    case link_status::kSuspended:
        return {ExitCode::FrameBusy,
                during + "the frame maker's calibration program (" + kWatchedProgram + ") is running; close it first"};
    case link_status::kBusy:
        return {ExitCode::FrameBusy, during + "the frame is busy (status 41)"};
    // Any status not listed, including unknown ones, becomes exit 6 with its number appended so it
    // can be told apart.
    default:
        return {ExitCode::Refused, during + "the frame refused the request or did not answer (status " +
                                       std::to_string(status) + ")"};
    }
}

std::string_view ExitCodeHelp()
{
    return "Exit status:\n"
           "  0    success\n"
           "  1    another failure\n"
           "  2    wrong command line\n"
           "  3    no frame found\n"
           "  4    the frame refused this user access (permissions: install the udev rule)\n"
           "  5    bad file: cannot be read or written, or not a valid file of its kind\n"
           "  6    the frame refused a request or did not answer\n"
           "  7    the frame is in use by another program (the window program, another zorvanectl,\n"
           "       the maker's calibration program)\n"
           "  8    the frame waits in its bootloader, an update left unfinished: finish it with\n"
           "       'zorvanectl firmware FILE'\n"
           "  9    --replay: a request differed from the recording, or the recording's requests were\n"
           "       not all made\n"
           "  130  interrupted (Ctrl+C)\n";
}

}  // namespace zorvane::cli
