/*
 * Sends mail through MailSession and MailMessage to local SMTP servers and reads back what
 * arrived, next to direct checks of composed headers, attachment types, addresses and TLS rules.
 * Server() and WithLogin() start their servers on first use, or take over ones announced in
 * environment variables, and the tests share them until the program ends. A sending test puts a
 * time-based marker in the message text, calls SendOne() and finds its own mail in the server's
 * Maildir by that marker. The login tests hold a HomeScope while sending, so that HOME leads to
 * the .netrc they wrote or to none.
 */
#include "fixtures/Fixtures.h"
#include "fixtures/LocaleScope.h"
#include "platform/Mail.h"
#include "platform/MimeMessage.h"
#include "platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// A server the test started itself, stopped when the test binary ends.
struct OwnServer {
    QProcess process;
    ~OwnServer() {
        // A server taken over from the environment leaves this process unstarted, so there is
        // nothing to stop. One that ignores the request for three seconds is killed by QProcess's
        // own destructor.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(3000);
        }
    }
};

// The messages in a Maildir whose text contains `marker`.
QList<QByteArray> MessagesWith(const QString& maildir, const QByteArray& marker) {
    QList<QByteArray> out;
    // Maildir delivery puts finished messages in "new". A folder that does not exist yet lists no
    // files, so the result is then empty.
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

// The SMTP server that scripts/test started, or one of our own when the
// binary runs by itself.
struct SmtpServer {
    // Members are destroyed in reverse order, so the server in `own` stops before the folder it
    // writes to is removed. Keep `dir` declared first.
    QTemporaryDir dir;
    OwnServer own;
    QProcess& process = own.process;
    int port = 0;
    QString maildir;

    SmtpServer() {
        // With the port given from outside, the Maildir path must come from the same environment,
        // because received mail is read from disk and not over the connection.
        if (qEnvironmentVariableIsSet("VANTREL_SMTP_PORT")) {
            port = qEnvironmentVariableIntValue("VANTREL_SMTP_PORT");
            maildir = qEnvironmentVariable("VANTREL_SMTP_MAILDIR");
            return;
        }
        // Listening on port 0 makes the system pick a free port. The probe is closed again before
        // the server starts, since both could not listen on it together.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        maildir = dir.filePath("maildir");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The handler class named on the command line is loaded by module name, so its folder must
        // be on Python's search path.
        env.insert("PYTHONPATH", QString(VANTREL_SOURCE_DIR) + "/tests/services");
        process.setProcessEnvironment(env);
        process.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(port),
                                           "-c", "vantrel_smtp.Handler", maildir});
        QElapsedTimer t;
        t.start();
        // The server counts as up once it accepts a connection. After ten seconds without one the
        // constructor returns all the same, and the sending tests then report the failure.
        while (t.elapsed() < 10000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (s.waitForConnected(200))
                return;
            QThread::msleep(100);
        }
    }
    // The messages received whose text contains `marker`.
    QList<QByteArray> Received(const QByteArray& marker) { return MessagesWith(maildir, marker); }
};

SmtpServer& Server() {
    static SmtpServer s;
    return s;
}

// The two servers that take a login (tests/services/vantrel_smtp.py): one
// offering AUTH on a plain connection, one offering STARTTLS first.
struct LoginServers {
    // Declared before `own` so that the folder outlives the server process that writes into it.
    QTemporaryDir folder;
    OwnServer own;
    QProcess& process = own.process;
    int plainPort = 0;
    int starttlsPort = 0;
    QString dir;

    LoginServers() {
        if (qEnvironmentVariableIsSet("VANTREL_SMTP_AUTH_DIR")) {
            plainPort = qEnvironmentVariableIntValue("VANTREL_SMTP_AUTH_PLAIN_PORT");
            starttlsPort = qEnvironmentVariableIntValue("VANTREL_SMTP_AUTH_STARTTLS_PORT");
            dir = qEnvironmentVariable("VANTREL_SMTP_AUTH_DIR");
            return;
        }
        // Both probes listen at the same time, which forces two different ports; closing the first
        // before opening the second could yield the same number twice.
        QTcpServer a, b;
        a.listen(QHostAddress::LocalHost, 0);
        b.listen(QHostAddress::LocalHost, 0);
        plainPort = a.serverPort();
        starttlsPort = b.serverPort();
        a.close();
        b.close();
        dir = folder.filePath("smtp-auth");
        process.start("/usr/bin/python3", {QString(VANTREL_SOURCE_DIR) + "/tests/services/vantrel_smtp.py",
                                           QString::number(plainPort), QString::number(starttlsPort), dir});
        QElapsedTimer t;
        t.start();
        // Readiness is told by a file and not by a connection, so no stray connection reaches the
        // login servers. If the file does not appear in 20 seconds, Running() stays false and the
        // login tests skip themselves.
        while (t.elapsed() < 20000 && !QFile::exists(dir + "/ready"))
            QThread::msleep(100);
    }
    bool Running() const { return QFile::exists(dir + "/ready"); }
    QString Certificate() const { return dir + "/cert.pem"; }
    // Lines "<port> tls=<yes|no> <login> <password>" of every login the servers saw.
    QStringList Logins() const {
        // A log that cannot be opened counts as no logins, so a test that expects one fails on the
        // count.
        QFile f(dir + "/auth.log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int Received(const QByteArray& marker) const {
        return int(MessagesWith(dir + "/maildir", marker).size());
    }
};

LoginServers& WithLogin() {
    static LoginServers s;
    return s;
}

// $HOME points at a folder of the test's own (with or without a .netrc)
// while it lives, so that the station reads no one else's logins.
class HomeScope {
public:
    // The old values are saved in the initializer list, before the body changes the environment.
    // NETRC is cleared as well, so that a value from the calling shell plays no part.
    explicit HomeScope(const QString& home) : m_home(qgetenv("HOME")), m_netrc(qgetenv("NETRC")) {
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("NETRC");
    }
    ~HomeScope() {
        qputenv("HOME", m_home);
        // qgetenv gives an empty value for an unset variable, so an empty NETRC stays unset here.
        if (!m_netrc.isEmpty())
            qputenv("NETRC", m_netrc);
    }

private:
    QByteArray m_home, m_netrc;
};

// The text of an unfolded header value with its encoded words decoded.
QString DecodeHeader(const QByteArray& value) {
    // The three captures are the charset, the encoding letter (B or Q) and the encoded text.
    static const QRegularExpression word(R"(=\?([^?]+)\?([bBqQ])\?([^?]*)\?=)");
    QByteArray bytes;
    qsizetype at = 0;
    bool lastWasEncoded = false;
    // Latin-1 turns each byte into one character, so match positions in the string are also byte
    // offsets into `value`, as the mid() calls need.
    for (auto it = word.globalMatch(QString::fromLatin1(value)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray between = value.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words belong to neither.
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            bytes += between;
        EXPECT_EQ(m.captured(1).toLower(), "utf-8");
        const QByteArray text = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == "B") {
            bytes += QByteArray::fromBase64(text);
        } else {
            QByteArray q = text;
            // Q encoding writes a blank as an underscore. This must come before the hex decoding:
            // "a_b=5Fc" becomes "a b_c", while the other order would turn the real underscore into
            // a blank too.
            q.replace('_', ' ');
            bytes += QByteArray::fromPercentEncoding(q, '=');
        }
        at = m.capturedEnd();
        lastWasEncoded = true;
    }
    bytes += value.mid(at);
    // UTF-8 is decoded once over all the joined bytes, so a character whose bytes lie in two
    // encoded words still comes out whole.
    return QString::fromUtf8(bytes);
}

// TLS mode and CA file keep their defaults here; tests that depend on them set them afterwards.
mail::ServerSettings Settings(int port) {
    mail::ServerSettings s;
    s.server = "smtp://127.0.0.1:" + std::to_string(port);
    s.from = "station@example.org";
    s.timeoutSeconds = 20;
    return s;
}

// The session must be signed on first, because the message is tied to it by its id. Errors are not
// caught here, so a caller sees the SystemError of whichever step failed. Tests that send text
// alone pass an empty attachment path.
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
    // 37 is odd, so i * 37 runs through all 256 byte values before repeating. The 5000 bytes
    // therefore include zeros, line ends and high bytes, which a transfer that treats the file as
    // text would damage.
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 37));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes, so the whole file is on disk when the message reads it.
    f.close();

    mail::MailSession session;
    session.SignOn(Settings(Server().port));
    const QByteArray marker = "marker-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    SendOne(session, "operator@example.com", "Your Requested Image",
            std::string("See attached. ") + marker.constData(), image.toStdString());
    session.SignOff();

    const QList<QByteArray> got = Server().Received(marker);
    ASSERT_EQ(got.size(), 1);
    QByteArray m = got[0];
    m.replace("\r\n", "\n"); // the Maildir keeps plain line ends
    EXPECT_TRUE(m.contains("To: operator@example.com\n"));
    EXPECT_TRUE(m.contains("Subject: Your Requested Image"));
    EXPECT_TRUE(m.contains("Date: "));
    EXPECT_TRUE(m.toLower().contains("message-id: <")); // header names are compared without case
    EXPECT_TRUE(m.contains("Content-Type: image/tiff"));
    EXPECT_TRUE(m.contains("filename=\"PAGE 1.TIF\""));
    // The attachment's base64 block decodes to the file's bytes.
    const int at = m.indexOf("Content-Transfer-Encoding: base64");
    ASSERT_GT(at, 0);
    // The part's data begins after the blank line that ends its headers, hence the 2 added, and
    // runs to the next line starting with two dashes. The base64 alphabet has no dash, so that
    // line can only be the boundary.
    const int start = m.indexOf("\n\n", at) + 2;
    const int end = m.indexOf("\n--", start);
    QByteArray b64 = m.mid(start, end - start);
    b64.replace("\n", "");
    EXPECT_EQ(QByteArray::fromBase64(b64), bytes);
}

TEST(Mail, FailuresCarryTheReason) {
    // One session serves all rows, so a refused message must leave it usable for the next.
    mail::MailSession session;
    session.SignOn(Settings(Server().port));
    // recipient, a text the reason must contain
    const struct {
        // The first address is turned down by the server, whose reply code must reach the user.
        // The one with a line break would otherwise add a Bcc header of its own, and the one with
        // a comma would name two recipients.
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
    // Taking a free port and releasing it gives a number on which nothing listens, so the
    // connection fails at once instead of running into the timeout.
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
    // Case does not matter in the ending, and the last ending decides: "p.TIF.fix" is no longer an
    // image.
    EXPECT_EQ(mail::MimeTypeFor("/a/P1.TIF"), "image/tiff");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.jpeg"), "image/jpeg");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.png"), "image/png");
    EXPECT_EQ(mail::MimeTypeFor("/a/p.TIF.fix"), "application/octet-stream");
    EXPECT_TRUE(mail::IsPlainAddress("a.b@c.example"));
    for (const char* bad : {"", "a", "@b", "a@", "a b@c", "<a@b>", "a@b@c", "a@b\n"})
        EXPECT_FALSE(mail::IsPlainAddress(bad)) << bad;
}

TEST(Mail, APasswordFromNetrcTravelsOnlyEncrypted) {
    LoginServers& servers = WithLogin();
    if (!servers.Running())
        GTEST_SKIP() << "the SMTP servers with login did not start";
    QTemporaryDir home;
    // The time in the password lets the log be searched for this run's logins, even when the
    // servers have served earlier runs.
    const QByteArray secret = "s3cret-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    fixtures::WriteBytes(home.filePath(".netrc"),
                         "machine 127.0.0.1 login station password " + secret + "\n");
    // Declared after `home`, so HOME is restored before the temporary folder goes.
    HomeScope scope(home.path());

    // Refused means the error must name the setting and the value that would help. NotSent accepts
    // any SystemError, as with "required" on the server that offers no STARTTLS.
    enum { Refused, NotSent, Sent };
    // server, TLS mode, outcome
    const struct {
        bool starttlsServer;
        const char* tls;
        int outcome;
    } table[] = {
        {false, "none", Refused}, {false, "starttls", Refused}, {false, "required", NotSent},
        {true, "none", Refused},  {true, "starttls", Refused},  {true, "required", Sent},
    };
    for (const auto& row : table) {
        const int port = row.starttlsServer ? servers.starttlsPort : servers.plainPort;
        mail::ServerSettings settings = Settings(port);
        settings.tls = row.tls;
        // The test server's own certificate is given as the CA file, so that the one row that
        // should succeed can verify it.
        settings.caFile = servers.Certificate().toStdString();
        // Port, mode and password together make the marker unique to the row, so a message from
        // one row is not counted for another.
        const QByteArray marker = "login-" + QByteArray::number(port) + "-" + row.tls + "-" + secret;
        const std::string what = std::to_string(port) + " " + row.tls;
        mail::MailSession session;
        session.SignOn(settings);
        try {
            SendOne(session, "operator@example.com", "s", marker.toStdString(), "");
            // Reaching this line means the send returned normally, which is right for Sent alone;
            // the handler checks the opposite, so both ways out are covered.
            EXPECT_EQ(row.outcome, Sent) << what;
        } catch (const SystemError& e) {
            const std::string why = e.what();
            EXPECT_NE(row.outcome, Sent) << what << ": " << why;
            if (row.outcome == Refused) {
                EXPECT_NE(why.find("\"TLS Mode\""), std::string::npos) << why;
                EXPECT_NE(why.find("\"required\""), std::string::npos) << why;
            }
            // Error text may be shown or logged, so the password must not appear in it, whatever
            // the reason for the failure.
            EXPECT_EQ(why.find(secret.toStdString()), std::string::npos) << why;
        }
        EXPECT_EQ(servers.Received(marker), row.outcome == Sent ? 1 : 0) << what;
    }
    // The servers saw the password once, inside TLS, and never in the clear.
    const QStringList logins = servers.Logins().filter(QString::fromLatin1(secret));
    // Of the six rows just the last may log in, so a second entry would mean that a password left
    // the program in a row that should have held it back.
    ASSERT_EQ(logins.size(), 1) << logins.join(" | ").toStdString();
    EXPECT_EQ(logins[0],
              QString("%1 tls=yes station %2").arg(servers.starttlsPort).arg(QString::fromLatin1(secret)));
}

TEST(Mail, WithoutALoginPlainMailToALocalRelayStaysAllowed) {
    LoginServers& servers = WithLogin();
    if (!servers.Running())
        GTEST_SKIP() << "the SMTP servers with login did not start";
    QTemporaryDir home; // no .netrc
    HomeScope scope(home.path());
    const QByteArray marker = "relay-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    mail::MailSession session;
    // The same plain server and default TLS settings as for a refused login, but with no password
    // to protect the mail goes through.
    session.SignOn(Settings(servers.plainPort));
    SendOne(session, "operator@example.com", "s", marker.toStdString(), "");
    EXPECT_EQ(servers.Received(marker), 1);

    // settings -> whether a password may go with them
    const struct {
        // Either an smtps address or the mode "required" is enough. "starttls" on a plain address
        // is refused, since it does not insist on encryption. Scheme and mode are written in mixed
        // case in the last two rows to show that case does not count.
        const char* server;
        const char* tls;
        bool refused;
    } table[] = {
        {"smtp://mail.example.org:25", "none", true},       {"smtp://mail.example.org:587", "starttls", true},
        {"smtp://mail.example.org:587", "required", false}, {"smtps://mail.example.org:465", "none", false},
        {"SMTPS://mail.example.org", "starttls", false},    {"mail.example.org", "None", true}};
    for (const auto& row : table) {
        mail::ServerSettings s;
        s.server = row.server;
        s.tls = row.tls;
        // An empty answer means that the password may be sent; otherwise the text gives the
        // reason.
        EXPECT_EQ(mail::PasswordTlsRefusal(s).empty(), !row.refused) << row.server << " " << row.tls;
    }
}

TEST(Mail, HeadersAreEncodedAndFoldedInEveryLocale) {
    // Well over 78 characters and with letters outside ASCII, so the subject needs several encoded
    // words on folded lines. The dash takes three bytes in UTF-8, which also tests where the words
    // are split.
    const QString subject = QString::fromUtf8("Überprüfung der gescannten Seiten – Stapel 17, Kiste 4: bitte "
                                              "prüfen und zurückmelden, danke schön für die Mühe");
    for (const char* name : {"C", fixtures::LocaleScope::Comma}) {
        fixtures::LocaleScope locale(name);
        ASSERT_TRUE(locale.Active()) << name << " is not installed (scripts/setup generates it)";
        const std::string message =
            mail::ComposeMessage({"station@example.org", "operator@example.com", subject.toStdString(), "t",
                                  "", "", "station.example"});
        const QByteArray headers = QByteArray::fromStdString(mail::HeaderBlock(message));
        QMap<QByteArray, QByteArray> fields; // unfolded
        QByteArray last;
        for (const QByteArray& line : headers.split('\n')) {
            // The limit of 78 does not count the line end, so a carriage return left by the split
            // is dropped before measuring.
            const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
            EXPECT_LE(l.size(), 78) << l.toStdString();
            if (l.isEmpty())
                continue;
            if (l[0] == ' ' || l[0] == '\t') {
                // The leading blank of a continuation line is kept; DecodeHeader() drops it where
                // it stands between two encoded words.
                fields[last] += l;
            } else {
                last = l.left(l.indexOf(':')).toLower();
                // The split is at the first colon, so those in the time of the Date field stay in
                // the value. Lower-case keys allow lookups whatever case the composer writes.
                fields[last] = l.mid(l.indexOf(':') + 1).trimmed();
            }
        }
        static const QRegularExpression word(R"(=\?[^?]+\?[bBqQ]\?[^?]*\?=)");
        // 75 is the mail standard's limit for one encoded word, counted with its delimiters.
        for (auto it = word.globalMatch(QString::fromLatin1(headers)); it.hasNext();)
            EXPECT_LE(it.next().capturedLength(), 75);
        EXPECT_EQ(DecodeHeader(fields["subject"]), subject) << name;
        // The date reads the same under every locale: English names, numeric zone.
        static const QRegularExpression date(
            R"(^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} )"
            R"(\d\d:\d\d:\d\d [+-]\d{4}$)");
        EXPECT_TRUE(date.match(QString::fromLatin1(fields["date"])).hasMatch())
            << fields["date"].toStdString();
        // The part after the @ is the last value handed to ComposeMessage(), not a name taken from
        // the machine.
        EXPECT_TRUE(fields["message-id"].startsWith('<') &&
                    fields["message-id"].endsWith("@station.example>"))
            << fields["message-id"].toStdString();
    }

    // And so they reach the server.
    const QByteArray marker = "folded-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    mail::MailSession session;
    session.SignOn(Settings(Server().port));
    SendOne(session, "operator@example.com", subject.toStdString(), marker.toStdString(), "");
    const QList<QByteArray> got = Server().Received(marker);
    ASSERT_EQ(got.size(), 1);
    // Headers end at the first empty line. The folding is measured again on the stored copy, as
    // sending could have joined or rewrapped the lines.
    const QByteArray head = got[0].left(got[0].indexOf("\n\n"));
    for (const QByteArray& line : head.split('\n'))
        EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), 78) << line.toStdString();
}
