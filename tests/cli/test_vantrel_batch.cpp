// vantrel-batch as an operator runs it: its exit status, its messages, and an
// output that is the same as the station's own engine makes.
#include "cli/BatchProcess.h"
#include "components/cleanup/CleanupEngine.h"
#include "components/pagemaker/PageMaker.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SystemError.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace {
using batchprocess::Result;

Result RunBatch(const QStringList& args) {
    return batchprocess::Run(args);
}

// A file that is missing or can't be read gives a null PIX and the answer false. A false result
// therefore doesn't prove two different pictures; tests that expect false need another check that
// both files are readable. pixDestroy accepts a pointer to null, so both calls are fine after a
// failed read.
bool SamePixels(const QString& a, const QString& b) {
    PIX* pa = pixRead(QFile::encodeName(a).constData());
    PIX* pb = pixRead(QFile::encodeName(b).constData());
    l_int32 same = 0;
    if (pa && pb)
        pixEqual(pa, pb, &same);
    pixDestroy(&pa);
    pixDestroy(&pb);
    return same != 0;
}

class VantrelBatch : public ::testing::Test {
protected:
    void SetUp() override {
        // An A4 page at 150 dpi, 8.27 x 150 = 1240 by 11.69 x 150 = 1754 pixels. The skew, the
        // black border and the specks give the cleanup something to change; a clean page could
        // come out equal to the input.
        PageMaker::PageSpec spec;
        spec.dpi = 150;
        spec.width = 1240;
        spec.height = 1754;
        spec.skewDegrees = 1.5;
        spec.blackBorder = true;
        spec.textLines = 20;
        spec.specks = 40;
        input = dir.filePath("page.tif");
        PageMaker::WritePage(PageMaker::DrawPage(spec), QFile::encodeName(input).toStdString(),
                             PageMaker::Format::TiffG4, spec.dpi, true);
    }
    QString Path(const char* name) const { return dir.filePath(name); }
    // Returns the full path so that a test can create a file and name it in one step. The QFile
    // closes as it goes out of scope, so the text is on disk before another process opens it.
    QString WriteText(const char* name, const QByteArray& text) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return Path(name);
    }

    QTemporaryDir dir;
    QString input;
};
} // namespace

TEST_F(VantrelBatch, CleansAsTheStationsEngineDoesWithDefaultsOrASettingsFile) {
    // Turns off deskewing and border removal, two steps for which the page has a defect, so this
    // output has to differ from the one with defaults.
    const QString ini = WriteText("plain.ini", "[Deskew]\nEnabled=0\n[BlackBorder]\nEnabled=0\n");
    struct Case {
        const char* what;
        QStringList options;
        QString settings; // loaded into the in-process engine as well
    } cases[] = {{"defaults", {}, {}}, {"settings file", {"--settings", ini}, ini}};
    QStringList outputs;
    for (const Case& c : cases) {
        // Each case keeps its own output for the comparison after the loop, while expected.tif is
        // written anew each time.
        const QString out = Path(c.settings.isEmpty() ? "out-default.tif" : "out-settings.tif");
        const QString expected = Path("expected.tif");
        outputs << out;
        const Result r = RunBatch(QStringList{"clean"} + c.options + QStringList{input, out});
        EXPECT_EQ(r.exit, 0) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << c.what << ": " << r.err.toStdString();
        ScriptedPrompts prompts;
        // A new engine for each case, so that settings loaded in one can't leak into the next.
        CleanupEngine engine(prompts);
        if (!c.settings.isEmpty())
            engine.LoadSettings(c.settings);
        engine.ProcessFile(QFile::encodeName(input).toStdString(), QFile::encodeName(expected).toStdString());
        EXPECT_TRUE(SamePixels(out, expected)) << c.what;
        // Equality with the engine alone would also hold if both had merely copied the page.
        EXPECT_FALSE(SamePixels(out, input)) << c.what << ": the page was not cleaned";
    }
    // Both files were matched to a readable picture in the loop, so false here means different
    // pixels.
    EXPECT_FALSE(SamePixels(outputs[0], outputs[1])) << "the settings file was not used";
}

TEST_F(VantrelBatch, ReportsTheEnginesErrorAndFailsWithoutWritingAnything) {
    const QString bad = WriteText("bad.ini", "nothing here\n");
    const QString text = WriteText("text.tif", "not an image");
    // Every case has its own output name, so a file wrongly written by one can't be blamed on
    // another.
    struct Case {
        const char* what;
        QStringList args;
        const char* errorText; // from the engine
    } cases[] = {
        {"missing input", {"clean", Path("missing.tif"), Path("o1.tif")}, "file not found"},
        {"not an image", {"clean", text, Path("o2.tif")}, "cannot read image"},
        {"missing folder", {"clean", input, Path("no/such/o3.tif")}, "the folder does not exist"},
        {"bad settings file", {"clean", "--settings", bad, input, Path("o4.tif")}, "enhancement settings"},
    };
    for (const Case& c : cases) {
        const Result r = RunBatch(c.args);
        EXPECT_EQ(r.exit, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.errorText)) << c.what << ": " << r.err.toStdString();
        // The output is the last argument in each case.
        EXPECT_FALSE(QFile::exists(c.args.last())) << c.what;
    }
}

TEST_F(VantrelBatch, AnswersHelpAndRefusesAWrongCommandLine) {
    // A request for help exits with 0 and prints to standard output; a wrong command line exits
    // with 2 and explains itself on standard error. The flag onStdout picks the stream to search.
    struct Case {
        QStringList args;
        int exit;
        const char* text;
        bool onStdout;
    } cases[] = {
        {{"--help"}, 0, "clean", true},
        {{"clean", "--help"}, 0, "--settings FILE.ini", true},
        {{"help", "clean"}, 0, "--settings FILE.ini", true},
        {{}, 2, "Usage: vantrel-batch", false},
        {{"polish", "a", "b"}, 2, "unknown command 'polish'", false},
        {{"clean", input}, 2, "expected IN and OUT", false},
        {{"clean", "--fast", input, Path("o.tif")}, 2, "unknown option '--fast'", false},
        {{"clean", input, Path("o.tif"), "--settings"}, 2, "--settings needs a file", false},
    };
    for (const Case& c : cases) {
        const Result r = RunBatch(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE((c.onStdout ? r.out : r.err).contains(c.text)) << c.args.join(' ').toStdString();
    }
    // Two of the wrong command lines name o.tif with a real input, so it would exist if either had
    // gone on to clean.
    EXPECT_FALSE(QFile::exists(Path("o.tif")));
}

TEST_F(VantrelBatch, ManualPageHoldsEveryCommandsHelp) {
    const Result list = RunBatch({"--help"});
    const Result man = RunBatch({"--man"});
    ASSERT_EQ(man.exit, 0);
    int commands = 0;
    // Takes what follows the heading "Commands:" and reads the first word of each line as a
    // command's name, so a new command in the list is covered without a change here.
    for (const QString& line : list.out.section("Commands:\n", 1).split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.trimmed().section(' ', 0, 0);
        ++commands;
        SCOPED_TRACE(name.toStdString());
        // The newline after the name makes it the whole heading, not just the start of a longer
        // one.
        EXPECT_TRUE(man.out.contains(".SS " + QString(name).replace("-", "\\-") + "\n"));
        // The help's lines as roff keeps them (minus signs escaped).
        const Result help = RunBatch({name, "--help"});
        // Backslashes are replaced first, because the second step adds some: "--settings" becomes
        // "\-\-settings", and the other order would then spoil these into "\e-".
        for (const QString& text : help.out.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(man.out.contains(QString(text).replace("\\", "\\e").replace("-", "\\-")))
                << text.toStdString();
    }
    // If the heading were missing the section would be empty and the loop would check nothing; the
    // count keeps that from passing.
    EXPECT_GT(commands, 1);
}
