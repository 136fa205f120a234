#include "platform/linux/LogindSleepInhibitor.h"

#include "platform/linux/FileDescriptor.h"

#include <systemd/sd-bus.h>

#include <cstdint>

#include <fcntl.h>

namespace zorvane {
namespace {

constexpr const char* kWhat = "sleep:shutdown";
constexpr const char* kWho = "Zorvane";
constexpr const char* kWhy = "A firmware update of the touch frame is running";
constexpr const char* kMode = "block";
// logind answers in milliseconds; a bus that has not answered within a second has nothing to give.
constexpr std::uint64_t kCallTimeoutUsec = 1'000'000;

class LogindInhibition final : public SleepInhibition {
public:
    explicit LogindInhibition(int fd) : fd_(fd) {}

private:
    const FileDescriptor fd_;
};

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

}  // namespace

std::unique_ptr<SleepInhibition> InhibitSleepDuringFirmwareUpdate()
{
    sd_bus* opened = nullptr;
    if (sd_bus_open_system(&opened) < 0)
        return nullptr;
    const Bus bus(opened);
    sd_bus_message* made = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &made, "org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "Inhibit") < 0)
        return nullptr;
    const Message call(made);
    if (sd_bus_message_append(call.get(), "ssss", kWhat, kWho, kWhy, kMode) < 0)
        return nullptr;
    sd_bus_message* answered = nullptr;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
    const int called = sd_bus_call(bus.get(), call.get(), kCallTimeoutUsec, &error, &answered);
    sd_bus_error_free(&error);
    if (called < 0)
        return nullptr;
    const Message reply(answered);
    int fd = -1;
    if (sd_bus_message_read(reply.get(), "h", &fd) < 0)
        return nullptr;
    // The reply owns the descriptor it carries; the inhibition keeps a copy of its own.
    const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kept < 0)
        return nullptr;
    return std::make_unique<LogindInhibition>(kept);
}

}  // namespace zorvane
