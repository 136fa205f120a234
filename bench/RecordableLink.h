#pragma once

// The benchmarks' link with a recorder that can be switched in and out between runs: with it in, every
// interface opened from then on records to a new file in the temporary folder, as `--record` does.
// A switch takes effect at the next open, so a benchmark closes the channel's interface after it.

#include "platform/linux/PrivateFile.h"
#include "recording/RecordingHidBackend.h"
#include "sim/SimulatedHidBackend.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace zorvane {

class RecordableBackend final : public HidBackend {
public:
    explicit RecordableBackend(std::shared_ptr<HidBackend> inner) : inner_(std::move(inner)) {}
    ~RecordableBackend() override { Stop(); }

    // Recording from the next open on, into a new file; false when it cannot be created.
    bool Start()
    {
        Stop();
        path_ = std::filesystem::temp_directory_path() / ("zorvane-bench-" + std::to_string(getpid()) + ".jsonl");
        std::filesystem::remove(path_);
        auto file = PrivateFile::Create(path_);
        if (!std::holds_alternative<std::shared_ptr<PrivateFile>>(file))
            return false;
        auto recorder = std::make_shared<recording::Recorder>(
            [this, file = std::get<std::shared_ptr<PrivateFile>>(file)](std::string_view line) {
                ++lines_;
                return file->Append(line);
            },
            recording::RecordingHeader{"bench", "0"});
        std::lock_guard guard(lock_);
        recorded_ = std::make_shared<recording::RecordingHidBackend>(inner_, recorder);
        return true;
    }
    void Stop()
    {
        {
            std::lock_guard guard(lock_);
            recorded_.reset();
        }
        if (!path_.empty())
            std::filesystem::remove(path_);
        path_.clear();
    }
    long lines() const { return lines_.load(); }

    std::vector<std::string> ListInterfaces() override { return Current()->ListInterfaces(); }
    std::optional<HidAttributes> GetAttributes(const std::string& path) override { return Current()->GetAttributes(path); }
    OpenResult Open(const std::string& path) override { return Current()->Open(path); }

private:
    std::shared_ptr<HidBackend> Current() const
    {
        std::lock_guard guard(lock_);
        if (recorded_)
            return recorded_;
        return inner_;
    }

    const std::shared_ptr<HidBackend> inner_;
    mutable std::mutex lock_;
    std::shared_ptr<recording::RecordingHidBackend> recorded_;  // guarded by lock_
    std::filesystem::path path_;
    std::atomic<long> lines_{0};
};

// What one recorded line costs: a 64-byte report made into its line and written to the file.
inline double RecordLineSeconds()
{
    const auto path = std::filesystem::temp_directory_path() / ("zorvane-bench-line-" + std::to_string(getpid()));
    std::filesystem::remove(path);
    auto file = PrivateFile::Create(path);
    if (!std::holds_alternative<std::shared_ptr<PrivateFile>>(file))
        return 0;
    recording::Recorder recorder(
        [file = std::get<std::shared_ptr<PrivateFile>>(file)](std::string_view line) { return file->Append(line); },
        {"bench", "0"});
    recording::RecordedEvent read;
    read.kind = recording::EventKind::Read;
    read.handle = 1;
    read.bytes.assign(kReportSize, 0x5A);
    constexpr int kLines = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLines; ++i)
        recorder.Record(read);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::filesystem::remove(path);
    return took.count() / kLines;
}

}  // namespace zorvane
