// The calibration page on the simulated frame: its texts for every failure, the kind buttons, the file
// round trip through its buttons and dialogs, and its painting.

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "PageControls.h"
#include "PixelProbes.h"
#include "TestApplication.h"

#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationFileFormat.h"
#include "pages/CCal9ViewDlg.h"
#include "pages/CCalViewDlg.h"
#include "pages/CCalibrationDlg.h"
#include "widgets/CMybutton.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace zorvane::testing {
namespace {

using Page = CCalibrationDlg;

// Files live under gtest's temporary directory; tests write some of them there and look for others
// that never exist.
std::filesystem::path TempPath(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }

QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class CalibrationPageTest : public SimulatedLink {
protected:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
    }

    // The page as the advanced page creates it, its dialogs answering with the chosen paths.
    void Open()
    {
        // Each Open builds a new page; in a loop, reassigning the unique_ptr destroys the previous
        // page first.
        page = std::make_unique<Page>();
        // The lambdas read savePath and openPath when a dialog is shown, not when they are set up,
        // so changing those fields before a click chooses what that click's dialog returns.
        page->SetFileDialogs({
            [this](QWidget*, const QString& proposed) {
                proposedName = proposed;
                return ToQString(savePath);
            },
            [this](QWidget*) { return ToQString(openPath); },
        });
        page->OnInitDialog();
        FinishDeviceWork();
    }

    QString Text(int id) const { return ControlOf<QLabel>(*page, id).text(); }

    CMybutton& Button(int id) const { return ControlOf<CMybutton>(*page, id); }
    void Click(int id)
    {
        ClickControl(*page, id);
        FinishDeviceWork();
    }

    // Exports the frame's record as fetched and reads it back as the chosen file.
    void ExportAndBrowse(const std::string& name)
    {
        // Using one path for both dialogs makes Browse load exactly the file that Export just
        // wrote.
        savePath = openPath = TempPath(name);
        Click(Page::kExportButton);
        Click(Page::kBrowseButton);
    }

    std::unique_ptr<Page> page;
    std::filesystem::path savePath = TempPath("export.cdat");
    // No test creates this file, so browsing it without first changing openPath fails to open.
    std::filesystem::path openPath = TempPath("missing.cdat");
    QString proposedName;
};

TEST_F(CalibrationPageTest, StartShowsTheFramesKindAndDataWithItsButtonPinned)
{
    Open();
    EXPECT_EQ(Text(Page::kDeviceIdText), QStringLiteral("192-108"));
    // Values are shown in hex: 0x96 = 150, 0x6EA = 1770 and 0x3A2 = 930, which are the corner
    // values checked in the round-trip test.
    EXPECT_EQ(Text(Page::kDeviceDataText), QStringLiteral("96-96-6EA-3A2"));
    EXPECT_EQ(Text(Page::kMessageText), QString());
    EXPECT_EQ(Text(Page::kFilePathText), QString());
    EXPECT_TRUE(Button(Page::kTwoPointButton).pinned());
    EXPECT_FALSE(Button(Page::kNinePointButton).pinned());

    // Choosing nine-point writes the kind to the frame and re-reads its data, so the data text
    // changes too.
    Click(Page::kNinePointButton);
    EXPECT_EQ(Text(Page::kDeviceDataText), QStringLiteral("3C-21-744-417"));
    EXPECT_FALSE(Button(Page::kTwoPointButton).pinned());
    EXPECT_TRUE(Button(Page::kNinePointButton).pinned());
    EXPECT_EQ(State().calibration.kind, CalibrationKind::NinePoint);

    backend->Unplug();
    Click(Page::kTwoPointButton);
    EXPECT_EQ(Text(Page::kMessageText), QStringLiteral("请连接设备"));
    EXPECT_TRUE(Button(Page::kNinePointButton).pinned()) << "a refused selection changes no mark";
    // The model keeps the kind it had before, just as the marks do.
    EXPECT_EQ(page->model().kind(), 2);

    // A kind query that fails with the frame unplugged clears both marks instead of keeping the
    // last kind that was read.
    page->QueryKind();
    FinishDeviceWork();
    EXPECT_FALSE(Button(Page::kTwoPointButton).pinned());
    EXPECT_FALSE(Button(Page::kNinePointButton).pinned()) << "a kind not read is not marked as the frame's";
}

// Each failure shows its text in the message line; the frame's failures also clear the device section.
TEST_F(CalibrationPageTest, EveryFailureShowsItsText)
{
    // One failure per row. A button of 0 means nothing is clicked, because the before step has
    // already caused the failure.
    struct Case {
        const char* name;
        std::function<void()> before;  // after the page has started on the frame
        int button;
        const char* message;
        bool clearsDevice;
    };
    const auto unplug = [this] { backend->Unplug(); };
    const Case cases[] = {
        {"fetch", unplug, Page::kFetchButton, "获取校准数据失败", true},
        {"kind query", [this] {
             backend->Unplug();
             page->QueryKind();
         }, 0, "请连接设备", true},
        {"kind selection", unplug, Page::kNinePointButton, "请连接设备", true},
        {"fetch before calibrating", unplug, Page::kCalibrateButton, "请连接设备", true},
        {"export file cannot be created",
         [this] { savePath = TempPath("no-such-folder/export.cdat"); }, Page::kExportButton,
         "导出校准数据失败", false},
        {"file cannot be opened", {}, Page::kBrowseButton, "打开校准数据文件失败", false},
        {"import without a file", {}, Page::kImportButton, "请选择校准数据文件", false},
        {"import write fails",
         [this] {
             // A file is exported and loaded first, so that the import gets as far as writing to
             // the frame, which is then unplugged.
             ExportAndBrowse("import-fails.cdat");
             backend->Unplug();
         },
         Page::kImportButton, "校准数据导入失败", false},
        {"reset", unplug, Page::kResetButton, "校准数据重置失败", false},
    };
    for (const Case& c : cases) {
        // Earlier rows unplug the frame or change the paths, so each row reconnects, resets both
        // paths and opens a new page.
        backend->Replug();
        savePath = TempPath("export.cdat");
        openPath = TempPath("missing.cdat");
        Open();
        if (c.before)
            c.before();
        // Runs the device work the before step started, such as the query in the kind-query row.
        FinishDeviceWork();
        if (c.button)
            Click(c.button);
        EXPECT_EQ(Text(Page::kMessageText), QString::fromUtf8(c.message)) << c.name;
        // Only failures on the frame clear the device ID and data; file failures leave them as
        // they were.
        EXPECT_EQ(Text(Page::kDeviceDataText).isEmpty(), c.clearsDevice) << c.name;
        EXPECT_EQ(Text(Page::kDeviceIdText).isEmpty(), c.clearsDevice) << c.name;
    }
}

// Without a fetched two-point record there is nothing to export: the frame answered the kind but
// none of its record reads.
TEST_F(CalibrationPageTest, ExportBeforeAnyFetchAsksForOne)
{
    // Once the frame receives a calibration request with this third byte, every request after it
    // fails, so Open reads the kind but gets none of the record.
    backend->WatchRequests([this](const Report& request) {
        if (request[1] == command_code::kCalibration && request[2] == 0x06)
            backend->FailAll(Fault::RefusedWrite());
    });
    Open();
    // Removing the watcher and the faults after Open ensures the export click itself meets no
    // fault.
    backend->WatchRequests({});
    backend->ClearFaults();
    ASSERT_EQ(page->model().kind(), 1);
    Click(Page::kExportButton);
    EXPECT_EQ(Text(Page::kMessageText), QStringLiteral("请先获取校准数据"));
    // An empty proposed name shows that the save dialog's lambda was never called.
    EXPECT_TRUE(proposedName.isEmpty()) << "no dialog";
}

TEST_F(CalibrationPageTest, AnExportedFileBrowsedAndImportedWritesTheFetchedValuesBack)
{
    Open();
    const TwoPointCalibration fetched = page->model().deviceRecord();
    ExportAndBrowse("round-trip.cdat");
    // The proposed file name carries the device ID that was read from the frame.
    EXPECT_EQ(proposedName, QStringLiteral("Zorvane_192-108.cdat"));
    EXPECT_EQ(Text(Page::kFilePathText), ToQString(openPath));
    EXPECT_EQ(Text(Page::kFileIdText), QStringLiteral("192-108"));
    EXPECT_EQ(Text(Page::kFileDataText), QStringLiteral("96-96-6EA-3A2"));

    // Putting different values into both the stored and current records lets the import show up as
    // a change in the frame.
    FrameState changed = State();
    changed.calibration.stored.twoPoint = {1, 2, 3, 2, 3, 4, 1, 4};
    changed.calibration.current = changed.calibration.stored;
    backend->frame().SetState(changed);
    Click(Page::kImportButton);

    EXPECT_EQ(Text(Page::kMessageText), QString());
    const auto& stored = State().calibration.stored.twoPoint;
    EXPECT_EQ(stored, (std::array<std::uint16_t, 8>{150, 150, 1770, 150, 1770, 930, 150, 930}));
    // After the import the device section reads back exactly the record fetched at the start.
    EXPECT_EQ(page->model().deviceRecord(), fetched);
}

TEST_F(CalibrationPageTest, ABadChecksumShowsItsValuesAndKeepsTheLastGoodFileImportable)
{
    Open();
    ExportAndBrowse("good.cdat");
    const TwoPointCalibration good = page->model().fileRecord();

    // A record that differs from the good one in every value and in its ID, so what is displayed
    // can be told apart from what is kept.
    TwoPointCalibration other{0x111, 0x222, 0x333, 0x444};
    other.deviceId = {u'9', u'-', u'9'};
    CalibrationFileBytes bytes = EncodeCalibrationFile(other);
    bytes[4] ^= 1;  // the checksum
    openPath = TempPath("bad-checksum.cdat");
    std::ofstream(openPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Click(Page::kBrowseButton);
    // A file that fails its check is still displayed, but fileRecord keeps the last good file.
    EXPECT_EQ(Text(Page::kMessageText), QStringLiteral("数据文件格式错误"));
    EXPECT_EQ(Text(Page::kFileDataText), QStringLiteral("111-222-333-444"));
    EXPECT_EQ(Text(Page::kFileIdText), QStringLiteral("9-9"));
    EXPECT_EQ(page->model().fileRecord(), good);

    openPath = TempPath("missing.cdat");
    Click(Page::kBrowseButton);
    // A failed open resets the file display to zeros and an empty ID; the model's record is not
    // cleared.
    EXPECT_EQ(Text(Page::kFileDataText), QStringLiteral("0-0-0-0"));
    EXPECT_EQ(Text(Page::kFileIdText), QString());

    FrameState changed = State();
    changed.calibration.current.twoPoint = {1, 2, 3, 2, 3, 4, 1, 4};
    backend->frame().SetState(changed);
    // The frame's current values are changed first, so the refreshed device text can only show the
    // good file's values if the import wrote them.
    Click(Page::kImportButton);
    EXPECT_EQ(Text(Page::kDeviceDataText), QStringLiteral("96-96-6EA-3A2"));
}

TEST_F(CalibrationPageTest, WithTheNinePointKindTheFileButtonsDoNothing)
{
    FrameState nine = State();
    nine.calibration.kind = CalibrationKind::NinePoint;
    backend->frame().SetState(nine);
    Open();
    // Requests are counted before the clicks, to show that none of the three file buttons reaches
    // the frame.
    const std::size_t requests = backend->ReceivedRequests().size();
    for (int id : {Page::kExportButton, Page::kBrowseButton, Page::kImportButton})
        Click(id);
    EXPECT_EQ(backend->ReceivedRequests().size(), requests);
    EXPECT_TRUE(proposedName.isEmpty());
    EXPECT_EQ(Text(Page::kFilePathText), QString());
    EXPECT_EQ(Text(Page::kMessageText), QString());
}

// The calibrate button opens the target screen of the frame's kind; the screen closing refreshes the
// device section with what the frame holds then.
TEST_F(CalibrationPageTest, CalibrateOpensTheScreenOfTheKindAndItsEndRefreshesThePage)
{
    Open();
    Click(Page::kCalibrateButton);
    ASSERT_TRUE(page->twoPointScreen().isVisible());
    EXPECT_FALSE(page->ninePointScreen().isVisible());
    FrameState changed = State();
    // Changed before the screen finishes, so the refresh must read the frame again: 0x10, 0x20,
    // 0x700 and 0x400 give the text below.
    changed.calibration.current.twoPoint = {0x10, 0x20, 0x700, 0x20, 0x700, 0x400, 0x10, 0x400};
    backend->frame().SetState(changed);
    page->twoPointScreen().Finish();
    FinishDeviceWork();
    EXPECT_FALSE(page->twoPointScreen().isVisible());
    EXPECT_EQ(Text(Page::kDeviceDataText), QStringLiteral("10-20-700-400"));

    // The calibrate button follows the kind that was chosen, so after choosing nine-point it opens
    // the nine-point screen instead.
    Click(Page::kNinePointButton);
    Click(Page::kCalibrateButton);
    EXPECT_TRUE(page->ninePointScreen().isVisible());
    EXPECT_FALSE(page->twoPointScreen().isVisible());
    page->ninePointScreen().Finish();
    FinishDeviceWork();
    EXPECT_FALSE(page->ninePointScreen().isVisible());
}

TEST_F(CalibrationPageTest, ThePaintingHasItsBandSeparatorsAndTitles)
{
    Open();
    const QImage picture = page->RenderPicture();
    // The band is 82 rows high. The two horizontal separators sit at rows 260 and 440, and the
    // vertical one at column 245 fills rows 330 to 420 between them.
    EXPECT_TRUE(AllOf(picture, {0, 0, Page::kPictureWidth, 82}, QColor(215, 231, 246)));
    const QColor separator(193, 213, 232);
    EXPECT_TRUE(AllOf(picture, {10, 260, 805, 1}, separator));
    EXPECT_TRUE(AllOf(picture, {10, 440, 805, 1}, separator));
    EXPECT_TRUE(AllOf(picture, {245, 330, 1, 91}, separator));
    EXPECT_TRUE(HasInk(picture, {40, 167, 130, 20}));
    EXPECT_TRUE(HasInk(picture, {40, 347, 130, 20}));
    EXPECT_TRUE(AllOf(picture, {500, 100, 100, 50}, QColor(241, 248, 252)));

    backend->Unplug();
    Click(Page::kFetchButton);
    // Resizing to the picture size before grabbing keeps the probe coordinates the same as in
    // RenderPicture.
    page->resize(Page::kPictureWidth, Page::kPictureHeight);
    const QImage shown = page->grab().toImage();
    // A failed fetch with no frame puts the message on screen; more than 40 red text pixels in its
    // line show that it was drawn in red.
    EXPECT_GT(TextPixels(shown, {39, 107, 645, 26}, QColor(240, 64, 30).rgb()), 40) << "the message in red";
}

}  // namespace
}  // namespace zorvane::testing
