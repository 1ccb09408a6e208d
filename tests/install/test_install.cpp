// The install tree: `cmake --install` of the built project into a temporary
// prefix with a space in it, checked with the desktop's own validators, by
// building a small form against the installed package, and through the
// machine-wide registration it writes.
#include "DesktopExec.h"
#include "platform/Controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Result {
    int code = -1;
    QString output;
};

Result RunProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                  const QString& folder = {}, int timeoutMs = 300000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return {-1, program + ": " + p.errorString()};
    p.waitForFinished(timeoutMs);
    Result r;
    r.output = QString::fromLocal8Bit(p.readAll());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// The value of a key of a desktop entry, as written.
QString EntryValue(const QString& file, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + "="))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

// One install for the whole suite: it copies the program and runs the registration.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_prefix = s_dir->filePath("Program Files/vantrel");
        s_env = QProcessEnvironment::systemEnvironment();
        s_env.insert("VANTREL_REGISTRY", s_dir->filePath("home/registry.reg"));
        s_env.insert("VANTREL_SYSTEM_REGISTRY", s_dir->filePath("xdg/Orbisan/registry.reg"));
        s_env.remove("DESTDIR");
        s_install = RunProcess(VANTREL_CMAKE, {"--install", VANTREL_BUILD_DIR, "--prefix", s_prefix}, s_env);
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    void SetUp() override { ASSERT_EQ(s_install.code, 0) << s_install.output.toStdString(); }

    static QString Installed(const QString& relative) { return s_prefix + "/" + relative; }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_prefix;
    static QProcessEnvironment s_env;
    static Result s_install;
};
std::unique_ptr<QTemporaryDir> InstallTree::s_dir;
QString InstallTree::s_prefix;
QProcessEnvironment InstallTree::s_env;
Result InstallTree::s_install;

TEST_F(InstallTree, DesktopEntryValidatesAndStartsTheCommandOnThePath) {
    const QString entry = Installed("share/applications/com.orbisan.vantrel.desktop");
    ASSERT_TRUE(QFileInfo::exists(entry));
    const Result valid = RunProcess("desktop-file-validate", {entry}, s_env);
    EXPECT_EQ(valid.code, 0);
    EXPECT_EQ(valid.output, "") << valid.output.toStdString(); // not even a hint

    // The prefix has a space: Exec still names the one program.
    const QStringList exec = DesktopExecArguments(EntryValue(entry, "Exec"));
    ASSERT_EQ(exec.size(), 1) << EntryValue(entry, "Exec").toStdString();
    EXPECT_EQ(exec[0], Installed("bin/vantrel"));
    const QFileInfo command(Installed("bin/vantrel"));
    EXPECT_TRUE(command.isSymLink());
    EXPECT_TRUE(command.isExecutable());
    // The program looks up its files beside itself, so the command must lead to the program folder.
    EXPECT_EQ(command.canonicalFilePath(), QFileInfo(Installed("lib/vantrel/vantrel")).canonicalFilePath());
    EXPECT_EQ(QFileInfo(Installed("bin/vantrel-regsvr")).canonicalFilePath(),
              QFileInfo(Installed("lib/vantrel/vantrel-regsvr")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(Installed("lib/vantrel/about.html")).isFile());

    // Icon= names an icon of the hicolor theme in every size installed.
    ASSERT_EQ(EntryValue(entry, "Icon"), "vantrel");
    for (int size : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const QImage icon(Installed(QString("share/icons/hicolor/%1x%1/apps/vantrel.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
}

TEST_F(InstallTree, CommandLineFrontStartsTheFullProgramInstalledBesideIt) {
    QProcessEnvironment env = s_env;
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    const QString front = Installed("lib/vantrel/vantrel-batch");
    ASSERT_TRUE(QFileInfo(Installed("lib/vantrel/vantrel-batch-all")).isExecutable());
    struct Case {
        QStringList args;
        const char* text; // what only the full program (or only the front's clean) prints
    } cases[] = {
        {{"--help"}, "make-index"}, {{"list", "--help"}, "--json"}, {{"clean", "--help"}, "--settings"}};
    for (const Case& c : cases) {
        const Result r = RunProcess(front, c.args, env);
        EXPECT_EQ(r.code, 0) << c.args.join(' ').toStdString() << ": " << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(c.text)) << c.args.join(' ').toStdString();
    }
    QFile manual(Installed("share/man/man1/vantrel-batch.1"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.readAll().contains(".SS make\\-index"));
}

TEST_F(InstallTree, MetainfoValidatesAndNamesTheDesktopEntry) {
    const QString metainfo = Installed("share/metainfo/com.orbisan.vantrel.metainfo.xml");
    ASSERT_TRUE(QFileInfo::exists(metainfo));
    const Result valid = RunProcess("appstreamcli", {"validate", "--no-net", "--pedantic", metainfo}, s_env);
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
    EXPECT_FALSE(valid.output.contains("W:") || valid.output.contains("I:") || valid.output.contains("P:"))
        << valid.output.toStdString();
    QFile f(metainfo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        f.readAll().contains("<launchable type=\"desktop-id\">com.orbisan.vantrel.desktop</launchable>"));
}

TEST_F(InstallTree, RegistersTheControlForEveryUser) {
    const QString machine = s_env.value("VANTREL_SYSTEM_REGISTRY");
    ASSERT_TRUE(QFileInfo::exists(machine)) << s_install.output.toStdString();
    EXPECT_TRUE(QFileInfo(machine).permissions() & QFile::ReadOther);
    // Nothing in the installing user's own store: another user sees the same.
    EXPECT_FALSE(QFileInfo::exists(s_env.value("VANTREL_REGISTRY")));
    const std::string otherUser = s_dir->filePath("other/registry.reg").toStdString();
    const QByteArray old = qgetenv("VANTREL_SYSTEM_REGISTRY");
    qputenv("VANTREL_SYSTEM_REGISTRY", QFile::encodeName(machine));
    const controls::ClassEntry entry = controls::FindClass(otherUser, "Ravelle.HyperLink");
    qputenv("VANTREL_SYSTEM_REGISTRY", old);
    EXPECT_EQ(entry.libraryPath, QFileInfo(Installed("lib/vantrel/Ravelle.ocx")).canonicalFilePath());
}

TEST_F(InstallTree, FormFromDesignerBuildsAgainstTheInstalledPackage) {
    ASSERT_TRUE(QFileInfo(Installed("include/Ravelle/HyperLink.h")).isFile());
    ASSERT_TRUE(QFileInfo(Installed("lib/cmake/Ravelle/RavelleConfig.cmake")).isFile());
    const QString build = s_dir->filePath("form build");
    const Result configure = RunProcess(VANTREL_CMAKE,
                                        {"-S", VANTREL_FORM_DIR, "-B", build, "-G", "Ninja",
                                         "-DCMAKE_PREFIX_PATH=" + s_prefix, "-DCMAKE_BUILD_TYPE=Release"},
                                        s_env);
    ASSERT_EQ(configure.code, 0) << configure.output.toStdString();
    const Result made = RunProcess(VANTREL_CMAKE, {"--build", build}, s_env);
    ASSERT_EQ(made.code, 0) << made.output.toStdString();

    QProcessEnvironment env = s_env;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const Result shown = RunProcess(build + "/link_form", {}, env);
    ASSERT_EQ(shown.code, 0) << shown.output.toStdString();
    QMap<QString, QString> out;
    for (const QString& line : shown.output.split('\n'))
        if (line.contains('='))
            out[line.section('=', 0, 0)] = line.section('=', 1);
    EXPECT_EQ(out["caption"], "Copyright © 2024 Orbisan");
    EXPECT_EQ(out["url"], "https://example.org/about");
    // The form's Click() -> NavigateUrl() connection opened the link.
    EXPECT_EQ(out["opened"], "https://example.org/about");
    // The control hugs its caption, whatever size the form gave it.
    EXPECT_GT(out["width"].toInt(), out["captionwidth"].toInt());
    EXPECT_LT(out["width"].toInt(), out["captionwidth"].toInt() + 10);
}

// The entry for prefixes with characters that mean something to a launcher.
TEST(DesktopEntry, ExecQuotesAnyPrefix) {
    QTemporaryDir dir;
    for (const QString& prefix :
         {QString("/opt/Vantrel Station"), QString("/opt/a \"b\" `c` $d 100%"), QString("/usr")}) {
        SCOPED_TRACE(prefix.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", dir.path());
        const QString out = dir.filePath("entry.desktop");
        const Result r = RunProcess(
            VANTREL_CMAKE,
            {"-DCMAKE_INSTALL_PREFIX=" + prefix,
             "-DVANTREL_DESKTOP_IN=" VANTREL_SOURCE_DIR "/data/com.orbisan.vantrel.desktop.in",
             "-DVANTREL_DESKTOP_OUT=" + out, "-P", VANTREL_SOURCE_DIR "/data/InstallDesktopEntry.cmake"},
            env);
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        const QString installed = dir.path() + prefix + "/share/applications/entry.desktop";
        ASSERT_TRUE(QFileInfo::exists(installed));
        EXPECT_EQ(DesktopExecArguments(EntryValue(installed, "Exec")), QStringList{prefix + "/bin/vantrel"});
        const Result valid = RunProcess("desktop-file-validate", {installed}, env);
        EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
        EXPECT_EQ(valid.output, "") << valid.output.toStdString();
    }
}

} // namespace
