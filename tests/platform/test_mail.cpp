#include "platform/Mail.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// The SMTP server that scripts/test started, or one of our own when the
// binary runs by itself.
struct SmtpServer {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    QString maildir;

    SmtpServer() {
        if (qEnvironmentVariableIsSet("VANTREL_SMTP_PORT")) {
            port = qEnvironmentVariableIntValue("VANTREL_SMTP_PORT");
            maildir = qEnvironmentVariable("VANTREL_SMTP_MAILDIR");
            return;
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        maildir = dir.filePath("maildir");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", QString(VANTREL_SOURCE_DIR) + "/tests/services");
        process.setProcessEnvironment(env);
        process.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(port), "-c",
                                           "vantrel_smtp.Handler", maildir});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (s.waitForConnected(200))
                return;
            QThread::msleep(100);
        }
    }
    ~SmtpServer() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(3000);
        }
    }
    // The messages received whose text contains `marker`.
    QList<QByteArray> Received(const QByteArray& marker) {
        QList<QByteArray> out;
        QDir d(maildir + "/new");
        for (const QString& f : d.entryList(QDir::Files)) {
            QFile file(d.filePath(f));
            file.open(QIODevice::ReadOnly);
            QByteArray m = file.readAll();
            if (m.contains(marker))
                out << m;
        }
        return out;
    }
};

SmtpServer& Server() {
    static SmtpServer s;
    return s;
}

mail::ServerSettings Settings(int port) {
    mail::ServerSettings s;
    s.server = "smtp://127.0.0.1:" + std::to_string(port);
    s.from = "station@example.org";
    s.timeoutSeconds = 20;
    return s;
}

void SendOne(mail::MailSession& session, const std::string& to, const std::string& subject,
             const std::string& text, const std::string& attachment) {
    mail::MailMessage m;
    m.SetSessionID(session.SessionID());
    m.Compose();
    m.RecipAddress = to;
    m.MsgSubject = subject;
    m.MsgNoteText = text;
    m.AttachmentPathName = attachment;
    m.ResolveName();
    m.Send();
}
} // namespace

TEST(Mail, TheServerReceivesTextAndAttachment) {
    QTemporaryDir dir;
    const QString image = dir.filePath("PAGE 1.TIF");
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 37));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    mail::MailSession session;
    session.SignOn(Settings(Server().port));
    const QByteArray marker = "marker-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    SendOne(session, "operator@example.com", "Your Requested Image", std::string("See attached. ") + marker.constData(),
            image.toStdString());
    session.SignOff();

    const QList<QByteArray> got = Server().Received(marker);
    ASSERT_EQ(got.size(), 1);
    QByteArray m = got[0];
    m.replace("\r\n", "\n"); // the Maildir keeps plain line ends
    EXPECT_TRUE(m.contains("To: <operator@example.com>"));
    EXPECT_TRUE(m.contains("Subject: Your Requested Image"));
    EXPECT_TRUE(m.contains("Date: "));
    EXPECT_TRUE(m.contains("Message-ID: <"));
    EXPECT_TRUE(m.contains("Content-Type: image/tiff"));
    EXPECT_TRUE(m.contains("filename=\"PAGE 1.TIF\""));
    // The attachment's base64 block decodes to the file's bytes.
    const int at = m.indexOf("Content-Transfer-Encoding: base64");
    ASSERT_GT(at, 0);
    const int start = m.indexOf("\n\n", at) + 2;
    const int end = m.indexOf("\n--", start);
    QByteArray b64 = m.mid(start, end - start);
    b64.replace("\n", "");
    EXPECT_EQ(QByteArray::fromBase64(b64), bytes);
}

TEST(Mail, FailuresCarryTheReason) {
    mail::MailSession session;
    session.SignOn(Settings(Server().port));
    // recipient, a text the reason must contain
    const struct {
        const char* to;
        const char* reason;
    } table[] = {
        {"refuse@example.com", "550"},
        {"", "No recipient"},
        {"a@example.com\r\nBcc: b@example.com", "not a valid mail address"},
        {"a@example.com, b@example.com", "not a valid mail address"},
    };
    for (const auto& row : table) {
        try {
            SendOne(session, row.to, "s", "t", "");
            ADD_FAILURE() << "sent to " << row.to;
        } catch (const SystemError& e) {
            EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
        }
    }

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int closedPort = probe.serverPort();
    probe.close();
    mail::MailSession nowhere;
    nowhere.SignOn(Settings(closedPort));
    try {
        SendOne(nowhere, "operator@example.com", "s", "t", "");
        FAIL() << "no server, yet sent";
    } catch (const SystemError& e) {
        EXPECT_NE(std::string(e.what()).find("could not be sent"), std::string::npos) << e.what();
    }
}

TEST(Mail, AttachmentTypesAndAddresses) {
    EXPECT_EQ(mail::MimeTypeFor("/a/P1.TIF"), "image/tiff");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.jpeg"), "image/jpeg");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.png"), "image/png");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.TIF.fix"), "application/octet-stream");
    EXPECT_TRUE(mail::IsPlainAddress("a.b@c.example"));
    for (const char* bad : {"", "a", "@b", "a@", "a b@c", "<a@b>", "a@b@c", "a@b\n"})
        EXPECT_FALSE(mail::IsPlainAddress(bad)) << bad;
}
