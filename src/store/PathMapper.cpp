/*
 * Translates paths stored with backslashes and drive letters into paths of the local file system.
 * Load fills the drive table from the registry; DriveFolder looks there first and falls back on a
 * mounted volume for "A:" alone; Native joins the folder found to the rest of the path. Table keys
 * are upper-cased on storing and on lookup, so the case of a drive letter does not matter.
 */
#include "store/PathMapper.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

QByteArray PathMapper::QFile_encodeName(const QString& text) {
    return QFile::encodeName(text);
}

void PathMapper::Load(SettingsStore& store) {
    m_drives.clear();
    reg::Document doc = store.Registry().LoadLayered();
    const reg::Key* key =
        doc.Find(reg::FullPath(reg::HKEY_LOCAL_MACHINE, "Software\\Orbisan\\Vantrel\\Drives"));
    if (!key)
        return;
    for (const reg::Value& v : key->values) {
        if (v.type != reg::REG_SZ || v.data.empty())
            continue;
        std::string folder(v.data.begin(), v.data.end());
        // The data may end in NUL bytes, which must not become part of the folder. Data of NULs
        // only leaves an empty folder, which Native treats as unmapped.
        while (!folder.empty() && folder.back() == '\0')
            folder.pop_back();
        m_drives[QString::fromStdString(v.name).toUpper()] = QString::fromLocal8Bit(folder.c_str());
    }
}

QString PathMapper::FirstRemovableVolume() {
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    for (const QString& base : {QString("/media/") + user, QString("/run/media/") + user}) {
        QDir dir(base);
        const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& e : entries) {
            QStorageInfo info(dir.filePath(e));
            // For a plain directory QStorageInfo describes the volume around it, so comparing the
            // root path rejects a subfolder on which nothing is mounted.
            if (info.isValid() && info.isReady() && info.rootPath() == dir.filePath(e))
                return dir.filePath(e);
        }
    }
    return {};
}

QString PathMapper::DriveFolder(const QString& drive) const {
    const QString d = drive.toUpper();
    auto it = m_drives.find(d);
    if (it != m_drives.end())
        return it.value();
    if (d == "A:")
        return FirstRemovableVolume();
    return {};
}

std::string PathMapper::Native(const QByteArray& stored) const {
    QByteArray p = stored;
    p.replace('\\', '/');
    // With "C:" mapped to "/data/", "C:\JOB\P0001.TIF" becomes "/data" plus "/JOB/P0001.TIF". A
    // path without a drive letter only has its separators changed.
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        const QString folder = DriveFolder(QString::fromLatin1(p.left(2)));
        if (folder.isEmpty())
            return {}; // an unmapped drive does not exist
        QByteArray rest = p.mid(2);
        QByteArray base = QFile::encodeName(folder);
        while (base.endsWith('/') && base.size() > 1)
            base.chop(1);
        if (!rest.startsWith('/'))
            rest.prepend('/');
        p = base + rest;
    }
    return p.toStdString();
}
