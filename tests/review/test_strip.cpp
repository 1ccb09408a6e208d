/*
 * Tests the page strip and what surrounds it: the badges and labels that put a record's state into
 * words, the model behind the strip, and the maker of its thumbnails. The tests on Strip_ share
 * one path: Open writes an index and opens it in a shown window, the test then navigates, clicks
 * or changes the record in memory, and the expectations read the model, the labels, the station
 * and the index file. The badge, label text and thumbnail tests run without a window.
 */
#include "MainWindowTest.h"
#include "components/imageview/ImageView.h"
#include "review/Navigation.h"
#include "review/StartupCommands.h"
#include "review/ViewLabels.h"
#include "review/strip/PageStrip.h"
#include "review/strip/StripDelegate.h"
#include "review/strip/StripModel.h"
#include "review/strip/ThumbnailMaker.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using fixtures::Record;

namespace {
// Keeps the order of the badges, so comparing with a table row checks their sequence as well as
// their texts.
QStringList Texts(const RecordState& state) {
    QStringList texts;
    for (const auto& badge : StripDelegate::Badges(state))
        texts << badge.text;
    return texts;
}

// An offscreen main window, shown, over an index of `count` records naming
// four small G4 pages in turn.
struct Strip_ : MainWindowTest {
    QString index = dir.filePath("job.idx");

    // The base has to be set up before the window is touched. The fixed size keeps the number of
    // visible cells the same from run to run.
    void SetUp() override {
        MainWindowTest::SetUp();
        window->resize(1000, 700);
        window->show();
    }
    // Records from `first` take the leading places and plain ones fill up to `count`. Pages repeat
    // in fours: record 5 gives (5 - 1) % 4 + 1 = 1, so it names page 1 again.
    void Open(int count, const std::vector<IndexRecord>& first = {}) {
        std::vector<IndexRecord> records;
        for (int n = 1; n <= count; ++n) {
            const int page = (n - 1) % 4 + 1;
            Page(page, 320, 440, 6);
            IndexRecord r =
                n <= int(first.size()) ? first[size_t(n - 1)] : Record(QFile::encodeName(Image(page)));
            // The size is that of the page belonging to the position, so a record passed in
            // `first` has to name that same page. With the true size stored, the size refresh on
            // reading changes nothing.
            r.FileSize = int32_t(QFileInfo(Image(page)).size());
            records.push_back(r);
        }
        fixtures::WriteIndex(index, records);
        Startup::OpenIndex(*station, *window, index, 1);
        // Drops what opening recorded, so a test sees just the prompts it causes itself.
        prompts.Clear();
    }
    StripModel& Model() { return window->Strip->Model(); }
    // The whole cell must lie inside the viewport; one that is partly scrolled out counts as not
    // in view.
    bool CurrentInView() {
        const QModelIndex current = Model().index(Model().CurrentRow());
        return window->Strip->viewport()->rect().contains(window->Strip->visualRect(current));
    }
};
} // namespace

// Stored flags are -1 for true. The row with everything set fixes the order of the badges: the
// turn comes before Enhanced, although the columns list them the other way round.
TEST(StripBadges, FollowTheRecordState) {
    const struct {
        int16_t deleted, marked, enhanced, rotation;
        QStringList badges;
    } table[] = {
        {0, 0, 0, 0, {}},
        {-1, 0, 0, 0, {"Deleted"}},
        {0, -1, 0, 0, {"Marked"}},
        {0, 0, -1, 0, {"Enhanced"}},
        {0, 0, 0, 270, {QString::fromUtf8("\u21bb 270°")}},
        {-1, -1, -1, 90, {"Deleted", "Marked", QString::fromUtf8("\u21bb 90°"), "Enhanced"}},
        // A stored 1 is neither true nor false: no badge, as the view filters read it.
        {1, 1, 1, 0, {}},
    };
    for (const auto& row : table) {
        // Record takes the rotation before the three flags, unlike the columns of the table.
        IndexRecord r = Record("/x/P1.TIF", row.rotation, row.deleted, row.marked, row.enhanced);
        SCOPED_TRACE(row.badges.join(",").toStdString());
        EXPECT_EQ(Texts(RecordState::Of(r)), row.badges);
    }
    EXPECT_TRUE(StripDelegate::Badges(RecordState{}).isEmpty()); // a record that could not be read
}

TEST(ViewLabelsText, StateWordsAndViewNames) {
    EXPECT_EQ(ViewLabels::StateWords(Record("/x")), QStringList());
    // The enhanced flag is set here too but yields no word, and the turn is spelled out, where the
    // strip's badges show an arrow and an Enhanced badge.
    EXPECT_EQ(ViewLabels::StateWords(Record("/x", 180, -1, -1, -1)),
              QStringList({"Deleted", "Marked", QString::fromUtf8("Turn 180°")}));
    EXPECT_EQ(ViewLabels::ViewNames(0), (std::array<QString, 2>{}));
    for (int mode : {1, 2})
        EXPECT_EQ(ViewLabels::ViewNames(mode), (std::array<QString, 2>{"Original", "Enhanced"}));
}

TEST_F(Strip_, ShownByDefaultAndRemembered) {
    EXPECT_TRUE(window->mcPageStrip->isChecked());
    EXPECT_TRUE(window->StripDock->isVisible());
    EXPECT_EQ(window->mcPageStrip->text(), "Page Strip");
    window->mcPageStrip->trigger();
    EXPECT_FALSE(window->StripDock->isVisible());
    // The fallback of 99 keeps a setting that was not written from passing as the stored 0.
    EXPECT_EQ(station->Settings.ReadRegSetting("Settings", "Page Strip", 99).toInt(), 0);
    EXPECT_FALSE(fixtures::ReadBytes(dir.filePath("registry.reg")).contains("\"Thumbnails\""));

    // A new window reads the choice back.
    window->ForceClose = true;
    // The old window goes before the new one is built on the same station, so what the new one
    // knows can only come from the station and its settings.
    window.reset();
    window = std::make_unique<frmMain>(*station);
    window->RestorePlacement();
    EXPECT_FALSE(window->mcPageStrip->isChecked());
    // The new window is not shown, so isVisible would be false whatever the setting. isVisibleTo
    // asks whether the dock would appear along with its window.
    EXPECT_FALSE(window->StripDock->isVisibleTo(window.get()));
}

TEST_F(Strip_, ModelShowsStatesWithTheHeldRecordAsItIsInMemory) {
    Open(6, {Record(QFile::encodeName(Image(1))), Record(QFile::encodeName(Image(2)), 0, -1),
             Record(QFile::encodeName(Image(3)), 90, 0, -1)});
    ASSERT_EQ(Model().rowCount(), 6);
    EXPECT_EQ(Model().CurrentRow(), 0);
    // StateAt counts records from 1, while CurrentRow and index() count rows from 0: record 1 is
    // row 0.
    EXPECT_TRUE(Model().StateAt(2).deleted);
    EXPECT_TRUE(Model().StateAt(3).marked);
    EXPECT_EQ(Model().StateAt(3).rotation, 90);

    // A mark not yet written back shows at once, from the record in memory.
    station->CurrentRecord.MarkedForRescan = -1;
    // The field was set directly, not through a command, so the window has to be told to look
    // again.
    window->RefreshReviewAids();
    EXPECT_TRUE(Model().index(0).data(StripModel::StateRole).value<RecordState>().marked);
    EXPECT_FALSE(fixtures::ReadIndex(index)[0].MarkedForRescan);
    EXPECT_TRUE(window->Labels().StateBadge()->isVisible());
    EXPECT_EQ(window->Labels().StateBadge()->text(), "Marked");

    // Another index replaces the rows.
    Open(3);
    // The index was rewritten under the same name and the mark had not been stored, so a mark on
    // record 1 now could only be left over from the old rows.
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_FALSE(Model().StateAt(1).marked);
    EXPECT_FALSE(window->Labels().StateBadge()->isVisible());
}

TEST_F(Strip_, CurrentRecordIsHighlightedAndKeptInView) {
    Open(400);
    EXPECT_TRUE(CurrentInView());
    // Covers single steps, long jumps both ways and both ends of the index.
    for (int32_t to : {2, 3, 250, 400, 1, 137}) {
        SCOPED_TRACE(to);
        Navigation::GotoRecord(*station, to);
        EXPECT_EQ(Model().CurrentRow(), to - 1);
        EXPECT_TRUE(Model().index(to - 1).data(StripModel::CurrentRole).toBool());
        // Row 0 must not be highlighted unless record 1 is the current one; in that case row 1 is
        // checked instead.
        EXPECT_FALSE(Model().index(to == 1 ? 1 : 0).data(StripModel::CurrentRole).toBool());
        EXPECT_TRUE(CurrentInView());
    }
    // Stepping with Next keeps it in view too.
    for (int i = 0; i < 8; ++i)
        Navigation::Next(*station);
    // The loop above ended on record 137, so eight steps lead to record 145, which is row 144.
    EXPECT_EQ(Model().CurrentRow(), 137 + 8 - 1);
    EXPECT_TRUE(CurrentInView());
}

TEST_F(Strip_, ClickGoesToTheRecordAndWritesTheHeldRecordBack) {
    Open(8);
    station->CurrentRecord.RotationDegrees = 90; // a turn on screen, not stored yet
    window->Strip->scrollToTop();
    const QRect cell = window->Strip->visualRect(Model().index(2));
    // A click on a cell outside the viewport would reach no row, and the failures below would then
    // mislead.
    ASSERT_TRUE(window->Strip->viewport()->rect().intersects(cell));
    QTest::mouseClick(window->Strip->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(station->CurrentRecordNumber, 3);
    EXPECT_EQ(station->HeldRecordNumber, 3);
    // Reading record 3 stored the held record 1 first, so the turn is found in entry 0.
    EXPECT_EQ(fixtures::ReadIndex(index)[0].RotationDegrees, 90);
    EXPECT_EQ(Model().CurrentRow(), 2);
    EXPECT_TRUE(window->windowTitle().contains("3 of 8")) << window->windowTitle().toStdString();

    // While auto step runs the click asks first, as Goto does; No keeps the record.
    station->StepForwardChecked = true;
    prompts.Press(Prompts::No);
    // Emitted directly, so the question does not depend on where a cell lies after the scrolling
    // above.
    emit window->Strip->RecordChosen(5);
    EXPECT_EQ(station->CurrentRecordNumber, 3);
    ASSERT_FALSE(prompts.records.empty());
    EXPECT_EQ(prompts.records.back().text, "Do you wish to stop Auto Step?");
}

TEST_F(Strip_, ViewNamesInTheTwoViewModesAndStateBadgeOnViewZero) {
    Open(2, {Record(QFile::encodeName(Image(1)), 0, -1)});
    EXPECT_TRUE(window->Labels().StateBadge()->isVisible());
    EXPECT_EQ(window->Labels().StateBadge()->text(), "Deleted");
    EXPECT_EQ(window->Labels().StateBadge()->parentWidget(), static_cast<QWidget*>(window->ImageView1[0]));
    EXPECT_FALSE(window->Labels().Name(0)->isVisible());
    // Mode 0 comes last to show that the names disappear again when the two view modes are left.
    for (int mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        window->mcFixed[mode]->trigger();
        EXPECT_EQ(window->Labels().Name(0)->isVisibleTo(window->ImageView1[0]), mode != 0);
        if (mode != 0) {
            EXPECT_EQ(window->Labels().Name(0)->text(), "Original");
            EXPECT_EQ(window->Labels().Name(1)->text(), "Enhanced");
        }
    }
}

TEST(ThumbnailMaker, MakesGreyThumbnailsOnItsThreadWithinItsMemory) {
    QTemporaryDir dir;
    std::vector<std::string> files;
    for (int n = 1; n <= 6; ++n) {
        PageMaker::PageSpec page;
        page.width = 1200;
        page.height = 1700;
        page.textLines = 10;
        page.seed = uint32_t(n);
        files.push_back(fixtures::Native(dir.filePath(QString("P%1.TIF").arg(n))));
        PageMaker::WritePage(PageMaker::DrawPage(page), files.back(), PageMaker::Format::TiffG4, 40);
    }
    const QImage one = ThumbnailMaker::Make(files[0], 100);
    ASSERT_FALSE(one.isNull());
    // A page of 1200 by 1700 scaled to a longest side of 100 is about 71 wide. The tolerance on
    // the ratio leaves room for rounding to whole pixels.
    EXPECT_EQ(std::max(one.width(), one.height()), 100);
    EXPECT_NEAR(double(one.width()) / one.height(), 1200.0 / 1700.0, 0.02);
    EXPECT_TRUE(one.isGrayscale());
    EXPECT_TRUE(ThumbnailMaker::Make(fixtures::Native(dir.filePath("missing.tif")), 100).isNull());

    // Room for about two thumbnails: the cache never holds more than its bytes.
    const qsizetype room = qsizetype(one.sizeInBytes()) * 2 + 16;
    ThumbnailMaker maker(100, room);
    QSignalSpy ready(&maker, &ThumbnailMaker::Ready);
    // The first Find returns a null image and starts the work; Ready reports later that it is
    // done.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(maker.Find(QString::number(i), files[i]).isNull());
    EXPECT_TRUE(maker.Find("bad", fixtures::Native(dir.filePath("missing.tif"))).isNull());
    QElapsedTimer waited;
    waited.start();
    // One more signal than there are files, because the missing file is reported through Ready as
    // well. The time limit keeps a lost signal from hanging the test.
    while (ready.count() < int(files.size()) + 1 && waited.elapsed() < 20000)
        ready.wait(200);
    ASSERT_EQ(ready.count(), int(files.size()) + 1);
    EXPECT_TRUE(maker.Failed("bad"));
    EXPECT_LE(maker.KeptBytes(), room);
    EXPECT_GE(maker.Kept(), 1);
    int found = 0;
    for (size_t i = 0; i < files.size(); ++i)
        found += maker.Find(QString::number(i), files[i]).isNull() ? 0 : 1;
    EXPECT_GE(found, 1);
    // The thumbnails are of equal size and the room is two of them plus 16 bytes, so a third does
    // not fit.
    EXPECT_LE(found, 2);
    // Forgetting drops every thumbnail.
    maker.Clear();
    EXPECT_EQ(maker.Kept(), 0);
    // Clear forgets failures along with the images.
    EXPECT_FALSE(maker.Failed("bad"));
}
