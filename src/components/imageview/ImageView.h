#pragma once
#include "components/imageview/DisplayPage.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <sys/types.h>
#include <vector>

// The image view component: decodes, turns, zooms, fits, saves, scans and
// prints one page. Members keep the names of the component contract.
//
// The decoded page is kept until another file is loaded or the image is
// closed, so repainting, scrolling and resizing never decode again; what is
// drawn is made from it on demand and only for the visible part when the
// whole would be large.
class Prompts;
class QPrinter;

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // Loads the file for showing. Takes the path as the display passes it,
    // enclosed in double quotes, as text of fs::DecodeName. Throws SystemError
    // 4453 for a file it cannot decode (the view is then empty) and the file
    // error numbers when the file cannot be reached. Loading the unchanged file that is already shown
    // keeps the decoded page.
    void SetFileName(const QString& quotedPath);
    QString FileName() const { return m_fileName; }

    // 16-bit degrees, clockwise; 1 means not turned. Drawn to the nearest quarter turn.
    int16_t Rotation() const { return m_rotation; }
    void SetRotation(int16_t degrees);
    // Percent of full size. Setting it puts the percent in force instead of
    // the fit mode; a value below 1 changes nothing. Reads 0 while a fit mode
    // is in force, so copying FitMode and then Zoom from one view to another
    // carries the fit over.
    int32_t Zoom() const { return m_useZoom ? m_zoom : 0; }
    void SetZoom(int32_t percent);
    // 1: the whole page fits the view; 0: the page width fits, with a
    // vertical scroll bar when the page is longer; -1 (set while the window
    // lays out) fits the whole page like 1. Setting it puts the fit in force.
    int16_t FitMode() const { return m_fitMode; }
    void SetFitMode(int16_t mode);
    // Kept for the callers; they do not change the drawing.
    void SetDisplayFlag(bool flag) { m_displayFlag = flag; }
    void SetDisplaySetting(int32_t value) { m_displaySetting = value; }
    void SetSaveSetting(int32_t value) { m_saveSetting = value; }
    void SetSaveFlag(int32_t value) { m_saveFlag = value; }
    // Redraws with the values above.
    void Refresh();
    // Writes the picture as shown (turned) over the file it was loaded from:
    // a new file beside it renamed into place, format and pages kept.
    void SaveImage();
    // Releases the loaded file and empties the view.
    void CloseImage();
    // Decodes these files (quoted paths) on a worker thread, so that loading
    // one of them later finds its page ready if the file has not changed
    // since. Forgets earlier files not named again. Never throws.
    void Prefetch(const QStringList& quotedPaths);

    // Scanner and printer members (ImageViewDevices.cpp). Setting
    // ScannerEnabled to 1 reads back 1 only when a scanner can be opened.
    void SetScannerEnabled(int32_t value);
    int32_t ScannerEnabled() const;
    // One scanned page replaces the shown image; SaveImage then writes it
    // over the scan target, in that file's own format or, for a file that
    // does not exist yet, in the one its extension names.
    void AcquireImage();
    // The file the next scan is saved to (a path as text of fs::DecodeName);
    // without one, the file that was loaded. Loading a file clears it.
    void SetScanTarget(const QString& path);
    // Lets the operator choose the scanner from the devices there are.
    void SelectScanner();
    void EndScannerSelection();
    void SetScannerDevice(const QString& device) { m_scannerDevice = device; }
    QString ScannerDevice() const { return m_scannerDevice; }
    // Shows the print dialog; false when the operator cancelled it. The
    // choice of printer, copies and page stays with the view.
    bool PrintSetup();
    // Prints the page as shown (turned) as a job named after the image file,
    // placed by PrintPlacement. Returns when the job is handed over; throws
    // SystemError when it cannot be.
    void PrintImage();
    QPrinter* Printer() const { return m_printer.get(); }
    // Dialogs of the scanner and printer members go through these prompts when set.
    void SetPrompts(Prompts* prompts) { m_prompts = prompts; }

    bool HasImage() const { return bool(m_page.pix); }
    // The loaded page's own pixel size (not turned); empty without a page.
    QSize PageSize() const { return m_page.full; }
    // Display pixels per page pixel in force, and the size of the drawn page.
    double Scale() const { return m_scale; }
    QSize ContentSize() const { return m_content; }
    // How many files this view has decoded, for checking that redraws reuse the page.
    int Decodes() const { return m_decodes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct FileStamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        long long mtime = 0, ctime = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Decoded {
        FileStamp stamp;
        imageview::DisplayPage page;
        bool ok = false;
    };
    struct Ahead {
        std::string native;
        std::future<Decoded> result;
    };
    static bool StampOf(const std::string& native, FileStamp* stamp);
    void ForgetAhead();
    void Relayout();
    void DropPage();
    int Turns() const;

    QString m_fileName;
    std::string m_native;
    FileStamp m_stamp;
    imageview::DisplayPage m_page;
    int m_decodes = 0;
    std::vector<Ahead> m_ahead; // pages being decoded ahead, at most a few

    int16_t m_rotation = 1;
    int32_t m_zoom = 100;
    bool m_useZoom = false;
    int16_t m_fitMode = 1;
    bool m_displayFlag = false;
    int32_t m_displaySetting = 0;
    int32_t m_saveSetting = 0;
    int32_t m_saveFlag = 0;
    int32_t m_scannerEnabled = 0;
    QString m_scannerDevice;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    // A scan shown in place of the file, at full resolution, and the file it replaces.
    imaging::PixPtr m_scan;
    std::string m_scanTarget;
    void SaveScan();

    double m_scale = 0; // display pixels per full page pixel
    QSize m_content;    // turned page at m_scale
    bool m_inRelayout = false;

    // What was last drawn: the whole page, or the visible part of a large one.
    QImage m_drawn;
    QRect m_drawnRect; // in turned kept-page pixels
    double m_drawnScale = 0;
    int m_drawnTurns = -1;
};
