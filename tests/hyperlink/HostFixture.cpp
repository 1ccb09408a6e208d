/*
 * Gives each test its own settings store, control host and window, and calls the registration
 * entry points of the built library. SetUp names the store in VANTREL_REGISTRY before anything
 * registers, Create registers and then asks the host for the control, and TearDown restores the
 * variable. UrlCatcher handles five URL schemes while it lives and records what is opened.
 */
#include "HostFixture.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <dlfcn.h>

QString HostFixture::LibraryPath() {
    return QCoreApplication::applicationDirPath() + "/Ravelle.ocx";
}
QString HostFixture::RegsvrPath() {
    return QCoreApplication::applicationDirPath() + "/vantrel-regsvr";
}

void HostFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_registry = File("registry.reg").toStdString();
    m_oldRegistry = qgetenv("VANTREL_REGISTRY");
    // DllRegisterServer writes to the store this names.
    qputenv("VANTREL_REGISTRY", QByteArray::fromStdString(m_registry));
    host = std::make_unique<controls::ControlHost>(m_registry, prompts);
    window = std::make_unique<QWidget>();
    window->resize(400, 200);
}

// The window goes first, while the host that created controls on it still exists. A variable that
// was set but empty beforehand ends up unset.
void HostFixture::TearDown() {
    window.reset();
    if (m_oldRegistry.isEmpty())
        qunsetenv("VANTREL_REGISTRY");
    else
        qputenv("VANTREL_REGISTRY", m_oldRegistry);
}

namespace {
// Returns -1 when the library can't be loaded and -2 when it lacks the entry point; otherwise the
// entry point's own result.
int32_t CallEntry(const char* name) {
    void* handle = dlopen(QFile::encodeName(HostFixture::LibraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return -1;
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, name));
    return fn ? fn() : -2;
}
} // namespace

int32_t HostFixture::Register() {
    return CallEntry("DllRegisterServer");
}
int32_t HostFixture::Unregister() {
    return CallEntry("DllUnregisterServer");
}

controls::HostedControl* HostFixture::Create(const PropertyBag* bag) {
    if (Register() != 0)
        return nullptr;
    return host->Create("Ravelle.HyperLink", window.get(), bag);
}

UrlCatcher::UrlCatcher() {
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlCatcher::~UrlCatcher() {
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Adds one cursor per URL, so the two lists share their indexes; with nothing watched the arrow
// stands in.
void UrlCatcher::Open(const QUrl& url) {
    urls << url;
    cursors << (watched ? watched->cursor().shape() : Qt::ArrowCursor);
}
