/*
 * Gives the recognition benchmarks a Qt application without a display, the folder of real pages, a
 * way to run peer tools, a clock and a score for recognised text. A benchmark reads the clock
 * before and after the work and subtracts. Scoring cuts both texts into words by the same rule,
 * then pairs them off without regard to order.
 */
#include "OcrBench.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <chrono>

namespace ocrbench {

// argc is taken by reference because QGuiApplication keeps that reference for as long as it lives.
std::unique_ptr<QGuiApplication> OffscreenApp(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

QString PagesFolder() {
    const QString env = qEnvironmentVariable("VANTREL_PAGES");
    if (!env.isEmpty())
        return env;
    // Beside the main checkout, or beside the folder of worktrees.
    const QDir source(VANTREL_SOURCE_DIR);
    for (const char* relative : {"../shared/pages", "../../shared/pages"})
        if (QDir(source.absoluteFilePath(relative)).exists())
            return source.absoluteFilePath(relative);
    return source.absoluteFilePath("../shared/pages");
}

QString Run(const QString& program, const QStringList& args, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted()) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    // No time limit: the default of 30 seconds could cut a long recognition short.
    p.waitForFinished(-1);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QStringList Words(const QString& text) {
    static const QRegularExpression space("\\s+");
    // "(quick)" becomes "quick" and "par-dessus" stays whole; a lone "&" becomes empty and is
    // dropped below.
    static const QRegularExpression edges("^[\\p{P}\\p{S}]+|[\\p{P}\\p{S}]+$");
    QStringList out;
    for (QString w : text.split(space, Qt::SkipEmptyParts)) {
        w.remove(edges);
        if (!w.isEmpty())
            out << w;
    }
    return out;
}

// Each output word can be matched once: for reference "the lazy the" and output "the lazy dog" the
// score is 2/3. Case counts, extra output words cost nothing, and an empty reference scores 0.
double WordAccuracy(const QString& reference, const QString& output) {
    QMap<QString, int> have;
    for (const QString& w : Words(output))
        ++have[w];
    const QStringList want = Words(reference);
    int found = 0;
    for (const QString& w : want)
        if (have.value(w) > 0) {
            --have[w];
            ++found;
        }
    return want.isEmpty() ? 0 : double(found) / want.size();
}

} // namespace ocrbench
