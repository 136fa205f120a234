#pragma once

#include "link/DeviceNotices.h"
#include "link/HidBackend.h"
#include "recording/RecordingFormat.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zorvane::recording {

struct ReplayOptions {
    // Answer each request from the first unused recorded exchange with the same bytes, instead of
    // requiring the recorded requests in their order.
    bool loose = false;
    // Every answer at once, instead of after its recorded delay.
    bool fast = false;
};

struct ReplayState;

// A recording played as a frame, behind the same seams as the real one. The requests the program writes
// are the hinges: each must be the next recorded request, byte for byte (strict), or one the recording
// holds (loose); what followed it in the recording - the write's failure, the replies and the reports the
// frame sent on its own, failed reads, device notices - comes after its recorded delay from the request
// (at once with `fast`). Between two requests, scans, attribute queries and opens are answered by the
// recorded ones of that stretch, in their order, and once those are used by the last one recorded before
// the next request: so a program that polls more or less often than the recorded one still sees the
// frame come and go as it did. A request the recording does not expect ends the replay (strict): the
// divergence handler is told once, with a message naming the request's position, the expected and the
// received bytes, and from then on the replayed frame is gone. In loose mode a request without a recorded
// exchange is met with silence. Thread-safe; notices are delivered on a thread of the replay's own.
class ReplayHidBackend final : public HidBackend, public DeviceNoticeSource {
public:
    ReplayHidBackend(Recording recording, ReplayOptions options);
    ~ReplayHidBackend() override;
    ReplayHidBackend(const ReplayHidBackend&) = delete;
    ReplayHidBackend& operator=(const ReplayHidBackend&) = delete;

    std::vector<std::string> ListInterfaces() override;
    std::optional<HidAttributes> GetAttributes(const std::string& path) override;
    OpenResult Open(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> GetReportDescriptor(const std::string& path) override;
    void SetHandler(Handler handler) override;

    // Told once, on the thread of the request that left the recording.
    void SetDivergenceHandler(std::function<void(const std::string& message)> handler);
    // The message of the request that left the recording, if one did.
    std::optional<std::string> divergence() const;
    // Once the program is done: in strict mode, the recorded requests it did not make, as a message; in
    // loose mode, how many of its requests had no recorded exchange. Nothing when the replay was whole.
    std::optional<std::string> Unfinished() const;

private:
    const std::shared_ptr<ReplayState> state_;
    std::jthread noticeDelivery_;  // last: stopped and joined before the state it reads goes
};

// A report as the replay's messages show it: hexadecimal bytes, a run of zero bytes at its end counted.
std::string DescribeBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace zorvane::recording
