// vantrel-batch pdf, blanks and orient run as separate processes on an index.
#include "components/OcrPages.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

using fixtures::Record;
using OcrPages::Sheet;

// The -1 default is also what Batch returns for a crashed process, so it can't be mistaken for the
// 0, 1 or 2 that the tests expect.
struct Outcome {
    int exit = -1;
    QString out, err;
};

// Each test gets its own folder, and the index, the pages, the PDF and the registry file all live
// in it. Nothing carries over from one test to the next.
class PageCommands : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString index;

    void SetUp() override { index = dir.filePath("job.idx"); }

    // Returns the path as encoded bytes because that is the form fixtures::Record is given for an
    // image path.
    QByteArray Page(const QString& name, const QImage& page) {
        const QString path = dir.filePath(name);
        PageMaker::WritePage(page, fixtures::Native(path), PageMaker::Format::TiffG4, OcrPages::Dpi);
        return QFile::encodeName(path);
    }
    // Without a display, and with Tesseract's data where `tessdata` says.
    Outcome Batch(const QStringList& args, const QString& tessdata = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("VANTREL_REGISTRY", dir.filePath("registry.reg"));
        // Null, not empty, is the test: the default argument is a null QString and leaves any
        // inherited TESSDATA_PREFIX in place, while a path passed by the caller replaces it.
        if (!tessdata.isNull())
            env.insert("TESSDATA_PREFIX", tessdata);
        p.setProcessEnvironment(env);
        p.start(VANTREL_BATCH, args);
        // EXPECT and not ASSERT, as gtest's ASSERT macros return without a value and so can't
        // stand in a function that returns an Outcome. The limit is two minutes.
        EXPECT_TRUE(p.waitForFinished(120000));
        // A crash has no meaningful exit code, so it is turned into -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // What the commands may change; LoadRecord refreshes the sizes as it reads.
    static std::vector<std::array<int16_t, 3>> Decisions(const std::vector<IndexRecord>& records) {
        std::vector<std::array<int16_t, 3>> out;
        for (const auto& r : records)
            out.push_back({r.Deleted, r.MarkedForRescan, r.RotationDegrees});
        return out;
    }
    // Returns standard output alone; what the tool writes to standard error is dropped. The exit
    // code is copied only when the caller passes a pointer.
    static QString Tool(const QString& program, const QStringList& args, int* exit = nullptr) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        if (exit)
            *exit = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(PageCommands, PdfWritesTheRangeAsOneSearchablePdf) {
    const QImage page = OcrPages::KnownWords(nullptr);
    // Four records but three pages: c.tif is flagged deleted (-1). The picture in b.tif is stored
    // turned by 90 and its record asks for 270 more, 90 + 270 = 360, so it stands upright only if
    // the command applies the record's rotation.
    fixtures::WriteIndex(index,
                         {Record(Page("a.tif", page)), Record(Page("b.tif", OcrPages::Turned(page, 90)), 270),
                          Record(Page("c.tif", page), 0, -1), Record(Page("d.tif", page))});
    const QString pdf = dir.filePath("out.pdf");
    const Outcome all = Batch({"pdf", index, pdf, "--jobs", "2", "--lang", "eng"});
    EXPECT_EQ(all.exit, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, "3 pages written to " + pdf + "\n");
    int check = -1;
    const QString report = Tool("qpdf", {"--check", pdf}, &check);
    EXPECT_EQ(check, 0) << report.toStdString();
    // The "-" sends the text to standard output. Three hits mean that the words were recognised on
    // every page written, the turned one included.
    EXPECT_EQ(Tool("pdftotext", {pdf, "-"}).count("Invoice number seventeen"), 3);

    // Covers both spellings of an option, "--from 2" and "--to=3". Records 2 to 3 hold one live
    // page, since record 3 is deleted. The PDF of three pages is still there, so a count of 1 also
    // shows that it was replaced.
    const Outcome one = Batch({"pdf", index, pdf, "--from", "2", "--to=3"});
    EXPECT_EQ(one.exit, 0) << one.err.toStdString();
    // The newline in the pattern ends the number, so 10 or 12 pages would not match.
    EXPECT_EQ(Tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")), true);
}

TEST_F(PageCommands, MistakesAndMissingDataWriteNoPdf) {
    fixtures::WriteIndex(index, {Record(Page("a.tif", OcrPages::Blank(Sheet::Text)))});
    const QString pdf = dir.filePath("out.pdf");
    // A folder with nothing in it stands for a station without language data.
    QTemporaryDir empty;
    const Outcome missing = Batch({"pdf", index, pdf}, empty.path());
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(missing.err.contains("are not installed")) << missing.err.toStdString();
    // Orientation is Leptonica's, which needs none of Tesseract's data.
    const Outcome orient = Batch({"orient", index}, empty.path());
    EXPECT_EQ(orient.exit, 0) << orient.err.toStdString();
    // One known language does not rescue the request: "eng+xyz" fails as a whole. It is exit 1, a
    // failed run, and not 2, a wrong command line.
    const Outcome noLang = Batch({"pdf", index, pdf, "--lang", "eng+xyz"});
    EXPECT_EQ(noLang.exit, 1);

    // Wrong command lines, each ending with 2: no output name, zero jobs, a range that runs
    // backwards (3 to 2), an option without its value, and three options given to a command that
    // doesn't take them.
    const QStringList usage[] = {{"pdf", index},
                                 {"pdf", index, pdf, "--jobs", "0"},
                                 {"pdf", index, pdf, "--from", "3", "--to", "2"},
                                 {"pdf", index, pdf, "--lang"},
                                 {"blanks", index, "--apply"},
                                 {"orient", index, "--mark"},
                                 {"blanks", index, "--lang", "eng"}};
    for (const QStringList& args : usage)
        EXPECT_EQ(Batch(args).exit, 2) << args.join(' ').toStdString();
    // Checked once at the end, so it covers all the runs above; they share this output name.
    EXPECT_FALSE(QFile::exists(pdf));
    // The wildcard also finds leftovers whose names begin with out.pdf, such as a partly written
    // work file.
    EXPECT_EQ(QDir(dir.path()).entryList({"out.pdf*"}), QStringList());
}

TEST_F(PageCommands, BlanksListsEveryPageAndMarksTheBlankOnesOnlyWhenAsked) {
    // The last page is white too but deleted, so it would raise the blank count to 3 if deleted
    // records were examined.
    const std::vector<IndexRecord> records = {Record(Page("text.tif", OcrPages::Blank(Sheet::Text))),
                                              Record(Page("white.tif", OcrPages::Blank(Sheet::White))),
                                              Record(Page("border.tif", OcrPages::Blank(Sheet::Border))),
                                              Record(Page("gone.tif", OcrPages::Blank(Sheet::White)), 0, -1)};
    fixtures::WriteIndex(index, records);
    const Outcome look = Batch({"blanks", index});
    EXPECT_EQ(look.exit, 0) << look.err.toStdString();
    const QStringList lines = look.out.split('\n', Qt::SkipEmptyParts);
    // Three live pages and one summary line. ASSERT, because the code below indexes up to
    // lines[3].
    ASSERT_EQ(lines.size(), 4) << look.out.toStdString();
    const char* verdicts[] = {"content", "blank", "blank"};
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = lines[i].split('\t');
        ASSERT_EQ(cells.size(), 5);
        // The first cell is the record number, counted from 1, while i counts from 0.
        EXPECT_EQ(cells[0], QString::number(i + 1));
        EXPECT_EQ(cells[1], verdicts[i]);
    }
    EXPECT_EQ(lines[3], "# 2 of 3 pages blank");
    // Without --mark the run only reports, so the decisions read back must equal those written.
    EXPECT_EQ(Decisions(fixtures::ReadIndex(index)), Decisions(records));

    const Outcome mark = Batch({"blanks", index, "--mark"});
    EXPECT_EQ(mark.exit, 0);
    const auto after = fixtures::ReadIndex(index);
    // Flags are -1 for set. The white and the bordered page get marked; the text page stays 0, and
    // so does the deleted page although it is white.
    const int16_t marked[] = {0, -1, -1, 0};
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].MarkedForRescan, marked[i]) << i;
        EXPECT_EQ(after[i].Deleted, records[i].Deleted) << i;
    }
}

TEST_F(PageCommands, OrientSetsTheSureTurnsOnlyWithApply) {
    const QImage page = OcrPages::BodyText(31);
    // The first page is stored turned by 270, so 90 more makes the full 360; its record starts
    // with a rotation of 0. The upright page checks that a page needing no turn is left alone.
    const std::vector<IndexRecord> records = {Record(Page("left.tif", OcrPages::Turned(page, 270))),
                                              Record(Page("upright.tif", page))};
    fixtures::WriteIndex(index, records);
    const Outcome look = Batch({"orient", index, "--jobs", "1"});
    EXPECT_EQ(look.exit, 0) << look.err.toStdString();
    // Record 1, then the turn it needs, parted by tabs. The closing tab keeps a longer number from
    // matching.
    EXPECT_TRUE(look.out.startsWith("1\t90\t")) << look.out.toStdString();
    // The turn was found and printed, yet without --apply it must not reach the index.
    EXPECT_EQ(Decisions(fixtures::ReadIndex(index)), Decisions(records));
    EXPECT_EQ(Batch({"orient", index, "--apply"}).exit, 0);
    const auto after = fixtures::ReadIndex(index);
    EXPECT_EQ(after[0].RotationDegrees, 90);
    EXPECT_EQ(after[1].RotationDegrees, 0);
}

} // namespace
