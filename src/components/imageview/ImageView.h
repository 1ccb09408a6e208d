#pragma once
#include <QString>
#include <QWidget>

// The image view component: decodes, turns, zooms, fits, saves, scans and
// prints one page. Members keep the names of the component contract.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // Loads the file for showing. Takes the path as the display passes it,
    // enclosed in double quotes. Throws SystemError 4453 for a file it cannot decode.
    void SetFileName(const QString& quotedPath);
    QString FileName() const { return m_fileName; }

    // 16-bit degrees, clockwise; 1 means not turned.
    int16_t Rotation() const { return m_rotation; }
    void SetRotation(int16_t degrees);
    int32_t Zoom() const { return m_zoom; }
    void SetZoom(int32_t percent);
    // 1: the whole page fits the view; 0: the page width fits; -1: undecided.
    int16_t FitMode() const { return m_fitMode; }
    void SetFitMode(int16_t mode);
    void SetDisplayFlag(bool flag) { m_displayFlag = flag; }
    void SetDisplaySetting(int32_t value) { m_displaySetting = value; }
    void SetSaveSetting(int32_t value) { m_saveSetting = value; }
    void SetSaveFlag(int32_t value) { m_saveFlag = value; }
    void Refresh();
    // Writes the picture as shown (turned) over the file it was loaded from.
    void SaveImage();
    // Releases the loaded file.
    void CloseImage();

    // Scanner and printer members.
    void SetScannerEnabled(int32_t value);
    int32_t ScannerEnabled() const;
    void AcquireImage();
    void SelectScanner();
    void EndScannerSelection();
    void PrintSetup();
    void PrintImage();

    bool HasImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fileName;
    int16_t m_rotation = 1;
    int32_t m_zoom = 100;
    int16_t m_fitMode = 1;
    bool m_displayFlag = false;
    int32_t m_displaySetting = 0;
    int32_t m_saveSetting = 0;
    int32_t m_saveFlag = 0;
    int32_t m_scannerEnabled = 0;
};
