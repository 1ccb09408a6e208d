/*
 * Counts stored records and reports them on a stream. Stored updates the count and tally, then
 * either redraws the bar through Draw or writes a line of its own; both take their figures from
 * BarText. Waiting redraws between records, and Close ends a drawn bar's line.
 */
#include "cli/TerminalProgress.h"

#include "cli/Interrupt.h"

#include <algorithm>
#include <cmath>

TerminalProgress::TerminalProgress(const char* command, int32_t total, std::ostream& err, bool terminal)
    : m_command(command), m_total(total), m_err(err), m_terminal(terminal) {
    m_started.start();
}

bool TerminalProgress::Canceled() {
    return Interrupt::Requested();
}

QString TerminalProgress::Duration(double seconds) {
    const long long s = std::llround(std::max(0.0, seconds));
    // For example, 3725 seconds give "1:02:05", while 65 give "1:05".
    if (s >= 3600)
        return QString("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QChar('0'))
            .arg(s % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

QString TerminalProgress::BarText(int32_t done, int32_t total, double seconds, int width) {
    // An empty job counts as complete, which also avoids dividing by zero.
    const double part = total > 0 ? double(done) / total : 1.0;
    const int filled = int(part * width);
    QString text = "[" + QString(filled, '#') + QString(width - filled, '.') + "] " +
                   QString("%1/%2 %3%").arg(done).arg(total).arg(int(part * 100));
    // With 15 of 60 done after 30 seconds and a width of 8, the text is "[##......] 15/60 25% 0.50
    // rec/s 1:30 left". Before the first record there is no rate to divide by, so this part is
    // left out.
    if (done > 0 && seconds > 0) {
        const double rate = done / seconds;
        text += QString(" %1 rec/s").arg(rate, 0, 'f', rate < 10 ? 2 : 1);
        text += " " + Duration((total - done) / rate) + " left";
    }
    return text;
}

void TerminalProgress::Draw(bool force) {
    if (!m_terminal)
        return;
    // A few redraws a second are enough for the eye and cost nothing.
    if (!force && m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < 100)
        return;
    m_sinceDrawn.start();
    // The carriage return goes back over the old bar, and the escape sequence erases what remains
    // of a longer one.
    m_err << "\r" << m_command << " "
          << BarText(m_done, m_total, m_started.elapsed() / 1000.0, 30).toStdString() << "\x1b[K"
          << std::flush;
    m_drawn = true;
}

void TerminalProgress::Stored(int32_t number, RecordOutcome outcome) {
    ++m_done;
    m_tally.Count(outcome);
    if (m_terminal) {
        // The last record forces a redraw, so the time limit can't leave the bar short of its end.
        Draw(m_done == m_total);
        return;
    }
    const char* what = outcome == RecordOutcome::Done      ? "done"
                       : outcome == RecordOutcome::Skipped ? "skipped"
                                                           : "failed";
    // At width 0 the bar is just "[] ", and mid(3) cuts off those three characters.
    m_err << m_command << ": record " << number << " " << what << " ("
          << BarText(m_done, m_total, m_started.elapsed() / 1000.0, 0).mid(3).toStdString() << ")\n";
}

void TerminalProgress::Waiting() {
    Draw(false);
}

void TerminalProgress::Close() {
    if (m_drawn)
        m_err << "\n" << std::flush;
    m_drawn = false;
}
