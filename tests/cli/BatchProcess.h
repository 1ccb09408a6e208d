/*
 * Starts the command-line program with a controlled environment, waits for it and collects its
 * exit code and output. Run does it all in one call; Start and Finish are separate so that a test
 * can overlap several processes or signal one midway.
 */
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// vantrel-batch run as a separate process, without a display, as on a server.
namespace batchprocess {

struct Result {
    int exit = -1;
    QString out, err;
};

inline QProcessEnvironment Environment(const QString& registry = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // Without a registry path, any value inherited from the caller's environment stays.
    if (!registry.isEmpty())
        env.insert("VANTREL_REGISTRY", registry);
    return env;
}

inline void Start(QProcess& p, const QStringList& args, const QString& registry = {}) {
    p.setProcessEnvironment(Environment(registry));
    p.start(VANTREL_BATCH, args);
}

inline Result Finish(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(120000));
    // A crashed or killed process gives -1, which no expected exit code equals.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

inline Result Run(const QStringList& args, const QString& registry = {}) {
    QProcess p;
    Start(p, args, registry);
    return Finish(p);
}

} // namespace batchprocess
