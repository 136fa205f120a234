// The real executables, started as the technician starts them.

#include "TestApplication.h"
#include "widgets/Artwork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zorvane {
namespace {

// Every wait in these tests uses this deadline, in milliseconds.
constexpr int kDeadlineMs = 30000;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::TestApplication();
        ASSERT_TRUE(runtimeDir.isValid());
        ASSERT_TRUE(tempDir.isValid());
        // Owner-only mode 0700 is what the XDG base directory rules require of a runtime
        // directory.
        QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The demo with its own runtime folder (where the single-instance lock lives) and no display.
    void Start(QProcess& process, bool offscreen) { Start(process, offscreen, QStringLiteral(ZORVANE_DEMO_PATH)); }

    void Start(QProcess& process, bool offscreen, const QString& program, const QStringList& arguments = {})
    {
        // Removing every display variable means the started program reaches no display server;
        // only offscreen runs get a platform set. XDG_RUNTIME_DIR and TMPDIR point into the
        // fixture's folders, so the lock and the screenshots land where the tests look.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (offscreen)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        environment.insert(QStringLiteral("TMPDIR"), tempDir.path());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // A fatal assertion here ends only this helper, not the calling test, which then goes on
        // with a process that did not start.
        ASSERT_TRUE(process.waitForStarted(kDeadlineMs));
    }

    // Whether some process holds the single-instance lock (without taking it).
    bool LockHeld() const
    {
        // If the lock file cannot be opened, no copy has created it yet, so the lock counts as
        // free.
        const int fd = open(QDir(runtimeDir.path()).filePath(QStringLiteral("ZORVANE.lock")).toLocal8Bit().constData(),
                            O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // A non-blocking exclusive flock fails with EWOULDBLOCK only when another holder exists;
        // any other failure counts as not held.
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);  // drops the lock if this probe took it
        return held;
    }

    // Whether `process` has its handlers in place for SIGTERM, SIGHUP and SIGINT (its main window runs).
    static bool CatchesTerminationSignals(const QProcess& process)
    {
        // The SigCgt line of /proc/PID/status is a hex mask of caught signals in which signal n is
        // bit n-1. For example, SIGHUP 1, SIGINT 2 and SIGTERM 15 give a wanted mask of 0x4003;
        // mid(7) skips the seven characters of "SigCgt:".
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("SigCgt:"))
                continue;
            const unsigned long long caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
            const unsigned long long wanted = (1ull << (SIGTERM - 1)) | (1ull << (SIGHUP - 1)) | (1ull << (SIGINT - 1));
            return (caught & wanted) == wanted;
        }
        // If the status file is unreadable or has no SigCgt line, the result is false and the
        // caller keeps polling.
        return false;
    }

    // SIGKILL ends even a copy stopped with SIGSTOP and skips its close sequence.
    static void Stop(QProcess& process)
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(kDeadlineMs);
    }

    QTemporaryDir runtimeDir;
    QTemporaryDir tempDir;
};

TEST_F(StartUp, ASecondCopyEndsSilentlyEvenWhileTheFirstIsBusy)
{
    QProcess first;
    Start(first, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LockHeld(); }, kDeadlineMs));
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);  // as busy as a copy can be

    QProcess second;
    Start(second, true);
    ASSERT_TRUE(second.waitForFinished(kDeadlineMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    Stop(first);
    // The kernel releases a flock when the killed holder's descriptors close, so the lock must be
    // free again.
    ASSERT_FALSE(LockHeld());
    QProcess third;  // however the first copy ended, a later one starts
    Start(third, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return LockHeld(); }, kDeadlineMs));
    EXPECT_EQ(third.state(), QProcess::Running);
    Stop(third);
}

// A second copy asked to record leaves no recording behind: it ends before the file exists.
TEST_F(StartUp, ASecondCopyThatWouldRecordEndsBeforeItsRecordingExists)
{
    QProcess first;
    Start(first, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LockHeld(); }, kDeadlineMs));

    const QString recording = QDir(tempDir.path()).filePath(QStringLiteral("second.jsonl"));
    QProcess second;
    // The window program, not the demo, is started here, because the --record option is being
    // tested.
    Start(second, true, QStringLiteral(ZORVANE_PATH), {QStringLiteral("--record"), recording});
    ASSERT_TRUE(second.waitForFinished(kDeadlineMs));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(recording));
    Stop(first);
}

TEST_F(StartUp, TheDemoWithoutADisplayWritesScreenshotsOfTheConnectedFrame)
{
    QProcess demo;
    Start(demo, false);
    ASSERT_TRUE(demo.waitForFinished(kDeadlineMs));
    const QString errors = QString::fromLocal8Bit(demo.readAllStandardError());
    EXPECT_EQ(demo.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("no display"))) << errors.toStdString();

    // Since TMPDIR points to tempDir, exactly one screenshot folder must appear there.
    const QStringList folders = QDir(tempDir.path()).entryList({QStringLiteral("zorvane-screenshots-*")}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(errors.contains(folders.front())) << "the folder is named";
    const QImage start(QDir(tempDir.path()).filePath(folders.front() + QStringLiteral("/01-home-connected.png")));
    ASSERT_EQ(start.size(), QSize(1006, 713));
    EXPECT_EQ(start.pixel(985, 110), Artwork::Bitmap(542).pixel(10, 10)) << "connection light";
    EXPECT_EQ(start.pixel(2 + 390 + 115, 127 + 110 + 20), Artwork::Bitmap(554).pixel(115, 20)) << "state picture";
}

// A logout or `kill` ends the program through its close sequence, with exit status 0.
TEST_F(StartUp, SigtermEndsTheProgramWithStatusZero)
{
    QProcess demo;
    Start(demo, true);
    // Sending SIGTERM before the handlers are in place would let the default action kill the
    // process, which would be seen as a crash exit rather than status 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CatchesTerminationSignals(demo); }, kDeadlineMs));
    ::kill(static_cast<pid_t>(demo.processId()), SIGTERM);
    ASSERT_TRUE(demo.waitForFinished(kDeadlineMs));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0);
}

}  // namespace
}  // namespace zorvane
