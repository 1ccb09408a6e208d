#pragma once
#include "jobs/JobProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <ostream>

// A job's progress on stderr: on a terminal one bar redrawn in place with
// the rate and the time left, otherwise one plain line per record (for logs
// and schedulers). Ctrl+C is the cancel.
class TerminalProgress : public JobProgress {
public:
    TerminalProgress(const char* command, int32_t total, std::ostream& err, bool terminal);

    bool Canceled() override;
    void Stored(int32_t number, RecordOutcome outcome) override;
    void Waiting() override;
    // Ends the bar's line; call before anything else goes to stderr.
    void Close();
    // The records stored so far, by outcome.
    const JobTally& Tally() const { return m_tally; }

    // The bar's text for `done` of `total` after `seconds`, `width` marks wide.
    static QString BarText(int32_t done, int32_t total, double seconds, int width);
    // "1:05" or "2:03:07".
    static QString Duration(double seconds);

private:
    void Draw(bool force);

    const char* m_command;
    int32_t m_total;
    int32_t m_done = 0;
    JobTally m_tally;
    std::ostream& m_err;
    bool m_terminal;
    bool m_drawn = false;
    QElapsedTimer m_started, m_sinceDrawn;
};
