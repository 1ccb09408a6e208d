/*
 * Wraps the delivery of events: an exception that leaves a handler is caught in notify and
 * reported, after which the main window and the cursor are made usable again.
 */
#include "app/VantrelApplication.h"

#include "app/frmMain.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QWidget>
#include <cstdio>

bool VantrelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const SystemError* se = dynamic_cast<const SystemError*>(&e);
        const double number = se ? se->number : 0;
        const QString source = se ? QString::fromStdString(se->source) : QString("Vantrel");
        // An error raised while another is still being reported goes to stderr, so the boxes
        // cannot nest.
        if (m_prompts && !m_reporting) {
            m_reporting = true;
            modDebugLog::ShowSystemError(*m_prompts, number, QString::fromLocal8Bit(e.what()), source);
            m_reporting = false;
        } else {
            std::fprintf(stderr, "vantrel: %s\n", e.what());
        }
        // Whatever the command had disabled must not stay locked, unless a
        // job still runs: it owns the window until it ends.
        for (QWidget* w : topLevelWidgets())
            if (auto* main = qobject_cast<frmMain*>(w))
                main->setEnabled(main->station().JobsRunning == 0);
        // Override cursors stack, so a single restore could leave a busy cursor behind.
        while (overrideCursor())
            restoreOverrideCursor();
        return false;
    }
}
