/*
 * Gives a command a station on an index, with a running page count and a flag for Ctrl+C. The
 * constructor builds the station and takes over SIGINT and SIGTERM; RunOnPages then loads the
 * index, selects the pages and calls the body, which can poll Interrupted() and report through
 * Progress and Failed. The destructor hands the signals back and ends an open progress line.
 */
#include "cli/IndexSession.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <csignal>
#include <unistd.h>

namespace {
// A signal handler receives no object, so the flag is shared by the whole process. The handler
// does nothing but set it; stopping is up to the code that polls Interrupted().
std::atomic<bool> g_interrupted{false};
extern "C" void OnInterrupt(int) {
    g_interrupted = true;
}
} // namespace

IndexSession::IndexSession(std::ostream& err) : m_err(err), m_prompts(err) {
    m_station =
        std::make_unique<Station>(m_prompts, m_events, m_clock, QCoreApplication::applicationDirPath());
    // Cleared before the handlers go in, so a signal that arrives right after them is not wiped
    // out.
    g_interrupted = false;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

IndexSession::~IndexSession() {
    // This restores the system default, not a handler that was set before the session.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (m_progressShown)
        m_err << "\n";
}

int IndexSession::RunOnPages(const char* command, const QString& index, int32_t from, int32_t to,
                             const std::function<int(Station&, const std::vector<RecordPage>&)>& body) {
    try {
        m_station->OpenIndexPath = index;
        m_station->RecordCount = Station::CountRecords(index);
        if (m_station->RecordCount <= 0) {
            m_err << "vantrel-batch " << command << ": cannot read any record of the index '"
                  << index.toStdString() << "'\n";
            return CliExit::Failed;
        }
        // The range is clipped, not refused: 0 to 500 on an index of 120 records becomes 1 to 120.
        const auto pages = RecordPages(*m_station, std::max(1, from), std::min(to, m_station->RecordCount));
        return body(*m_station, pages);
    } catch (const std::exception& e) {
        m_err << "vantrel-batch " << command << ": " << e.what() << "\n";
        return CliExit::Failed;
    }
}

void IndexSession::Failed(const char* command, const RecordPage& page, const std::exception_ptr& error) {
    if (m_progressShown)
        m_err << "\n";
    try {
        // Rethrowing is the way to get at the text of a stored exception. `error` must hold one,
        // since rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        m_err << "vantrel-batch " << command << ": record " << page.record << " (" << page.path
              << "): " << e.what() << "\n";
    }
}

bool IndexSession::Interrupted() {
    return g_interrupted;
}

void IndexSession::Progress(int done, int total) {
    // Only a terminal gets the running count; a log would fill with it.
    if (!isatty(STDERR_FILENO))
        return;
    // The carriage return makes each count overwrite the last, and the flush is needed because no
    // newline ends the line. The flag below tells Failed and the destructor to start a new line
    // first.
    m_err << "\rpage " << done << " of " << total << std::flush;
    m_progressShown = true;
}
