// The splash window with its hosted link, and the quick help window.
#include "HostFixture.h"
#include "app/frmMain.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "store/Station.h"
#include "support/frmQuickHelp.h"
#include "support/frmSplash.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using controls::HostedControl;

namespace {

// Pins the application version before each test and puts the old one back afterwards, since it is
// global to the whole test process. The base fixture is set up first and torn down last, so its
// folder and registry outlive whatever is done here.
class SplashTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("2.1.0.6");
    }
    void TearDown() override {
        QCoreApplication::setApplicationVersion(m_version);
        HostFixture::TearDown();
    }
    // QImage::save picks the format from the file suffix, so usersplash.jpg really holds JPEG data
    // and usersplash.bmp a bitmap.
    void Picture(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(File(name)));
    }
    void Bytes(const QString& name, const QByteArray& bytes) {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Each call builds a new window, so picture files and registry entries have to be in place
    // before it. The pictures and the about page come from the temporary folder.
    std::unique_ptr<frmSplash> Splash() {
        return std::make_unique<frmSplash>(nullptr, m_dir.path(), &prompts, m_registry);
    }
    QString m_version;
};

TEST_F(SplashTest, UserPictureRule) {
    enum Kind { None, Good, Empty, Garbage };
    struct Row {
        const char* name;
        Kind jpg, bmp;
        QSize shown; // empty: the standard splash
    };
    // The two sizes differ so that the size on screen tells which of the two files was used.
    const QSize jpg(200, 100), bmp(150, 80);
    // A jpeg with any content wins over the bitmap even when it cannot be decoded: "unreadable
    // jpeg ignored" ends at the standard splash although a good bitmap lies beside it. Only an
    // empty or absent jpeg lets the bitmap through.
    const Row rows[] = {
        {"none", None, None, {}},
        {"jpeg before bitmap", Good, Good, jpg},
        {"bitmap alone", None, Good, bmp},
        {"empty jpeg passed over", Empty, Good, bmp},
        {"unreadable jpeg ignored", Garbage, Good, {}},
        {"both empty", Empty, Empty, {}},
    };
    auto make = [&](const QString& name, Kind kind, QSize size) {
        if (kind == Good)
            Picture(name, size);
        else if (kind != None)
            Bytes(name, kind == Empty ? QByteArray() : QByteArray("not a picture"));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // None writes no file, so the pictures of the previous row must go first or they would
        // decide this one too.
        QFile::remove(File("usersplash.jpg"));
        QFile::remove(File("usersplash.bmp"));
        make("usersplash.jpg", row.jpg, jpg);
        make("usersplash.bmp", row.bmp, bmp);
        auto splash = Splash();
        EXPECT_EQ(splash->lblVersion->text(), "Version 2.1.6");
        // A default QSize is -1 by -1 and counts as empty, which is how the rows ask for the
        // standard splash.
        if (row.shown.isEmpty()) {
            EXPECT_FALSE(splash->Frame1->isHidden());
            EXPECT_EQ(splash->Picture1->pixmap().size(), QSize(514, 129)); // the built-in banner
            continue;
        }
        EXPECT_TRUE(splash->Frame1->isHidden());
        EXPECT_EQ(splash->Picture1->size(), row.shown);
        // The window is larger than the picture by 40 units of 1/1440 inch in each direction. At
        // 96 dpi that is 2.67, rounded to 3, so the 200 by 100 jpeg gives a window of 203 by 103.
        const int margin = qRound(40 * splash->logicalDpiX() / 1440.0);
        EXPECT_EQ(splash->size(), row.shown + QSize(margin, margin));
    }
}

TEST_F(SplashTest, LinkIsCreatedByProgIdFromTheStoredProperties) {
    // The control is looked up in the registry while the splash is being built, so registering has
    // to come first.
    ASSERT_EQ(Register(), ctl::S_OK);
    auto splash = Splash();
    ASSERT_TRUE(splash->lblCopyright) << splash->LinkError().toStdString();
    HostedControl* link = splash->lblCopyright;
    EXPECT_EQ(link->Widget()->parentWidget(), splash->Frame1);
    // Stored positions are in 1/1440 inch and are scaled by the screen's dpi: at 96 dpi, 5280
    // becomes 352 and 1320 becomes 88.
    EXPECT_EQ(link->Widget()->pos(), QPoint(qRound(5280 * splash->logicalDpiX() / 1440.0),
                                            qRound(1320 * splash->logicalDpiY() / 1440.0)));
    EXPECT_EQ(link->Get("Caption").toString(), "Copyright © 2024 Orbisan");
    EXPECT_EQ(link->Get("FontName").toString(), "MS Sans Serif");
    EXPECT_FLOAT_EQ(link->Get("FontSize").toFloat(), 8.25f);
    EXPECT_TRUE(link->Get("FontUnderline").toBool());
    EXPECT_EQ(link->Get("ForeColor").toUInt(), Navy);
    EXPECT_EQ(link->Get("MousePointer").toInt(), 0);
    EXPECT_FALSE(link->Get("AutoRedraw").toBool());
    // No setting redirects the page here, so the URL points to about.html in the folder given to
    // the splash.
    EXPECT_EQ(link->Get("URL").toString(), QUrl::fromLocalFile(File("about.html")).toString());
    EXPECT_EQ(link->Get("PopupMessage").toString(), "There is no help associated with this command\\link");
    EXPECT_TRUE(prompts.records.empty());

    // Without the registered library the splash shows without the link.
    ASSERT_EQ(Unregister(), ctl::S_OK);
    auto plain = Splash();
    // The failure is reported through LinkError and a null lblCopyright, not through a prompt that
    // would hold up the start.
    EXPECT_FALSE(plain->lblCopyright);
    EXPECT_FALSE(plain->LinkError().isEmpty());
    EXPECT_FALSE(plain->Frame1->isHidden());
    EXPECT_TRUE(prompts.records.empty());
}

// Checks three sources of the page in rising order of precedence: about.html in the program
// folder, the setting in the machine's store, and the setting in the user's store.
TEST_F(SplashTest, LinkOpensTheAboutPageOrWhereTheAdministratorPointsIt) {
    ASSERT_EQ(Register(), ctl::S_OK);
    const QString machine = File("machine.reg");
    const QByteArray old = qgetenv("VANTREL_SYSTEM_REGISTRY");
    // Nothing has been written to machine.reg when the first click is made, so that click still
    // gets the page from the folder.
    qputenv("VANTREL_SYSTEM_REGISTRY", QFile::encodeName(machine));
    // Writes a whole store holding just this one setting. Opening with WriteOnly truncates the
    // file, so entries made earlier, such as the control's registration, are gone afterwards.
    auto settingIn = [](const QString& store, const QString& value) {
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\n"
                "\"About Page\"=\"" +
                value.toUtf8() + "\"\n");
    };
    UrlCatcher catcher;
    // Builds a splash, clicks the link's caption and returns the URL that was opened. The URL is
    // taken out of the catcher, so a later call cannot mistake it for its own. No link or no
    // navigation gives an empty string, which fails the comparison at the call.
    auto clicked = [&] {
        auto s = Splash();
        EXPECT_TRUE(s->lblCopyright) << s->LinkError().toStdString();
        if (!s->lblCopyright)
            return QString();
        s->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        QTest::mouseClick(s->lblCopyright->Widget()->findChild<QLabel*>("Label1"), Qt::LeftButton);
        return catcher.urls.isEmpty() ? QString() : catcher.urls.takeLast().toString();
    };
    // A program folder with a space: the page is still one file URL.
    const QString spaced = File("Program Files");
    ASSERT_TRUE(QDir().mkpath(spaced));
    EXPECT_EQ(frmSplash::AboutPage(spaced, m_registry),
              QUrl::fromLocalFile(spaced + "/about.html").toString());
    EXPECT_TRUE(frmSplash::AboutPage(spaced, m_registry).startsWith("file:///"));
    EXPECT_EQ(clicked(), QUrl::fromLocalFile(File("about.html")).toString());

    settingIn(machine, "https://intranet.example/vantrel");
    EXPECT_EQ(clicked(), "https://intranet.example/vantrel");
    settingIn(QString::fromStdString(m_registry), "https://user.example/");
    Register(); // the user's store was replaced above
    // The machine's setting is still in place, so this result shows that the user's store wins
    // over it.
    EXPECT_EQ(clicked(), "https://user.example/");
    qputenv("VANTREL_SYSTEM_REGISTRY", old);
}

TEST(AboutPage, ShipsBesideTheBuiltProgram) {
    // The build copies the page into bin/, so the link works there as from an install.
    const QString folder = QCoreApplication::applicationDirPath();
    // Asks for the page in the real program folder. The isLocalFile check below would fail if a
    // web address from a setting had taken its place.
    const QUrl url(frmSplash::AboutPage(folder, QDir::temp().filePath("none.reg").toStdString()));
    ASSERT_TRUE(url.isLocalFile());
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toString().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("<title>About Vantrel</title>"));
    for (const char* part : {"Keys", "Where its settings live", "Licence", "registry.reg", "About Page"})
        EXPECT_TRUE(html.contains(part)) << part;
}

// One catcher serves the whole test, so the count of one at the end also proves that the clicks
// and keys that close the splash open no page.
TEST_F(SplashTest, KeysAndClicksCloseItExceptOnTheLinkWhichNavigates) {
    ASSERT_EQ(Register(), ctl::S_OK);
    UrlCatcher catcher;
    auto shown = [&] {
        auto s = Splash();
        s->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        return s;
    };
    {
        auto s = shown();
        ASSERT_TRUE(s->lblCopyright);
        QWidget* link = s->lblCopyright->Widget();
        QLabel* caption = link->findChild<QLabel*>("Label1");
        // The click on the caption navigates. The next one, on the last pixel of the control
        // itself, must neither navigate nor close the splash: one URL is expected after both.
        QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 1, link->height() - 1));
        EXPECT_TRUE(s->isVisible());
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls[0].toString(), s->lblCopyright->Get("URL").toString());
        // The link starts out Navy, as the stored properties say, and must be Blue after it has
        // been followed.
        EXPECT_EQ(s->lblCopyright->Get("ForeColor").toUInt(), Blue);
        QTest::keyClick(link, Qt::Key_Space); // a key anywhere, the link included
        EXPECT_FALSE(s->isVisible());
    }
    for (const char* name :
         {"Picture1", "Frame1", "lblGreeting", "lblPlatform", "lblVersion", "lblWarning"}) {
        SCOPED_TRACE(name);
        // A new splash for each target, because the click closes it.
        auto s = shown();
        QWidget* target = s->findChild<QWidget*>(name);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(s->isVisible());
    }
    auto s = shown();
    QTest::keyClick(s.get(), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(catcher.urls.size(), 1);
}

class QuickHelpTest : public HostFixture {
protected:
    // Writes the bytes untouched, so a test decides the line endings itself. Call it before
    // building a frmQuickHelp, which already shows its text once constructed.
    void Tips(const QByteArray& bytes) {
        QFile f(File("QuickHelp.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(QuickHelpTest, NextWrapsAndEachWindowStartsFromAnEmptyList) {
    // A blank line counts as a tip, and so does a last line without a line end. The carriage
    // returns must not end up in the tips.
    Tips("First tip\r\n\r\nThird tip");
    frmQuickHelp help(nullptr, m_dir.path());
    EXPECT_EQ(help.windowTitle(), "QuickHelp");
    EXPECT_EQ(help.Tips(), (QStringList{"First tip", "", "Third tip"}));
    // Starts with the tip shown on opening; three clicks then give the second, the third and,
    // wrapping round, the first again.
    QStringList shown{help.lblTipText->text()};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(help.cmdNextTip, Qt::LeftButton);
        shown << help.lblTipText->text();
    }
    EXPECT_EQ(shown, (QStringList{"First tip", "", "Third tip", "First tip"}));
    frmQuickHelp again(nullptr, m_dir.path());
    // Three tips and not six: the list is not carried over from the first window. The current tip
    // is 1 again although the first window was moved on three times.
    EXPECT_EQ(again.Tips().size(), 3);
    EXPECT_EQ(again.CurrentTip(), 1);
}

TEST_F(QuickHelpTest, MissingAndEmptyTipsFiles) {
    {
        // The case without a file has to run before Tips("") below creates one.
        frmQuickHelp help(nullptr, m_dir.path());
        EXPECT_EQ(
            help.lblTipText->text(),
            "That the QuickHelp.txt file was not found? \r\n\r\nCreate a text file named QuickHelp.txt using "
            "NotePad with 1 tip per line. Then place it in the same directory as the application. ");
    }
    Tips("");
    frmQuickHelp help(nullptr, m_dir.path());
    EXPECT_TRUE(help.Tips().isEmpty());
    EXPECT_EQ(help.lblTipText->text(), "");
    // Moving on in an empty list has nothing to wrap to and must leave the text empty.
    help.NextTip();
    EXPECT_EQ(help.lblTipText->text(), "");
    help.show();
    QTest::keyClick(&help, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST_F(QuickHelpTest, HelpMenuShowsQuickHelpAndAboutModally) {
    ASSERT_EQ(Register(), ctl::S_OK);
    Tips("Only tip\n");
    ScriptedEvents events;
    FakeClock clock;
    Station station(prompts, events, clock, m_dir.path(), m_registry);
    frmMain main(station);
    main.ForceClose = true;
    QStringList modal;
    // Stands in for the person at each modal dialog: it notes which dialog came up and what it
    // shows, then returns 0 as the dialog's result.
    auto look = [&](QDialog& d) {
        QString what = d.objectName();
        if (auto* help = qobject_cast<frmQuickHelp*>(&d))
            what += ": " + help->lblTipText->text();
        if (auto* splash = qobject_cast<frmSplash*>(&d))
            what += splash->lblCopyright ? ": link" : ": no link";
        modal << what;
        return 0;
    };
    prompts.OnModal(look);
    prompts.OnModal(look);
    // The dialogs must come in this order, since the list compared below keeps the order in which
    // they were shown.
    main.mcQuickHelp->trigger();
    main.mcAbout->trigger();
    EXPECT_EQ(modal, (QStringList{"frmQuickHelp: Only tip", "frmSplash: link"}));
}

} // namespace
