// The simulated frame of zorvanectl kept between runs: the state's text and the file it lives in.
#include "sim/KeptSimulation.h"
#include "sim/KeptState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zorvane {
namespace {

// A frame a walk-through has changed in every kept respect.
FrameState Changed()
{
    FrameState state;
    state.running = Personality::Bootloader;
    // 0x0320 is 800 in decimal, which is why the refused cases below search for
    // "\"firmwareVersion\":800".
    state.identity.firmwareVersion = 0x0320;
    state.usb.versionNumber = 0x0320;
    state.calibration.kind = CalibrationKind::NinePoint;
    state.calibration.stored.twoPoint[0] = 123;
    state.calibration.current.twoPoint[0] = 124;
    // 65535 is the largest 16-bit value, so replacing it with 65536 below must be refused.
    state.calibration.current.ninePoint[17] = 65535;
    state.settings.rotation = 3;
    state.settings.reversed = 1;
    state.settings.touchMode = touch_mode::kMouse;
    return state;
}

// Compares only the kept fields. The model name is left out because it is not kept; the tests
// check it on its own.
void ExpectSameKept(const FrameState& got, const FrameState& want)
{
    EXPECT_EQ(got.running, want.running);
    EXPECT_EQ(got.identity.firmwareVersion, want.identity.firmwareVersion);
    EXPECT_EQ(got.usb.versionNumber, want.usb.versionNumber);
    EXPECT_EQ(got.calibration.kind, want.calibration.kind);
    EXPECT_EQ(got.calibration.stored, want.calibration.stored);
    EXPECT_EQ(got.calibration.current, want.calibration.current);
    EXPECT_EQ(got.settings.rotation, want.settings.rotation);
    EXPECT_EQ(got.settings.reversed, want.settings.reversed);
    EXPECT_EQ(got.settings.touchMode, want.settings.touchMode);
}

TEST(KeptState, TextBringsBackEveryKeptFieldAndNothingElse)
{
    FrameState source = Changed();
    // The model name is changed only in the source. The restored state must still have the default
    // name.
    source.identity.modelName = "another model";  // not kept: the factory's stays
    FrameState restored;
    ASSERT_TRUE(ApplyKeptStateText(KeptStateText(source), restored));
    ExpectSameKept(restored, source);
    EXPECT_EQ(restored.identity.modelName, FrameState().identity.modelName);
}

TEST(KeptState, AnythingButAWholeValidStateIsRefusedAndChangesNothing)
{
    const std::string good = KeptStateText(Changed());
    // EXPECT_NE fails the test if a pattern is missing from the text, so a change to the text's
    // layout cannot quietly turn a case back into the good text.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Each case breaks the text in one way: empty, not an object, cut in half, a wrong format, an
    // unknown name, a value out of range, a wrong type, a fraction, a short array, or a misspelled
    // key.
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        good.substr(0, good.size() / 2),
        replaced("\"format\":1", "\"format\":2"),
        replaced("\"running\":\"bootloader\"", "\"running\":\"recovery\""),
        replaced("\"rotation\":3", "\"rotation\":4"),
        replaced("\"reversed\":1", "\"reversed\":-1"),
        replaced("\"touchMode\":1", "\"touchMode\":0"),
        replaced("\"kind\":2", "\"kind\":3"),
        replaced("\"firmwareVersion\":800", "\"firmwareVersion\":65536"),
        replaced("\"firmwareVersion\":800", "\"firmwareVersion\":\"800\""),
        replaced("65535", "65536"),
        replaced("[124,", "[124.5,"),
        replaced("[124,", "["),  // one value short
        replaced("\"settings\":", "\"settingz\":"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // The state starts at the defaults with a marked model name. A refused text must leave
        // both the kept fields and that name exactly as they were.
        FrameState state;
        state.identity.modelName = "untouched";
        EXPECT_FALSE(ApplyKeptStateText(text, state));
        ExpectSameKept(state, FrameState());
        EXPECT_EQ(state.identity.modelName, "untouched");
    }
}

class KeptSimulationFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("kept-simulation-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path File() const { return folder_ / "frame.json"; }
    std::size_t Entries() const
    {
        // Counts everything in the folder, so a temporary file left beside the kept file would
        // show up.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }

    std::filesystem::path folder_;
};

TEST_F(KeptSimulationFile, NextRunGetsTheFrameAsThisRunLeftItUntilForgotten)
{
    KeptSimulation first(File());
    // No frame has been made yet, so Keep writes no file and still reports success.
    EXPECT_TRUE(first.Keep());  // no frame made: nothing to keep
    EXPECT_EQ(Entries(), 0u);
    first.Frame()->SetState(Changed());
    ASSERT_TRUE(first.Keep());
    EXPECT_EQ(Entries(), 1u);  // the file alone, no temporary left behind
    struct stat file {};
    ASSERT_EQ(stat(File().c_str(), &file), 0);
    // Only the owner may read or write the kept file.
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    KeptSimulation second(File());
    ExpectSameKept(second.Frame()->state(), Changed());
    EXPECT_EQ(second.Frame()->running(), Personality::Bootloader);
    EXPECT_TRUE(second.warning().empty());

    ASSERT_TRUE(second.Forget());
    // Forgetting when no file is left still succeeds.
    EXPECT_TRUE(second.Forget());  // nothing left to forget is no failure
    KeptSimulation third(File());
    // With the file gone, the next run starts from a default frame.
    ExpectSameKept(third.Frame()->state(), FrameState());
}

TEST_F(KeptSimulationFile, FileThatHoldsNoStateGivesANewFrameAndSaysSo)
{
    // Half a JSON object: the file exists but holds no state.
    std::ofstream(File()) << "{\"format\":1,";
    KeptSimulation kept(File());
    ExpectSameKept(kept.Frame()->state(), FrameState());
    EXPECT_NE(kept.warning().find(File().string()), std::string::npos) << kept.warning();
    // Keeping overwrites the bad file, so the next run gets a warning-free frame.
    ASSERT_TRUE(kept.Keep());  // and the next run finds a good one
    KeptSimulation next(File());
    next.Frame();
    EXPECT_TRUE(next.warning().empty());
}

TEST_F(KeptSimulationFile, KeepIntoAFolderThatIsGoneFails)
{
    // The frame is made so that Keep has something to write. Its parent folder does not exist, so
    // the write fails.
    KeptSimulation kept(folder_ / "gone" / "frame.json");
    kept.Frame();
    EXPECT_FALSE(kept.Keep());
}

}  // namespace
}  // namespace zorvane
