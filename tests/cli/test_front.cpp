// vantrel-batch is a small front: it cleans in a process that loads no window,
// scanner or recognition library, and hands every other command line to the
// full program in its own folder.
#include "cli/BatchProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using batchprocess::Result;

Result RunProgram(const QString& program, const QStringList& args, const QString& folder = {},
                  const QString& path = {}) {
    QProcess p;
    QProcessEnvironment env = batchprocess::Environment();
    env.insert("LC_ALL", "C"); // the system's error texts in English
    if (!path.isEmpty())
        env.insert("PATH", path + ":" + env.value("PATH"));
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    return batchprocess::Finish(p);
}

QStringList NeededLibraries(const QString& program) {
    QProcess p;
    p.start(VANTREL_READELF, {"-d", program});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList needed;
    static const QRegularExpression line(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (const QString& text : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            needed << m.captured(1);
    }
    return needed;
}
} // namespace

TEST(Front, RecordsNoWindowScannerOrRecognitionLibrary) {
    const QStringList needed = NeededLibraries(VANTREL_BATCH);
    // The reading of the dynamic section works: the engine's own libraries are there.
    EXPECT_TRUE(needed.contains("libQt6Core.so.6")) << needed.join(' ').toStdString();
    EXPECT_TRUE(needed.contains("liblept.so.5")) << needed.join(' ').toStdString();
    for (const char* name : {"libQt6Widgets", "libQt6Gui", "libQt6PrintSupport", "libsane", "libtesseract",
                             "libcurl", "libgmime", "libavcodec"})
        for (const QString& library : needed)
            EXPECT_FALSE(library.startsWith(name)) << library.toStdString();
    // The full program does need them, so the check above tells the two apart.
    EXPECT_TRUE(NeededLibraries(VANTREL_BATCH_ALL).filter("libQt6Widgets").size() == 1);
}

TEST(Front, AnswersEveryOtherCommandLineAsTheFullProgram) {
    QTemporaryDir dir;
    const QString pages = dir.filePath("pages");
    ASSERT_TRUE(QDir().mkpath(pages));
    QFile page(pages + "/a.tif");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("not read by the index maker");
    page.close();
    const QString index = dir.filePath("pages.idx");
    // Through the front: the index is written by the full program.
    const Result made = RunProgram(VANTREL_BATCH, {"make-index", pages, index});
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();
    ASSERT_TRUE(QFile::exists(index));

    const QStringList cases[] = {
        {},
        {"--help"},
        {"-h"},
        {"help", "list"},
        {"--man"},
        {"list", "--help"},
        {"list", index},
        {"list", index, "--json"},
        {"list", dir.filePath("missing.idx")},
        {"sort", index, "--by", "colour"},
        {"polish", "a", "b"},
        {"Clean", "a", "b"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result front = RunProgram(VANTREL_BATCH, args);
        const Result full = RunProgram(VANTREL_BATCH_ALL, args);
        EXPECT_EQ(front.exit, full.exit);
        EXPECT_EQ(front.out.toStdString(), full.out.toStdString());
        EXPECT_EQ(front.err.toStdString(), full.err.toStdString());
        EXPECT_FALSE(front.out.isEmpty() && front.err.isEmpty()) << "neither program said anything";
    }
    // The record list came from the index, not from a usage text.
    EXPECT_TRUE(RunProgram(VANTREL_BATCH, {"list", index}).out.contains("a.tif"));
    EXPECT_TRUE(RunProgram(VANTREL_BATCH, {"--help"}).out.contains("make-index"));
}

TEST(Front, SaysSoWhenTheFullProgramCannotBeStarted) {
    QTemporaryDir dir;
    const QString front = dir.filePath("alone/vantrel-batch");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("alone")));
    ASSERT_TRUE(QFile::copy(VANTREL_BATCH, front));
    const QString full = dir.filePath("alone/" + QFileInfo(VANTREL_BATCH_ALL).fileName());
    const QString binFolder = QFileInfo(VANTREL_BATCH_ALL).absolutePath();
    const struct {
        const char* what;
        QStringList args;
        QString folder, path; // the full program sits in both; neither may be used
    } runs[] = {
        {"no arguments", {}, {}, {}},
        {"--help", {"--help"}, {}, {}},
        {"a subcommand", {"list", "x.idx"}, {}, {}},
        {"from the full program's folder, on the PATH", {"--help"}, binFolder, binFolder},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        const Result r = RunProgram(front, run.args, run.folder, run.path);
        EXPECT_EQ(r.exit, 127);
        EXPECT_EQ(r.err.toStdString(),
                  ("vantrel-batch: cannot start " + full + ": No such file or directory\n").toStdString());
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // A file in its place that cannot run.
    QFile blocked(full);
    ASSERT_TRUE(blocked.open(QIODevice::WriteOnly));
    blocked.write("#!/bin/sh\nexit 0\n");
    blocked.close();
    const Result r = RunProgram(front, {"--help"});
    EXPECT_EQ(r.exit, 126);
    EXPECT_TRUE(r.err.startsWith("vantrel-batch: cannot start " + full + ": ")) << r.err.toStdString();

    // `clean` needs no full program.
    const Result help = RunProgram(front, {"clean", "--help"});
    EXPECT_EQ(help.exit, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: vantrel-batch clean [--settings FILE.ini] IN OUT\n"));
}

TEST(Front, FindsTheFullProgramBesideItselfThroughALink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("vantrel-batch");
    ASSERT_TRUE(QFile::link(VANTREL_BATCH, link));
    const Result r = RunProgram(link, {"--help"}, dir.path());
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("make-index"));
}
