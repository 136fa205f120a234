// zorvanectl as a script runs it: the built executable, its exit status, its output.

#include "ImageFile.h"
#include "Spawn.h"
#include "calibration/CalibrationFileFormat.h"
#include "platform/linux/FrameLock.h"
#include "sim/FirmwareImages.h"
#include "sim/SimulatedFrame.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using testing::ImageFile;

using testing::ReadWhole;

// Adds to a spawned run's results a parse of its standard output as one JSON object; if the output
// is not a JSON object, Qt gives an empty object, so field lookups come back empty or zero rather
// than failing.
struct Finished : testing::SpawnedRun {
    QJsonObject Json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

// Each test gets a private runtime folder that holds the frame locks and the kept simulated frame,
// and every run of the executable goes through Start with that folder, so state written by one run
// is seen by the next run of the same test.
class Zorvanectl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame locks live in a runtime folder of this test's own.
        folder_ = std::filesystem::path(::testing::TempDir()) / ("zorvanectl-" + std::to_string(getpid()));
        // The folder name depends only on the process id, so it is the same for every test in the
        // process; TearDown removes it and SetUp creates it again, so no test sees another test's
        // kept frame or locks.
        std::filesystem::create_directories(folder_);
        // Mode 0700 makes the folder private to the user, the mode a runtime folder is expected to
        // have.
        chmod(folder_.c_str(), 0700);
        // The last argument 1 overwrites any XDG_RUNTIME_DIR the test runner already had, so locks
        // taken in this process and the state of spawned runs go to this folder rather than the
        // user's real runtime folder.
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    // Everything a test left behind goes with the folder, including recordings, report folders and
    // firmware files written there.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The arguments are taken by value so that the executable's path can be put in front as
    // argv[0]; a test passes only the options and the command.
    Finished Start(std::vector<std::string> args) const
    {
        args.insert(args.begin(), ZORVANECTL_PATH);
        return {testing::Spawn(std::move(args), folder_)};
    }

    // Path("") gives the folder with a trailing separator, which the export and report commands
    // read as a folder to write into rather than a file name.
    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
};

// Most values are compared with what a default SimulatedFrame reports, so they follow the
// simulated frame if its identity changes.
TEST_F(Zorvanectl, InfoShowsTheHomePagesIdentificationAsJson)
{
    const Finished run = Start({"--simulated", "--json", "info"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const QJsonObject info = run.Json();
    const FrameState frame = SimulatedFrame().state();
    EXPECT_EQ(info["model"].toString().toStdString(), frame.identity.modelName);
    EXPECT_EQ(info["boardLayout"].toString(), QStringLiteral("[X:64+64+64·Y:48+48+12]"));
    EXPECT_EQ(info["xReceivers"].toInt(), frame.layout.xReceivers);
    EXPECT_EQ(info["interfacePath"].toString(), QStringLiteral("/dev/hidraw0&col03"));
    // These fields are only checked to be non-empty, not compared with a value.
    for (const char* field : {"version", "identificationCode", "maxTouchPoints", "buildTime", "vidPid"})
        EXPECT_FALSE(info[field].toString().isEmpty()) << field;
    // A successful run writes nothing to standard error, not even a warning.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// Exit status 2 is used for command-line faults, 5 for a file that cannot be read or used, and 3
// when no frame is found.
TEST_F(Zorvanectl, CommandLineFaultsAndTheFrameOfThisMachineHaveTheirExitCodes)
{
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* said;  // on standard error
    };
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"--simulated", "reboot"}, 2, "unknown command 'reboot'"},
        {{"--simulated", "settings", "--rotation", "45"}, 2, "invalid value '45'"},
        {{"--simulated", "settings", "--rotation"}, 2, "needs a value"},
        {{"--simulated", "info", "--weak"}, 2, "unknown option '--weak'"},
        {{"--simulated", "signal", "--weak", "--kind", "power"}, 2, "--weak"},
        {{"--simulated", "calibration", "import"}, 2, "FILE"},
        {{"--simulated", "firmware", "/nonexistent/image.bin"}, 5, "the firmware file cannot be opened (打开固件文件失败, status 60)"},
        // No frame is plugged into this machine.
        {{"info"}, 3, "no frame found"},
    };
    for (const Case& c : cases) {
        // The trace names a case by its last argument, or "(none)" for the run with no arguments,
        // so a failing case can be told apart in the output.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        const Finished run = Start(c.args);
        EXPECT_EQ(run.exit, c.exit);
        // Only a part of the message is searched for, so longer wording around it still passes.
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // No case here expects exit 0, so every case must leave standard output empty when it
        // fails.
        EXPECT_TRUE(run.exit == 0 || run.out.empty()) << run.out;
    }
}

TEST_F(Zorvanectl, HelpOnEveryLevelAndTheVersion)
{
    const Finished overview = Start({"--help"});
    EXPECT_EQ(overview.exit, 0);
    // The top-level help must mention every command and also the text "130" and the phrase "udev
    // rule".
    for (const char* word : {"info", "calibration", "settings", "signal", "firmware", "130", "udev rule"})
        EXPECT_NE(overview.out.find(word), std::string::npos) << word;
    for (const char* command : {"info", "calibration", "settings", "signal", "firmware"}) {
        const Finished help = Start({command, "--help"});
        EXPECT_EQ(help.exit, 0) << command;
        // Each command's own help must show the usage line with the global options before the
        // command name.
        EXPECT_NE(help.out.find(std::string("zorvanectl [--simulated] [--json] ") + command), std::string::npos);
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << command;
    }
    const Finished version = Start({"--version"});
    EXPECT_EQ(version.exit, 0);
    // rfind with position 0 checks for a prefix: the version line must begin with "zorvanectl 1.".
    EXPECT_EQ(version.out.rfind("zorvanectl 1.", 0), 0u) << version.out;
}

TEST_F(Zorvanectl, ExportedCalibrationIsTheFramesRecordInItsFileFormat)
{
    // The target is the folder with a trailing separator, so the program picks the file name
    // itself, which the next line expects.
    const Finished run = Start({"--simulated", "--json", "calibration", "export", Path("").string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    const std::filesystem::path file = Path("Zorvane_192-108.cdat");  // the page's proposed name, in the folder
    EXPECT_EQ(run.Json()["exported"].toString().toStdString(), file.string());
    const std::string bytes = ReadWhole(file);
    // The size is checked first so that a short or long file fails here with a clear message
    // instead of inside the decoder.
    ASSERT_EQ(bytes.size(), kCalibrationFileSize);
    TwoPointCalibration record;
    ASSERT_EQ(DecodeCalibrationFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, record),
              CalibrationFileResult::Success);
    const QJsonObject device = run.Json()["device"].toObject();
    // The decoded file and the JSON report of the frame must agree, showing that the file holds
    // the frame's own record.
    EXPECT_EQ(record.left, device["left"].toInt());
    EXPECT_EQ(record.bottom, device["bottom"].toInt());
    // The device id 192-108 is the one the file name above is built from.
    EXPECT_EQ(device["deviceId"].toString(), QStringLiteral("192-108"));
    // Nothing but the file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")), {}), 5);  // the file, out, err, the lock, the kept frame
}

TEST_F(Zorvanectl, ImportWritesAGoodFilesRecordAndRefusesABadChecksumBeforeTouchingTheFrame)
{
    // The device id matches the simulated frame's 192-108, so the import is accepted for this
    // frame.
    TwoPointCalibration record{.left = 0x120, .top = 0x80, .right = 0x700, .bottom = 0x3B0, .deviceId = {u'1', u'9', u'2', u'-', u'1', u'0', u'8'}};
    CalibrationFileBytes bytes = EncodeCalibrationFile(record);
    // The lambda captures bytes by reference, so each call writes the buffer as it is at that
    // moment; after the byte is changed below, the next call writes the altered record. The
    // temporary stream is closed at the end of its statement, before Start runs.
    const auto write = [&](const std::string& name) {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return Path(name).string();
    };
    const Finished good = Start({"--simulated", "--json", "calibration", "import", write("good.cdat")});
    ASSERT_EQ(good.exit, 0) << good.err;
    const QJsonObject device = good.Json()["device"].toObject();
    // The data string is the four edges in hex joined by dashes: left 0x120, top 0x80, right 0x700
    // and bottom 0x3B0 give "120-80-700-3B0".
    EXPECT_EQ(device["data"].toString(), QStringLiteral("120-80-700-3B0"));  // read back from the frame
    EXPECT_EQ(device["left"].toInt(), 0x120);

    // Flipping the lowest bit of byte 4 makes the checksum disagree with the record.
    bytes[4] ^= 1;  // the checksum field
    const Finished bad = Start({"--simulated", "calibration", "import", write("bad.cdat")});
    // The message checked next says the file was refused for its version or checksum.
    EXPECT_EQ(bad.exit, 5);
    EXPECT_NE(bad.err.find("wrong version or checksum"), std::string::npos) << bad.err;
    const Finished missing = Start({"--simulated", "calibration", "import", Path("none.cdat").string()});
    // A file that does not exist fails with the same status 5 as a bad one.
    EXPECT_EQ(missing.exit, 5);
}

// The two runs share the kept simulated frame, so the reset in the second run sees the kind that
// the first run chose.
TEST_F(Zorvanectl, CalibrationKindAndResetReportTheFramesState)
{
    const Finished nine = Start({"--simulated", "--json", "calibration", "kind", "nine-point"});
    ASSERT_EQ(nine.exit, 0) << nine.err;
    EXPECT_EQ(nine.Json()["kind"].toString(), QStringLiteral("nine-point"));
    // The reset brings back the factory's records; the kind stays the one chosen.
    const Finished reset = Start({"--simulated", "--json", "calibration", "reset"});
    ASSERT_EQ(reset.exit, 0) << reset.err;
    EXPECT_EQ(reset.Json()["kind"].toString(), QStringLiteral("nine-point"));
    // Only a non-empty data string is required after the reset; its value is not compared.
    EXPECT_FALSE(reset.Json()["data"].toString().isEmpty());
}

// Each call of the two lambdas is a new process, so the values they read come from the state kept
// in the test's folder.
TEST_F(Zorvanectl, SimulatedFrameKeepsWhatEachRunChangedUntilTheSimulationIsReset)
{
    const auto settings = [&] { return Start({"--simulated", "--json", "settings"}).Json()["settings"].toObject(); };
    const auto firmware = [&] { return Start({"--simulated", "--json", "info"}).Json()["firmwareVersion"].toString(); };
    ASSERT_EQ(Start({"--simulated", "settings", "--rotation", "90", "--touch-mode", "mouse"}).exit, 0);
    // The image is built for the simulated frame with version 0x0320, which the info command later
    // reports as the four hex digits "0320".
    const ImageFile image(ImageForFrame(SimulatedFrame().state(), 0x0320));
    ASSERT_EQ(Start({"--simulated", "firmware", image.path().string()}).exit, 0);
    EXPECT_EQ(settings()["rotation"].toString(), QStringLiteral("90"));
    EXPECT_EQ(settings()["touchMode"].toString(), QStringLiteral("mouse"));
    EXPECT_EQ(firmware(), QStringLiteral("0320"));

    const Finished reset = Start({"--simulated", "reset-simulation"});
    ASSERT_EQ(reset.exit, 0) << reset.err;
    EXPECT_EQ(settings()["rotation"].toString(), QStringLiteral("0"));
    // The reset brings back the rotation of 0 and the firmware version 0316 that a fresh simulated
    // frame starts with.
    EXPECT_EQ(firmware(), QStringLiteral("0316"));
    // Only the simulated frame has a state to reset.
    const Finished hidraw = Start({"reset-simulation"});
    // Without --simulated, reset-simulation is a command-line fault (status 2), and the message
    // names the form that works.
    EXPECT_EQ(hidraw.exit, 2);
    EXPECT_NE(hidraw.err.find("--simulated reset-simulation"), std::string::npos) << hidraw.err;
}

TEST_F(Zorvanectl, KeptFrameThatCannotBeReadIsReplacedWithAWarning)
{
    // Writes plain text that is not JSON where the kept simulated frame is stored, so the next run
    // has to read it.
    std::ofstream(Path("ZORVANE-FRAME-SIMULATED.json")) << "rotation=90";
    const Finished run = Start({"--simulated", "--json", "settings", "--rotation", "180"});
    ASSERT_EQ(run.exit, 0) << run.err;
    // The run still succeeds; the unreadable file only causes a warning that names its path.
    EXPECT_NE(run.err.find("warning: " + Path("ZORVANE-FRAME-SIMULATED.json").string() + " holds no simulated frame"),
              std::string::npos)
        << run.err;
    const Finished next = Start({"--simulated", "--json", "settings"});
    // A setting from the run after the warning is read back, and the next line checks that this
    // run gives no warning, which shows that the bad file was replaced with a readable one.
    EXPECT_EQ(next.Json()["settings"].toObject()["rotation"].toString(), QStringLiteral("180"));
    EXPECT_TRUE(next.err.empty()) << next.err;
}

TEST_F(Zorvanectl, ExportIntoAFolderThatDoesNotExistSaysSo)
{
    const std::string missing = Path("missing").string();
    // Both forms of target are tried: a folder with a trailing separator and a file inside the
    // folder.
    for (const std::string& target : {missing + "/", missing + "/frame.cdat"}) {
        SCOPED_TRACE(target);
        const Finished run = Start({"--simulated", "calibration", "export", target});
        EXPECT_EQ(run.exit, 5);
        EXPECT_NE(run.err.find("the folder " + missing), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
    }
    // A failed export must not create the folder it was asked to write into.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(Zorvanectl, SettingsChangesAreEachAcceptedAndReadBack)
{
    // Mixes the "--option=value" form with separate values, so both ways of giving a value are
    // covered.
    const Finished run = Start({"--simulated", "--json", "settings", "--rotation=180", "--reverse", "on", "--touch-mode",
                           "multi-touch"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const QJsonObject settings = run.Json()["settings"].toObject();
    EXPECT_EQ(settings["rotation"].toString(), QStringLiteral("180"));
    EXPECT_EQ(settings["reverse"].toString(), QStringLiteral("on"));
    EXPECT_EQ(settings["touchMode"].toString(), QStringLiteral("multi-touch"));
    const QJsonArray changes = run.Json()["changes"].toArray();
    // One change entry is expected for each of the three settings given.
    ASSERT_EQ(changes.size(), 3);
    for (const QJsonValue& change : changes)
        EXPECT_TRUE(change.toObject()["accepted"].toBool()) << change.toObject()["setting"].toString().toStdString();
}

TEST_F(Zorvanectl, WeakListNamesTheSimulatedFramesWeakReceiversWithBoardAndPosition)
{
    const Finished run = Start({"--simulated", "--json", "signal", "--weak"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const QJsonArray weak = run.Json()["weak"].toArray();
    const FrameState frame = SimulatedFrame().state();
    // The list holds every weak receiver of both axes, X and Y together.
    ASSERT_EQ(weak.size(), std::ssize(frame.signal.xWeakReceivers) + std::ssize(frame.signal.yWeakReceivers));
    // X receiver 38 sits on the first board of 64 (a firmware before real board sizes).
    const QJsonObject first = weak.first().toObject();
    EXPECT_EQ(first["axis"].toString(), QStringLiteral("X"));
    // Receivers are stored from 0 but reported from 1, so the stored index plus one is expected.
    EXPECT_EQ(first["receiver"].toInt(), frame.signal.xWeakReceivers.front() + 1);
    EXPECT_EQ(first["position"].toString(), QStringLiteral("S(Baord01-38)->R(Board01-38)"));
    // A receiver is weak when its value is below the limit reported in the same JSON.
    EXPECT_LT(first["value"].toInt(), run.Json()["limit"].toInt());
}

TEST_F(Zorvanectl, SignalAsCsvHasOneLinePerReceiver)
{
    const Finished run = Start({"--simulated", "signal", "--direction", "forward", "--kind", "standard", "--csv"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const FrameState frame = SimulatedFrame().state();
    // One header line plus one line for each X and Y receiver, with every line ending in a
    // newline.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + frame.layout.xReceivers + frame.layout.yReceivers);
    // A prefix check: the header, then the first row for X receiver 1.
    EXPECT_EQ(run.out.rfind("axis,receiver,value\nX,1,", 0), 0u);
}

TEST_F(Zorvanectl, FrameHeldByTheWindowProgramIsRefusedAndOnlyThatFrame)
{
    // The lock is taken in the test process under the simulated frame's lock name, standing for
    // the window program holding the frame.
    const FrameLock window(kSimulatedFrameLock, "zorvane");
    ASSERT_EQ(window.state(), FrameLock::State::Acquired);
    const Finished refused = Start({"--simulated", "--json", "info"});
    EXPECT_EQ(refused.exit, 7);
    // The message names the holder and its process id, which is this test's pid because this
    // process took the lock.
    EXPECT_NE(refused.err.find("in use by zorvane " + std::to_string(getpid())), std::string::npos) << refused.err;
    // Even a refused run prints a JSON object when --json is given, carrying its exit status.
    EXPECT_EQ(refused.Json()["exit"].toInt(), 7);
    // The frame on this machine's hidraw nodes is another frame with a lock of its own.
    EXPECT_EQ(Start({"info"}).exit, 3);
}

TEST_F(Zorvanectl, FirmwareUpdateBringsTheNewVersionAndRefusesABadImageWithThePagesReason)
{
    std::vector<std::uint8_t> image = ImageForFrame(SimulatedFrame().state(), 0x0320);
    const ImageFile good(image);
    const Finished run = Start({"--simulated", "--json", "firmware", good.path().string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.Json()["firmwareVersion"].toString(), QStringLiteral("0320"));
    // Progress goes to standard error; a "100%" line on its own shows that the update ran to the
    // end.
    EXPECT_NE(run.err.find("\n100%\n"), std::string::npos) << run.err;  // plain lines when not a terminal

    // Inverting byte 0x100 changes the payload, so its checksum no longer matches.
    image[0x100] ^= 0xFF;  // the payload no longer matches its checksum
    const ImageFile bad(image);
    const Finished refused = Start({"--simulated", "firmware", bad.path().string()});
    EXPECT_EQ(refused.exit, 5);
    EXPECT_NE(refused.err.find("the firmware file has a format error (固件文件格式错误, status 61)"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("the frame was not touched"), std::string::npos) << refused.err;
    // The refusal must come before anything about the bootloader version appears on standard
    // error.
    EXPECT_EQ(refused.err.find("bootloader version"), std::string::npos) << "refused before the bootloader";
}

TEST_F(Zorvanectl, ARecordingReplaysItsCommandAndRefusesAnotherOne)
{
    const std::string recording = Path("info.jsonl").string();
    const Finished recorded = Start({"--simulated", "--record", recording, "--json", "info"});
    ASSERT_EQ(recorded.exit, 0) << recorded.err;
    struct stat status {};
    ASSERT_EQ(stat(recording.c_str(), &status), 0);
    // The recording must be readable and writable by its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const Finished replayed = Start({"--replay", recording, "--json", "info"});
    EXPECT_EQ(replayed.exit, 0) << replayed.err;
    // The replay, with no --simulated, prints exactly what the recorded run printed.
    EXPECT_EQ(replayed.out, recorded.out);

    const Finished other = Start({"--replay", recording, "--json", "calibration", "show"});
    // A command other than the recorded one stops the replay with status 9 and a JSON object
    // carrying that status.
    EXPECT_EQ(other.exit, 9);
    EXPECT_NE(other.err.find("the replay left the recording at request"), std::string::npos) << other.err;
    EXPECT_EQ(other.Json()["exit"].toInt(), 9);

    const Finished again = Start({"--simulated", "--record", recording, "info"});
    // The recording is not replaced; opening it fails with the system's "File exists" message and
    // status 5.
    EXPECT_EQ(again.exit, 5) << "a recording never replaces a file";
    EXPECT_NE(again.err.find("File exists"), std::string::npos) << again.err;
    // The file still begins with the recording header of the first run, so the refused run did not
    // change it.
    EXPECT_EQ(ReadWhole(recording).find("{\"format\":\"zorvane-hid-recording\""), 0u);
}

TEST_F(Zorvanectl, RecordAndReplayOptionsThatMeanNothingAreRefused)
{
    // Each case combines options that cannot go together, uses an unknown option, or leaves
    // --record without a file, and each must fail with status 2.
    const std::vector<std::string> cases[] = {
        {"--replay", "x.jsonl", "--simulated", "info"},
        {"--replay", "x.jsonl", "--record", "y.jsonl", "info"},
        {"--loose", "info"},
        {"--simulated", "info", "--record"},
    };
    for (const auto& args : cases) {
        const Finished run = Start(args);
        EXPECT_EQ(run.exit, 2) << args.back();
    }
    // A recording that does not exist is a file error (status 5), not a command-line fault.
    EXPECT_EQ(Start({"--replay", Path("missing.jsonl").string(), "info"}).exit, 5);
}

// The numbers of one CSV row.
std::vector<int> Row(const std::string& line)
{
    std::vector<int> numbers;
    // Expects a one-letter axis and a comma before the numbers: "X,12,..." becomes "12,...", so
    // the receiver number is the first cell returned; a cell that is not a number makes std::stoi
    // throw.
    std::istringstream cells(line.substr(2));  // after "X,"
    for (std::string cell; std::getline(cells, cell, ',');)
        numbers.push_back(std::stoi(cell));
    return numbers;
}

TEST_F(Zorvanectl, AReportFolderHoldsTheFindingsTheSeriesTheChartsAndAPageAndItsRecordingReplaysIt)
{
    const std::filesystem::path folder = Path("report");
    const Finished run = Start({"--simulated", "--json", "report", folder.string(), "--record"});
    ASSERT_EQ(run.exit, 0) << run.err;
    // The JSON lists the nine files written into the report folder.
    EXPECT_EQ(run.Json()["files"].toArray().size(), 9);

    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(ReadWhole(folder / "report.json"))).object();
    const FrameState frame = SimulatedFrame().state();
    EXPECT_EQ(report["identity"]["model"].toString().toStdString(), frame.identity.modelName);
    EXPECT_EQ(report["identity"]["firmwareState"].toString(), QStringLiteral("normal firmware"));
    EXPECT_EQ(report["identity"]["straightThreshold"].toInt(), 40);
    EXPECT_EQ(report["settings"]["touchMode"].toString(), QStringLiteral("multi-touch"));
    EXPECT_EQ(report["calibration"]["left"].toInt(), 150);
    const QJsonArray signal = report["signal"].toArray();
    // The report holds one signal entry for each of three directions.
    ASSERT_EQ(signal.size(), 3);
    for (const QJsonValue& direction : signal) {
        const std::string name = direction["direction"].toString().toStdString();
        SCOPED_TRACE(name);
        EXPECT_EQ(direction["noise"]["x"].toArray().size(), frame.layout.xReceivers);
        EXPECT_EQ(direction["noise"]["y"].toArray().size(), frame.layout.yReceivers);
        EXPECT_FALSE(direction["weak"].toArray().isEmpty()) << "the simulated frame has weak receivers";
        for (const QJsonValue& weak : direction["weak"].toArray())
            EXPECT_LT(weak["value"].toInt(), direction["limit"].toInt());

        // Every receiver's noise is the spread of its four Value readings.
        std::istringstream csv(ReadWhole(folder / ("signal-" + name + ".csv")));
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line.rfind("axis,receiver,value 1,value 2,value 3,value 4,standard 1", 0), 0u) << line;
        int rows = 0;
        for (; std::getline(csv, line); ++rows) {
            const std::vector<int> cells = Row(line);
            // Each row must have 14 numbers: the receiver number, then the readings, with the
            // noise last.
            ASSERT_EQ(cells.size(), 14u) << line;
            // Cells 1 to 4 are the four Value readings, and the noise must be their highest minus
            // their lowest; for example, readings 100, 104, 98 and 101 give a noise of 6.
            const auto [low, high] = std::minmax_element(cells.begin() + 1, cells.begin() + 5);
            EXPECT_EQ(cells.back(), *high - *low) << line;
        }
        EXPECT_EQ(rows, frame.layout.xReceivers + frame.layout.yReceivers);

        // A PNG of the chart view's size.
        const std::string png = ReadWhole(folder / ("chart-" + name + ".png"));
        // More than 24 bytes are needed so that the width and height read below are inside the
        // file.
        ASSERT_GT(png.size(), 24u);
        // A PNG file starts with one byte and then "PNG", so bytes 1 to 3 are checked.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        const auto be32 = [&](std::size_t at) {
            return (std::uint8_t(png[at]) << 24) | (std::uint8_t(png[at + 1]) << 16) | (std::uint8_t(png[at + 2]) << 8) |
                   std::uint8_t(png[at + 3]);
        };
        // In a PNG, the IHDR chunk follows the 8-byte signature and the chunk's length and type,
        // so the width is the big-endian number at byte 16 and the height the one at byte 20: 854
        // by 584.
        EXPECT_EQ(be32(16), 854);
        EXPECT_EQ(be32(20), 584);
        // The page must show each direction's chart by its file name in the folder.
        EXPECT_NE(ReadWhole(folder / "report.html").find("<img src=\"chart-" + name + ".png\""), std::string::npos);
    }

    // The recording in the folder plays the same report, strictly.
    const Finished replayed =
        Start({"--replay", (folder / "recording.jsonl").string(), "report", Path("replayed").string()});
    ASSERT_EQ(replayed.exit, 0) << replayed.err;
    // Four of the files, one of each kind, must be byte-for-byte the same as those of the recorded
    // run.
    for (const char* file : {"report.json", "signal-forward.csv", "chart-behind.png", "report.html"})
        EXPECT_EQ(ReadWhole(Path("replayed") / file), ReadWhole(folder / file)) << file;
}

}  // namespace
}  // namespace zorvane
