// Registration of the library in the settings store, vantrel-regsvr, and
// creation by ProgID through the host, good and bad.
#include "HostFixture.h"
#include "hyperlink/RavelleIds.h"
#include "platform/RegistryFile.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <dlfcn.h>
#include <sys/stat.h>

using controls::HostedControl;

namespace {

class RegistrationTest : public HostFixture {
protected:
    // Loads the store afresh on each call, so it also sees what vantrel-regsvr wrote from its own
    // process. An empty name asks for a key's default value, and the two bracketed answers tell a
    // missing key from a missing value.
    std::string Value(const std::string& sub, const std::string& name = "") {
        const reg::Document doc = reg::Registry(m_registry).Load();
        const reg::Key* key = doc.Find(reg::FullPath(reg::HKEY_CLASSES_ROOT, sub));
        if (!key)
            return "<no key>";
        // Stored strings end with a zero byte, which is dropped: "Other" takes six bytes and gives
        // five characters. Empty data is left alone, since stepping back from its end would leave
        // the buffer.
        for (const reg::Value& v : key->values)
            if (v.name == name)
                return std::string(v.data.begin(), v.data.end() - (v.data.empty() ? 0 : 1));
        return "<no value>";
    }
    // Replaces the whole store. The file is closed when the function returns, so the text is on
    // disk before the next load.
    void WriteStore(const std::string& text) {
        QFile f(QString::fromStdString(m_registry));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
    }
    // Points the registered class at another file.
    void PointClassAt(const QString& path) {
        reg::Registry r(m_registry);
        reg::Document doc = r.Load();
        // Only the library path changes. The ProgID and the class stay registered, so a later
        // failure comes from the file and not from the lookup.
        reg::Key& key = doc.Ensure(reg::FullPath(
            reg::HKEY_CLASSES_ROOT,
            "CLSID\\" + controls::GuidToString(ravelle::CLSID_HyperLink).toStdString() + "\\InprocServer32"));
        const std::string p = path.toStdString();
        key.values = {{"", reg::REG_SZ, std::vector<uint8_t>(p.begin(), p.end())}};
        // The terminating zero that Value() expects to strip.
        key.values[0].data.push_back(0);
        ASSERT_TRUE(r.Save(doc));
    }
    // Returns 0 on success or the error's number, keeping the message in lastError for the caller
    // to inspect.
    int CreateError() {
        try {
            host->Create("Ravelle.HyperLink", window.get());
        } catch (const SystemError& e) {
            lastError = e.what();
            return e.number;
        }
        return 0;
    }
    // Runs vantrel-regsvr on the test's store, with `machine` as the machine-wide store (null: none named).
    int Regsvr(const QStringList& args, QString* out = nullptr, const QString& machine = QString()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VANTREL_REGISTRY", QString::fromStdString(m_registry));
        // A null string removes the variable, so a setting in the tester's own environment cannot
        // leak into the run. An empty but non-null string would be passed on as it is.
        if (machine.isNull())
            env.remove("VANTREL_SYSTEM_REGISTRY");
        else
            env.insert("VANTREL_SYSTEM_REGISTRY", machine);
        p.setProcessEnvironment(env);
        p.start(RegsvrPath(), args);
        p.waitForFinished(30000);
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        // A crash gives -1, which cannot be confused with the exit codes the tests expect.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    std::string lastError;
};

// Has a neighbour under both CLSID and TypeLib, the keys the library writes beneath. Unregistering
// must therefore remove its own subkeys and leave the shared parents in place.
const std::string Unrelated = "REGEDIT4\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Orbisan\\Vantrel\\Settings]\r\n"
                              "\"Last File\"=\"/data/a.idx\"\r\n\r\n"
                              "[HKEY_CLASSES_ROOT\\CLSID\\{00000000-1111-2222-3333-444444444444}]\r\n"
                              "@=\"Other\"\r\n\r\n"
                              "[HKEY_CLASSES_ROOT\\TypeLib\\{00000000-1111-2222-3333-555555555555}\\1.0]\r\n"
                              "@=\"OtherLib\"\r\n\r\n";

TEST_F(RegistrationTest, RegisterRecordsTheClassesAndUnregisterRemovesExactlyThem) {
    WriteStore(Unrelated);
    // Parsed here and serialised for the final comparison, so differences in layout between this
    // text and a saved store do not count.
    const reg::Document before = reg::Registry(m_registry).Load();
    ASSERT_EQ(Register(), ctl::S_OK);
    const std::string clsid = "{19332D95-30DE-4F42-A0D8-478349FE98D0}";
    const std::string libid = "{E1B7A85D-30A8-41C3-A949-696E58CC2F53}";
    const std::string page = controls::GuidToString(ravelle::CLSID_PropertyPage1).toStdString();
    // The store records the resolved path, so links in the build folder must be followed before
    // comparing.
    const std::string library = QFileInfo(LibraryPath()).canonicalFilePath().toStdString();
    EXPECT_EQ(Value("Ravelle.HyperLink\\CLSID"), clsid);
    EXPECT_EQ(Value("CLSID\\" + clsid + "\\InprocServer32"), library);
    EXPECT_EQ(Value("CLSID\\" + clsid + "\\ProgID"), "Ravelle.HyperLink");
    EXPECT_EQ(Value("CLSID\\" + clsid + "\\TypeLib"), libid);
    EXPECT_EQ(Value("CLSID\\" + clsid + "\\PropertyPages\\0"), page);
    EXPECT_EQ(Value("TypeLib\\" + libid + "\\21.2"), "Ravelle");
    EXPECT_EQ(Value("TypeLib\\" + libid + "\\21.2\\409\\linux"), library);
    EXPECT_EQ(Value("CLSID\\" + page), "PropertyPage1");
    EXPECT_EQ(Value("CLSID\\" + page + "\\InprocServer32"), library);
    // Registering twice changes nothing.
    const std::string once = reg::Registry(m_registry).Load().Serialize();
    ASSERT_EQ(Register(), ctl::S_OK);
    // Comparing the whole serialised store would also reveal duplicate keys or values from the
    // second run.
    EXPECT_EQ(reg::Registry(m_registry).Load().Serialize(), once);

    ASSERT_EQ(Unregister(), ctl::S_OK);
    EXPECT_EQ(reg::Registry(m_registry).Load().Serialize(), before.Serialize());
}

TEST_F(RegistrationTest, RegsvrCommandRegistersAndUnregisters) {
    auto run = [&](const QStringList& args, QString* out = nullptr) { return Regsvr(args, out); };
    QString out;
    EXPECT_EQ(run({LibraryPath()}, &out), 0);
    EXPECT_TRUE(out.contains("DllRegisterServer")) << out.toStdString();
    EXPECT_EQ(Value("Ravelle.HyperLink\\CLSID"), "{19332D95-30DE-4F42-A0D8-478349FE98D0}");
    EXPECT_EQ(run({"/u", LibraryPath()}), 0);
    EXPECT_EQ(Value("Ravelle.HyperLink\\CLSID"), "<no key>");

    Dl_info qt{};
    // Finds the file that holds qVersion(), a genuine shared library that loads but has no
    // registration entry points.
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
    // The exit code tells the failures apart: 3 for a file that is not there, 4 for a library
    // without the entry points, 1 for a call without arguments.
    EXPECT_EQ(run({File("missing.ocx")}), 3);
    EXPECT_EQ(run({QString::fromLocal8Bit(qt.dli_fname)}, &out), 4) << out.toStdString(); // no entry points
    EXPECT_EQ(run({}), 1);
}

TEST_F(RegistrationTest, SystemRegistrationServesEveryUserBeneathTheirOwnStore) {
    // The folders above this file are not created by the test, so the command has to make them
    // itself.
    const QString machine = File("xdg/Orbisan/registry.reg");
    auto run = [&](const QStringList& args, const QString& system, QString* out = nullptr) {
        return Regsvr(args, out, system);
    };
    QString out;
    // With a store of a test's own and no machine-wide one named, there is nowhere to write.
    EXPECT_EQ(run({"--system", LibraryPath()}, QString(), &out), 2);
    EXPECT_TRUE(out.contains("VANTREL_SYSTEM_REGISTRY")) << out.toStdString();

    ::umask(077); // an administrator's strict umask must not hide the store from other users
    // The command inherits this umask, under which a new file would normally get mode 600 and a
    // new folder 700. The permission checks below pass only if it widens them itself.
    const int rc = run({"--system", LibraryPath()}, machine, &out);
    ::umask(022);
    ASSERT_EQ(rc, 0) << out.toStdString();
    // A system registration must not touch the user's store, which does not even exist at this
    // point.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_registry)));
    // Comparing with the full mask demands both bits; testing for non-zero would accept just one.
    EXPECT_EQ(QFileInfo(machine).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::ReadOther | QFile::ReadGroup);
    // Other users need the execute bit on each folder along the way, or they could not reach a
    // file that is readable in itself.
    for (const char* folder : {"xdg", "xdg/Orbisan"})
        EXPECT_TRUE(QFileInfo(File(folder)).permissions() & QFile::ExeOther) << folder;

    // The program, reading the user's store with the machine's beneath it, creates the control.
    const QByteArray old = qgetenv("VANTREL_SYSTEM_REGISTRY");
    // The lookups below run in this process, so the variable has to be set here as well as for the
    // command. The former value is put back at the end.
    qputenv("VANTREL_SYSTEM_REGISTRY", QFile::encodeName(machine));
    // The user's store is still missing, so this entry can come only from the machine-wide one.
    const controls::ClassEntry found = controls::FindClass(m_registry, "Ravelle.HyperLink");
    EXPECT_EQ(found.libraryPath, QFileInfo(LibraryPath()).canonicalFilePath());
    EXPECT_TRUE(controls::ControlHost(m_registry, prompts).Create("Ravelle.HyperLink", window.get()));
    // The user's own unregistration leaves the machine's registration alone.
    EXPECT_EQ(run({"/u", LibraryPath()}, machine), 0);
    EXPECT_NO_THROW(controls::FindClass(m_registry, "Ravelle.HyperLink"));
    EXPECT_EQ(run({"/u", "--system", LibraryPath()}, machine), 0);
    EXPECT_THROW(controls::FindClass(m_registry, "Ravelle.HyperLink"), SystemError);
    qputenv("VANTREL_SYSTEM_REGISTRY", old);
}

TEST_F(RegistrationTest, HostCreatesByProgIdAndReadsTheVersionRecord) {
    ASSERT_EQ(Register(), ctl::S_OK);
    // The window owns the control, so a guarded pointer is used: it turns null when the window
    // deletes the control, which is checked at the end.
    QPointer<HostedControl> c = host->Create("Ravelle.HyperLink", window.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Widget()->parentWidget(), window.get());
    EXPECT_EQ(c->Get("Caption").toString(), "Hyperlink");
    EXPECT_EQ(c->Get("URL").toString(), "http://");
    EXPECT_EQ(c->Get("PopupMessage").toString(), "There is no help associated with this command\\link");
    EXPECT_EQ(c->Get("ForeColor").toUInt(), Navy);
    const auto pages = c->PropertyPages();
    ASSERT_EQ(pages.size(), 3u);
    // The order counts, as the Designer dialog shows its tabs in this same sequence.
    EXPECT_TRUE(pages[0] == ravelle::CLSID_PropertyPage1);
    EXPECT_TRUE(pages[1] == ctl::CLSID_StandardColorPage);
    EXPECT_TRUE(pages[2] == ctl::CLSID_StandardFontPage);

    const controls::Library& lib = controls::LoadLibrary(QFileInfo(LibraryPath()).canonicalFilePath());
    ASSERT_TRUE(lib.info);
    EXPECT_STREQ(lib.info->fileDescription, "Hyperlink Command Button Control");
    EXPECT_STREQ(lib.info->productName, "HyperLink");
    EXPECT_STREQ(lib.info->fileVersion, "2.00.0001");
    // Packs the three parts into one number: 2 * 10000 + 0 * 100 + 1 = 20001, in agreement with
    // the version text.
    EXPECT_EQ(lib.info->major * 10000 + lib.info->minor * 100 + lib.info->revision, 20001);

    // Destroyed with the window; the library then has nothing left alive.
    EXPECT_EQ(lib.canUnloadNow(), ctl::S_FALSE);
    window.reset();
    EXPECT_FALSE(c);
    EXPECT_EQ(lib.canUnloadNow(), ctl::S_OK);
}

TEST_F(RegistrationTest, BadRegistrationsAreReportedNotFatal) {
    // Must come before Register(), while the store has no such class. The message names the
    // ProgID, so the user can see what is lacking.
    EXPECT_EQ(CreateError(), 429); // nothing registered
    EXPECT_NE(lastError.find("Ravelle.HyperLink is not registered"), std::string::npos);
    ASSERT_EQ(Register(), ctl::S_OK);

    QFile text(File("notalibrary.ocx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text\n");
    // Closed so that the text is on disk before the loader opens the file.
    text.close();
    Dl_info qt{};
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));

    struct Row {
        QString path;
        int number;
    };
    // A full path with no file gives 53; a relative path or a file that is no library gives 48. A
    // library lacking the control entry points gives 429, the same number as an unregistered
    // class.
    const Row rows[] = {
        {File("missing.ocx"), 53},
        {"Ravelle.ocx", 48},                         // not a full path
        {File("notalibrary.ocx"), 48},               // not a library at all
        {QString::fromLocal8Bit(qt.dli_fname), 429}, // a library, but not a control library
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        PointClassAt(row.path);
        EXPECT_EQ(CreateError(), row.number) << lastError;
    }
    // A failed creation must not leave a half-made widget behind in the window.
    EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty());
}

} // namespace
