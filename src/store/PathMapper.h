#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <string>

class SettingsStore;

// Turns paths as stored in index records (which may come from a Windows
// station: "C:\JOB\P0001.TIF") into paths of this file system. Either '\'
// or '/' separates folders; a leading drive letter is looked up in the
// settings key Software\Orbisan\Vantrel\Drives (value "C:", data a folder);
// an unmapped drive does not exist. "A:" defaults to the first mounted
// removable volume.
class PathMapper {
public:
    PathMapper() = default;
    // Reads the drive table from the store.
    void Load(SettingsStore& store);
    void SetDrive(const QString& drive, const QString& folder) { m_drives[drive.toUpper()] = folder; }
    QMap<QString, QString> Drives() const { return m_drives; }

    std::string Native(const QByteArray& stored) const;
    std::string Native(const QString& text) const { return Native(QFile_encodeName(text)); }
    // The folder a drive letter stands for ("" when unmapped).
    QString DriveFolder(const QString& drive) const;
    static QString FirstRemovableVolume();

    static QByteArray QFile_encodeName(const QString& text);

private:
    QMap<QString, QString> m_drives;
};
