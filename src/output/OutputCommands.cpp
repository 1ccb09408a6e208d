/*
 * Carries out the commands that take the current record's image to or from a device: choosing a
 * scanner, rescanning, printing, mailing and copying to drive A:. Each command first checks that
 * it has the view or the index it needs, then works inside a try block, so that a SystemError ends
 * as a message box instead of reaching the caller. The scanner choice is shared through the
 * settings: SelectScanner stores it, and View hands it to the image view before each command that
 * uses one. Printing and mailing block the main window through a scope object, while Rescan does
 * so by hand.
 */
#include "output/OutputCommands.h"

#include "components/imageview/ImageView.h"
#include "platform/Events.h"
#include "platform/FileNames.h"
#include "platform/Fs.h"
#include "platform/Mail.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <algorithm>

namespace Output {

namespace {
const QString Title = "Vantrel";

QString Describe(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

// Disables the main window and shows the wait dialog for as long as it lives.
class BlockedWindow {
public:
    explicit BlockedWindow(Station& station) : m_station(station) {
        if (QWidget* w = Window())
            w->setEnabled(false);
        if (m_station.WaitDialog)
            m_station.WaitDialog->show();
        // Lets the wait dialog paint before the caller starts work that may process no events.
        m_station.events.YieldEvents();
    }
    // Also runs when an exception leaves the scope, and before the catch block is entered. An
    // error message therefore appears with the dialog hidden and the main window usable again.
    ~BlockedWindow() {
        if (m_station.WaitDialog)
            m_station.WaitDialog->hide();
        if (QWidget* w = Window())
            w->setEnabled(true);
    }

private:
    // Looked up at each use, so both ends of the block cope with a station that has no Ui.
    QWidget* Window() { return m_station.Ui ? m_station.Ui->Window() : nullptr; }
    Station& m_station;
};

// The view, with the station's prompts and the chosen scanner.
ImageView* View(Station& station, int index) {
    // The result is null without a Ui or without that view, and callers must then give up.
    ImageView* view = station.Ui ? station.Ui->View(index) : nullptr;
    if (view) {
        view->SetPrompts(&station.prompts);
        view->SetScannerDevice(station.Settings.ReadRegSetting("Scanner", "Device", QString()).toString());
    }
    return view;
}

// One name on the volume itself: no folder part, nothing that leads out of it.
bool IsPlainFileName(const QString& name) {
    // Both separators are refused because the name is appended to a drive path written with a
    // backslash. "scan.tif" passes, "sub\scan.tif" and ".." do not.
    if (name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// True means that the caller must stop; the user has already been told why.
bool NoIndex(Station& station, const QString& title) {
    if (!station.OpenIndexPath.isEmpty())
        return false;
    station.prompts.MessageBox(
        QCoreApplication::translate("Station",
                                    "No index loaded. Please choose Load from the File menu to open one."),
        title, Prompts::OkOnly);
    return true;
}
} // namespace

void SelectScanner(Station& station) {
    ImageView* view = View(station, 0);
    if (!view)
        return;
    try {
        view->SelectScanner();
        view->EndScannerSelection();
        // Reached only if the selection raised no error, so a failed one leaves the stored device
        // as it was.
        station.Settings.WriteRegSetting("Scanner", "Device", view->ScannerDevice());
    } catch (const SystemError& e) {
        station.prompts.MessageBox(Describe(e), Title, Prompts::OkOnly);
    }
}

void Rescan(Station& station) {
    ImageView* view = View(station, 0);
    // The view is tested first, so without one the command ends silently, even when no index is
    // open.
    if (!view || NoIndex(station, Title))
        return;
    // Ui cannot be null here, since View found a view through it.
    QWidget* window = station.Ui->Window();
    try {
        view->SetScannerEnabled(1);
        // The value is read back after being set: zero means that the view could not enable a
        // scanner.
        if (view->ScannerEnabled() == 0) {
            station.prompts.MessageBox(
                QCoreApplication::translate("Output",
                                            "There are no compatible TWAIN scanners found on this computer."),
                Title, Prompts::OkOnly);
        } else {
            // The scan belongs to the record's own file, also when that file is
            // missing and the view shows the default picture.
            const std::string native = station.Native(station.CurrentRecord.ImagePathTrimmed());
            const QString image = fs::DecodeName(QByteArray::fromStdString(native));
            // Scans again until the operator answers Yes. After a No, the picture on file is put
            // back in the view before the next attempt.
            for (;;) {
                // The window stays disabled through all the rounds and the question between them;
                // it is enabled again only at the end of the function.
                window->setEnabled(false);
                station.CommandBusy = true;
                station.events.SetBusyCursor(true);
                // The target must be named before acquiring, so that the scan is tied to this
                // record's file.
                view->SetScanTarget(image);
                view->AcquireImage();
                view->SetFitMode(1);
                view->Refresh();
                // The question below waits for the operator, so the busy cursor has to go first.
                station.events.SetBusyCursor(false);
                if (station.prompts.MessageBox(QCoreApplication::translate("Output", "Is this scan okay?"),
                                               Title, Prompts::YesNo) == Prompts::Yes)
                    break;
                station.events.SetBusyCursor(true);
                // A missing file has nothing to show again: the next scan follows.
                if (fs::IsRegularFile(native))
                    view->SetFileName(image);
                else
                    view->CloseImage();
                view->Refresh();
                station.events.SetBusyCursor(false);
            }
            // Only an accepted scan gets here. An error in saving goes to the same handler as an
            // error in scanning.
            view->SaveImage();
        }
    } catch (const SystemError& e) {
        // A scan that was accepted but could not be saved must not pass for a saved one.
        station.events.SetBusyCursor(false);
        station.prompts.MessageBox(
            QCoreApplication::translate("Output", "The scan was not saved: %1").arg(Describe(e)), Title,
            Prompts::OkOnly);
    }
    // Every path past the first checks ends here, including a caught error and the case of no
    // scanner. An early return added above would leave the window disabled.
    window->setEnabled(true);
    station.CommandBusy = false;
}

void PrintView(Station& station, int index) {
    ImageView* view = View(station, index);
    if (!view)
        return;
    try {
        // The print dialog comes before the block below, because the operator has to be able to
        // use it. Cancelling it returns without the wait dialog ever being shown.
        if (!view->PrintSetup())
            return; // the operator cancelled the print dialog
        BlockedWindow blocked(station);
        view->PrintImage();
    } catch (const SystemError& e) {
        station.prompts.MessageBox(
            QCoreApplication::translate("Output", "The image could not be printed: %1").arg(Describe(e)),
            Title, Prompts::OkOnly);
    }
}

void MailImage(Station& station) {
    const QString title = QCoreApplication::translate("Output", "Vantrel - Send Mail");
    if (NoIndex(station, title))
        return;
    try {
        mail::ServerSettings settings;
        settings.server = station.Settings.ReadRegSetting("Mail", "SMTP Server", "smtp://localhost:25")
                              .toString()
                              .toStdString();
        settings.from =
            station.Settings
                .ReadRegSetting("Mail", "From Address", QString::fromStdString(mail::DefaultFromAddress()))
                .toString()
                .toStdString();
        settings.tls = station.Settings.ReadRegSetting("Mail", "TLS Mode", "none").toString().toStdString();
        settings.caFile =
            station.Settings.ReadRegSetting("Mail", "CA File", QString()).toString().toStdString();

        mail::MailSession session;
        // Signing on before the questions means that a wrong server setting is reported before the
        // operator has typed anything.
        session.SignOn(settings);
        mail::MailMessage message;
        // Ties the message to the open session, so it has to follow SignOn.
        message.SetSessionID(session.SessionID());
        message.Compose();
        // Trimmed because blanks around a pasted address are not part of it; the subject and the
        // text are kept as typed.
        message.RecipAddress =
            station.prompts.InputBox(QCoreApplication::translate("Output", "Address:"), title, QString())
                .trimmed()
                .toStdString();
        message.MsgSubject = station.prompts
                                 .InputBox(QCoreApplication::translate("Output", "Subject:"), title,
                                           QCoreApplication::translate("Output", "Your Requested Image"))
                                 .toStdString();
        message.MsgNoteText =
            station.prompts.InputBox(QCoreApplication::translate("Output", "Message:"), title, QString())
                .toStdString();
        message.AttachmentPathName = station.Native(station.CurrentRecord.ImagePathTrimmed());
        {
            // The inner braces end the block before the success message, which would otherwise
            // appear while the main window is disabled and the wait dialog still showing.
            BlockedWindow blocked(station);
            message.ResolveName();
            message.Send();
            session.SignOff();
        }
        station.prompts.MessageBox(QCoreApplication::translate("Output", "Your message has been sent."),
                                   Title, Prompts::OkOnly);
    } catch (const SystemError& e) {
        station.prompts.MessageBox(Describe(e), Title, Prompts::OkOnly);
    }
}

void CopyToFloppy(Station& station) {
    const QString title = QCoreApplication::translate("Output", "Vantrel - Send to floppy");
    if (NoIndex(station, title))
        return;
    // The checks below throw instead of showing their own messages, so every failure is reported
    // by the one handler at the end.
    try {
        const QByteArray stored = station.CurrentRecord.ImagePathTrimmed();
        const QString path = QFile::decodeName(stored);
        // Stored paths may use either separator, so the later one counts. For "C:\img\0042.tif"
        // the cut is 6 and "0042.tif" is proposed; with no separator both searches give -1 and the
        // whole name is used.
        const int cut = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
        const QString proposed = cut >= 0 ? path.mid(cut + 1) : path;
        const QString answer = station.prompts.InputBox(
            QCoreApplication::translate("Output", "File name to use:"), title, proposed);
        if (answer.isEmpty())
            throw SystemError(
                ErrorNumber::PathFileAccess,
                QCoreApplication::translate("Output", "Path/File access error: no file name was given.")
                    .toStdString());
        // The proposed name can be edited freely, so the check is made on the answer.
        if (!IsPlainFileName(answer))
            throw SystemError(
                ErrorNumber::PathFileAccess,
                QCoreApplication::translate(
                    "Output", "Path/File access error: \"%1\" is not a plain file name. Give a name without "
                              "folders.")
                    .arg(answer)
                    .toStdString());
        const std::string target = station.Paths.Native(QFile::encodeName("a:\\" + answer));
        // An empty result means that drive A: leads to no folder here, so the copy is not
        // attempted.
        if (target.empty())
            throw SystemError(
                ErrorNumber::DeviceIO,
                QCoreApplication::translate(
                    "Output",
                    "Disk not ready: no removable disk is mounted and no folder is set for drive A:.")
                    .toStdString());
        const std::string source = station.Native(stored);
        try {
            // The inner handler replaces only the text; the error keeps its number and source.
            fs::Copy(source, target);
        } catch (const SystemError& e) {
            // The copy goes through a work file beside the target; the operator knows only the two files.
            throw SystemError(e.number, fs::NumberText(e.number) + " (copy " + source + " to " + target + ")",
                              e.source);
        }
        station.prompts.MessageBox(
            QCoreApplication::translate("Output", "The image has been sent to the floppy disk."), title,
            Prompts::OkOnly);
    } catch (const SystemError& e) {
        station.prompts.MessageBox(Describe(e), Title, Prompts::OkOnly);
    }
}

} // namespace Output
