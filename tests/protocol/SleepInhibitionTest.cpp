// The machine is kept from sleeping and shutting down while the frame is flashed: logind's inhibitor, on a
// private bus with python3-dbusmock's logind, is held while the packets go and let go however the transfer
// ends; without a system bus the transfer goes ahead without one.

#include "ImageFile.h"
#include "LinkFixtures.h"
#include "LogindMock.h"
#include "platform/linux/LogindSleepInhibitor.h"
#include "platform/linux/RegularFileRead.h"
#include "protocol/FirmwareUpdater.h"
#include "sim/FirmwareImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

namespace zorvane::testing {
namespace {

using namespace std::chrono_literals;

const Inhibitor kFirmwareUpdate{"sleep:shutdown", "Zorvane", "A firmware update of the touch frame is running",
                                "block"};

bool IsDataPacket(const Report& request, int index)
{
    return request[0] == kBootloaderHeader && request[1] == command_code::kBootloader && request[2] == 0x02 &&
           request[5] == index;
}

class SleepDuringTransfer : public SimulatedLink {
protected:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        SetFirmwarePlatform({ReadRegularFileWithoutBlocking, InhibitSleepDuringFirmwareUpdate});
        backend->SetReenumerationDelay(0ms);
    }

    // The frame waits in its bootloader, which has begun the image.
    void Begin()
    {
        FrameState state = State();
        state.running = Personality::Bootloader;
        backend->frame().SetState(state);
        FirmwareUpdater& updater = GetFirmwareUpdater();
        ASSERT_EQ(updater.ProbeBootloader(), link_status::kOk);
        updater.ReadBootloaderVersion();
        ASSERT_EQ(updater.PrepareImage(image.path()), link_status::kOk);
    }

    const ImageFile image{ImageForFrame(backend->frame().state(), 0x0320)};
};

TEST_F(SleepDuringTransfer, LogindsInhibitorIsHeldWhileThePacketsGoAndLetGoHoweverTheTransferEnds)
{
    const LogindMock logind;
    ASSERT_TRUE(logind.ready());
    enum class Ending { Success, Failure, Stop };
    const struct {
        const char* name;
        Ending ending;
        LinkStatus status;
    } cases[] = {
        {"the whole image sent", Ending::Success, link_status::kOk},
        {"a packet unanswered", Ending::Failure, link_status::kNoReply},
        {"stopped", Ending::Stop, link_status::kWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        std::stop_source stop;
        std::vector<Inhibitor> whileSending;
        // Runs on the transfer's thread as packet 10 reaches the frame.
        backend->WatchRequests([&](const Report& request) {
            if (!IsDataPacket(request, 10))
                return;
            whileSending = logind.Inhibitors();
            if (c.ending == Ending::Failure)
                backend->FailNext(Fault::NoReply());
            if (c.ending == Ending::Stop)
                stop.request_stop();
        });

        EXPECT_EQ(GetFirmwareUpdater().TransferImage(image.path(), stop.get_token()), c.status);

        backend->WatchRequests({});
        EXPECT_EQ(whileSending, std::vector<Inhibitor>{kFirmwareUpdate});
        // logind notices the closed descriptor on its own time; the deadline only guards against a hang.
        std::vector<Inhibitor> after = logind.Inhibitors();
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             !after.empty() && std::chrono::steady_clock::now() < deadline; after = logind.Inhibitors())
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(after.empty());
    }
}

TEST_F(SleepDuringTransfer, WithoutASystemBusTheTransferGoesAheadUninhibited)
{
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvane-system-bus", 1);
    EXPECT_EQ(InhibitSleepDuringFirmwareUpdate(), nullptr);
    Begin();
    EXPECT_EQ(GetFirmwareUpdater().TransferImage(image.path()), link_status::kOk);
}

}  // namespace
}  // namespace zorvane::testing
