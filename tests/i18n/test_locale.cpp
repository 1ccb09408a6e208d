// Which catalogue the locale picks, and what the operator then reads: the
// English source texts byte for byte under C, POSIX and English, German under
// a German locale, in the window and in vantrel-batch.
#include "app/frmMain.h"
#include "i18n/Translations.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Sets the three variables the messages' locale is read from; restores them.
class MessagesEnvironment {
public:
    // A null pointer unsets the variable, while "" sets it to an empty value; the two are
    // different cases for the code under test.
    MessagesEnvironment(const char* all, const char* messages, const char* lang) {
        const char* values[3] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            // Only a variable that was set is saved. The empty optional later tells the destructor
            // to unset it again instead of leaving it set but empty.
            if (qEnvironmentVariableIsSet(Names[i]))
                m_saved[i] = qgetenv(Names[i]);
            if (values[i])
                qputenv(Names[i], values[i]);
            else
                qunsetenv(Names[i]);
        }
    }
    ~MessagesEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i])
                qputenv(Names[i], *m_saved[i]);
            else
                qunsetenv(Names[i]);
        }
    }

private:
    // In the same order as the constructor's parameters, since names, new values and saved values
    // share one index.
    static constexpr const char* Names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<QByteArray> m_saved[3];
};

// The program's translations for the length of a test.
struct TranslationScope {
    // False when the locale brings no catalogue, as for C and English; the source texts are then
    // shown as they are.
    bool installed;
    explicit TranslationScope(const QLocale& locale)
        : installed(i18n::InstallTranslations(*QCoreApplication::instance(), locale)) {}
    // Tests declare the scope before their Window, so the window is built with the translations in
    // place and is gone before they are removed.
    ~TranslationScope() { i18n::RemoveTranslations(*QCoreApplication::instance()); }
};

// The order of the members matters: the station is built on the prompts, events and clock, and the
// main window on the station. Destruction runs in reverse, so each goes before what it was built
// on.
struct Window {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    Station station{prompts, events, clock, dir.path(), dir.filePath("registry.reg").toStdString()};
    frmMain window{station};
    // The destructor's body runs before the members are destroyed, so the flag is set by the time
    // the window goes.
    ~Window() { window.ForceClose = true; }
};

// Finds an action by its object name, which stays the same in every language, unlike its text.
QAction* Action(frmMain& w, const char* name) {
    return w.findChild<QAction*>(name);
}

struct Result {
    // Stays at -1 for a program that did not end normally, so a crash cannot pass for the exit
    // code 2 that the tests expect.
    int exit = -1;
    QString out, err;
};

// Runs vantrel-batch in a process of its own with the given language; the environment of the test
// program is not touched.
Result RunBatch(const QStringList& args, const QString& lang) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables take precedence over LANG, so one left over from the machine running the
    // tests would override the language asked for.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", lang);
    p.setProcessEnvironment(env);
    p.start(VANTREL_BATCH, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// LC_ALL wins over LC_MESSAGES, and that over LANG. A "C" in LC_MESSAGES therefore beats a German
// LANG. Encoding and modifier do not matter: "de_AT@euro" is simply German.
TEST(MessagesLocale, FollowsTheVariablesAsTheCLibraryDoes) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        QLocale::Language language;
    } cases[] = {
        {nullptr, nullptr, nullptr, QLocale::C},
        {nullptr, nullptr, "C", QLocale::C},
        {nullptr, nullptr, "POSIX", QLocale::C},
        {nullptr, nullptr, "C.UTF-8", QLocale::C},
        {nullptr, nullptr, "de_DE.UTF-8", QLocale::German},
        {nullptr, nullptr, "de_AT@euro", QLocale::German},
        {nullptr, nullptr, "en_GB.UTF-8", QLocale::English},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", QLocale::German},
        {nullptr, "C", "de_DE.UTF-8", QLocale::C},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", QLocale::English},
        {"de_CH.UTF-8", nullptr, "C", QLocale::German},
        {"", "", "de_DE.UTF-8", QLocale::German}, // empty variables count as unset
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so each case starts from the variables as they were
        // before the test.
        MessagesEnvironment env(c.all, c.messages, c.lang);
        EXPECT_EQ(i18n::MessagesLocale().language(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(EnglishTexts, StayTheSourceTextsUnderCPosixAndEnglish) {
    for (const char* name : {"C", "POSIX", "en_US", "en_GB", "en_AU"}) {
        // Hands over the C locale directly for POSIX instead of relying on how QLocale reads that
        // name.
        const QLocale locale = QString(name) == "POSIX" ? QLocale::c() : QLocale(name);
        TranslationScope scope(locale);
        EXPECT_FALSE(scope.installed) << name;
        Window w;
        frmMain& f = w.window;
        // Texts the operator knows by heart, byte for byte.
        const std::pair<QString, const char*> shown[] = {
            {f.mcFile->title(), "&File"},
            {f.mcDisplay->title(), "&Display"},
            {f.mnuTools->title(), "&Tools"},
            {f.mcHelp->title(), "&Help"},
            {Action(f, "cmLoad")->text(), "&Load Index"},
            {Action(f, "mcEMail")->text(), "&Mail Recepiant"},
            {Action(f, "mcBatchRotate_Left")->text(), "Rotate 90° &Left"},
            {Action(f, "mcBatchRotate_Flip")->text(), "Rotate 1&80°"},
            {Action(f, "mcViewFilter4")->text(), "Display only files without enhancements"},
            {Action(f, "mcFixed1")->text(), "&Side/Side"},
            {Action(f, "mcReplaceWithFixed")->text(), "Replace Images with &Enhanced Image"},
            {f.Command2->text(), "Next            [2]"},
            {f.Command6->text(), "Rotate 180    [0] "},
            {f.cmdDeleteFile->text(), "De&lete File"},
            {f.Combo1->itemText(15), "Best Fit"},
            {f.Combo1->itemText(17), "Fit to Height"},
            {f.Panel[0]->text(), "No index loaded. Please choose Load from the File menu to open one."},
            {f.Panel[2]->toolTip(), "This displays the images rotation."},
        };
        // The expected texts are UTF-8 bytes and are decoded before comparing, which matters for
        // the degree sign. Runs of spaces and the place of each '&' count as well.
        for (const auto& [text, english] : shown)
            EXPECT_EQ(text, QString::fromUtf8(english)) << name;
    }
}

// Takes some of the texts that the English test checks, so the two together show that the same
// items change with the locale alone.
TEST(GermanTexts, AGermanLocaleShowsTheGermanWindow) {
    TranslationScope scope(QLocale("de_DE"));
    ASSERT_TRUE(scope.installed);
    Window w;
    frmMain& f = w.window;
    EXPECT_EQ(f.mcFile->title(), "&Datei");
    EXPECT_EQ(Action(f, "cmLoad")->text(), "Index &laden");
    EXPECT_EQ(f.Command7->text(), "&Gehe zu...");
    EXPECT_EQ(f.Panel[0]->text(),
              "Kein Index geladen. Bitte öffnen Sie einen über „Index laden“ im Menü Datei.");
    // The zoom list shows German names and still hands the zoom command the English ones.
    EXPECT_EQ(f.Combo1->itemText(15), "Ganze Seite");
    // Code that acts on the chosen zoom must use the item's data, because the visible text changes
    // with the language.
    EXPECT_EQ(f.Combo1->itemData(15).toString(), "Best Fit");
    // Texts made of parts come out whole in German.
    EXPECT_EQ(QCoreApplication::translate("RecordDisplay", "Vantrel - %1 - %2 of %3").arg("a.idx", "2", "10"),
              "Vantrel - a.idx - 2 von 10");
}

TEST(GermanTexts, TheBatchCommandSpeaksTheLocaleLanguage) {
    // Without a command the program prints its usage to the error stream and exits with 2.
    const Result english = RunBatch({}, "C");
    EXPECT_EQ(english.exit, 2);
    EXPECT_TRUE(english.err.startsWith("Usage: vantrel-batch COMMAND [ARGUMENTS...]\n"))
        << english.err.toStdString();
    EXPECT_TRUE(english.err.contains("clean one image as the Enhance button does"))
        << english.err.toStdString();

    // An unknown command gives the same exit code, but its error line comes first and the usage
    // follows. The name typed by the user must appear unchanged inside the German quotation marks.
    const Result german = RunBatch({"nosuch"}, "de_DE.UTF-8");
    EXPECT_EQ(german.exit, 2);
    EXPECT_TRUE(german.err.startsWith("vantrel-batch: unbekannter Befehl „nosuch“\n"))
        << german.err.toStdString();
    EXPECT_TRUE(german.err.contains("Aufruf: vantrel-batch BEFEHL [ARGUMENTE...]"))
        << german.err.toStdString();
}
