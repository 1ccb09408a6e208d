#include "cli/IndexSession.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <csignal>
#include <unistd.h>

namespace {
std::atomic<bool> g_interrupted{false};
extern "C" void OnInterrupt(int) {
    g_interrupted = true;
}
} // namespace

IndexSession::IndexSession(std::ostream& err) : m_err(err), m_prompts(err) {
    m_station =
        std::make_unique<Station>(m_prompts, m_events, m_clock, QCoreApplication::applicationDirPath());
    g_interrupted = false;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

IndexSession::~IndexSession() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (m_progressShown)
        m_err << "\n";
}

bool IndexSession::Open(const QString& path) {
    m_station->OpenIndexPath = path;
    m_station->RecordCount = Station::CountRecords(path);
    if (m_station->RecordCount <= 0) {
        m_err << "cannot read any record of the index '" << path.toStdString() << "'\n";
        return false;
    }
    return true;
}

bool IndexSession::Interrupted() {
    return g_interrupted;
}

void IndexSession::Progress(int done, int total) {
    // Only a terminal gets the running count; a log would fill with it.
    if (!isatty(STDERR_FILENO))
        return;
    m_err << "\rpage " << done << " of " << total << std::flush;
    m_progressShown = true;
}
