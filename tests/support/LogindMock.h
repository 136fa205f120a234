/*
 * Runs a private D-Bus daemon, points DBUS_SYSTEM_BUS_ADDRESS at it, then starts
 * python3-dbusmock's logind template, which inherits that variable, and polls until the name
 * org.freedesktop.login1 has an owner. Inhibitors() then reaches the mock through
 * sd_bus_open_system, which follows the same variable. The destructor ends both children and
 * clears the variable, so the mock must outlive every bus client that expects logind.
 */
#pragma once

// python3-dbusmock's logind on a private bus, standing in for the system bus for as long as it lives:
// DBUS_SYSTEM_BUS_ADDRESS points at the private bus meanwhile.

#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so each child gets the environment, including the bus address set just
// before the mock starts.
extern char** environ;

namespace zorvane::testing {

struct Inhibitor {
    std::string what;
    std::string who;
    std::string why;
    std::string mode;

    // Compares only the four strings; the uid and pid from ListInhibitors are dropped, so tests
    // match on what, who, why and mode alone.
    bool operator==(const Inhibitor&) const = default;
};

inline void PrintTo(const Inhibitor& i, std::ostream* out)
{
    *out << "{" << i.what << ", " << i.who << ", " << i.why << ", " << i.mode << "}";
}

class LogindMock {
public:
    LogindMock()
    {
        const std::string address = StartBus();
        // Without a bus address the variable is never set, no mock is spawned and ready_ stays
        // false.
        if (address.empty())
            return;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        mock_ = Spawn({"/usr/bin/python3", "-m", "dbusmock", "--template", "logind", "--system"}, -1);
        // Polls every 20 ms for up to 30 s; a slow Python start leaves ready_ false rather than
        // failing here.
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !ready_ && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            ready_ = LogindOnTheBus();
    }
    ~LogindMock()
    {
        // The mock goes first, while its bus still exists; the pid check skips a child that never
        // started.
        for (const pid_t pid : {mock_, bus_}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    // A copy would signal and reap the same children twice.
    LogindMock(const LogindMock&) = delete;
    LogindMock& operator=(const LogindMock&) = delete;

    // The bus is up and logind answers on it.
    bool ready() const { return ready_; }

    // The inhibitors logind holds now (ListInhibitors).
    std::vector<Inhibitor> Inhibitors() const
    {
        std::vector<Inhibitor> held;
        sd_bus* bus = nullptr;
        sd_bus_message* reply = nullptr;
        sd_bus_error error{};  // SD_BUS_ERROR_NULL
        // Each call runs only if the one before succeeded; any failure is reported and yields an
        // empty list.
        if (sd_bus_open_system(&bus) >= 0 &&
            sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "ListInhibitors", &error, &reply, "") >= 0 &&
            sd_bus_message_enter_container(reply, 'a', "(ssssuu)") >= 0) {
            const char *what, *who, *why, *mode;
            std::uint32_t uid, pid;
            // Reading returns 0 once the array is exhausted, ending the loop.
            while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0)
                held.push_back({what, who, why, mode});
        } else {
            ADD_FAILURE() << "ListInhibitors: " << (error.message ? error.message : "no bus");
        }
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_flush_close_unref(bus);
        return held;
    }

private:
    // A private bus of its own; its address, or nothing when it did not start.
    std::string StartBus()
    {
        int address[2];
        if (pipe2(address, O_CLOEXEC) != 0)
            return {};
        // With --print-address=1 the daemon writes its address to stdout, which Spawn redirects
        // into the pipe.
        bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, address[1]);
        // Closing the parent's write end lets read see end of file if the daemon dies before
        // printing, so the loop cannot hang.
        close(address[1]);
        std::string line;
        char c = 0;
        while (read(address[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(address[0]);
        return line;
    }

    static pid_t Spawn(std::vector<const char*> argv, int stdoutFd)
    {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&files, stdoutFd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &files, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }

    static bool LogindOnTheBus()
    {
        sd_bus* bus = nullptr;
        sd_bus_message* reply = nullptr;
        int owned = 0;
        const bool asked = sd_bus_open_system(&bus) >= 0 &&
                           sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                                              "org.freedesktop.login1") >= 0 &&
                           sd_bus_message_read(reply, "b", &owned) >= 0;
        sd_bus_message_unref(reply);
        sd_bus_flush_close_unref(bus);
        // True only when the query succeeded and the name has an owner.
        return asked && owned;
    }

    pid_t bus_ = -1;
    pid_t mock_ = -1;
    bool ready_ = false;
};

}  // namespace zorvane::testing
