// The image view's scanner and printer members.
#include "components/imageview/ImageView.h"

#include "components/imageview/PrintPlacement.h"
#include "imaging/PixImage.h"
#include "imaging/PixelLimit.h"
#include "platform/FileNames.h"
#include "platform/Fs.h"
#include "platform/Prompts.h"
#include "platform/ReplaceFile.h"
#include "platform/Scanner.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <allheaders.h>
#include <chrono>
#include <future>

namespace {

[[noreturn]] void Fail(int number, const std::string& why) {
    throw SystemError(number, why, "ImageView");
}

// A scanned page as a Leptonica image: 1 bpp (1 = black), 8 bpp grey or 32 bpp colour.
imaging::PixPtr FromScan(const QImage& image, int dpi) {
    // Format_Mono becomes 1 bpp and Format_Grayscale8 becomes 8 bpp. Any other format is read
    // pixel by pixel as colour into 32 bpp.
    const int w = image.width(), h = image.height();
    const bool mono = image.format() == QImage::Format_Mono;
    const bool grey = image.format() == QImage::Format_Grayscale8;
    imaging::PixPtr pix(pixCreate(w, h, mono ? 1 : grey ? 8 : 32));
    if (!pix)
        Fail(ErrorNumber::InvalidPicture, imaging::Failure("keep the scanned page"));
    l_uint32* data = pixGetData(pix.get());
    // Leptonica counts the row stride in 32-bit words, so it is added to an l_uint32 pointer, not
    // to a byte pointer.
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < h; ++y) {
        l_uint32* line = data + y * wpl;
        const uchar* src = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (mono) {
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1 with
                // mask 0x20. The image's colour table is not consulted, so a set bit has to mean
                // black already.
                if (src[x >> 3] & (0x80 >> (x & 7)))
                    SET_DATA_BIT(line, x);
            } else if (grey) {
                // Leptonica keeps pixels in 32-bit words, so on little-endian machines the bytes
                // of a row are not in pixel order. The macro allows for that; a plain memcpy of
                // the row would not.
                SET_DATA_BYTE(line, x, src[x]);
            } else {
                const QRgb c = image.pixel(x, y);
                l_uint32 px;
                composeRGBPixel(qRed(c), qGreen(c), qBlue(c), &px);
                line[x] = px;
            }
        }
    }
    // The resolution travels with the picture: PrintImage reads it back for the printed size, and
    // a following AcquireImage for its dpi.
    pixSetResolution(pix.get(), dpi, dpi);
    return pix;
}

// The format the file to be replaced is in, or the one its extension names.
int TargetFormat(const std::string& path, bool bilevel) {
    l_int32 format = IFF_UNKNOWN;
    // The content of an existing file wins over its name, so a PNG stored as page.jpg stays a PNG.
    // A file whose format is not recognised is treated by its extension.
    if (fs::IsRegularFile(path) && findFileFormat(path.c_str(), &format) == 0 && format != IFF_UNKNOWN)
        return format;
    // Without a dot, npos + 1 wraps to 0 and the whole path is taken as the extension; a path such
    // as "out/scan" then matches no name and ends as TIFF.
    std::string ext = path.substr(path.find_last_of('.') + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "jpg" || ext == "jpeg")
        return IFF_JFIF_JPEG;
    if (ext == "png")
        return IFF_PNG;
    if (ext == "bmp")
        return IFF_BMP;
    if (ext == "gif")
        return IFF_GIF;
    if (ext == "pbm" || ext == "pgm" || ext == "pnm")
        return IFF_PNM;
    // G4 holds only 1 bpp pictures, so grey and colour scans get LZW.
    return bilevel ? IFF_TIFF_G4 : IFF_TIFF_LZW;
}

// The scan in a depth that the format can hold.
imaging::PixPtr ForFormat(PIX* scan, int format) {
    const bool bilevelOnly = format == IFF_TIFF_G4 || format == IFF_TIFF_G3;
    // A grey or colour scan going into a fax-coded TIFF is reduced to black and white: grey values
    // below 128 become black. A failed conversion comes back as null, which SaveScan reports.
    if (bilevelOnly && pixGetDepth(scan) != 1) {
        imaging::PixPtr grey(pixConvertTo8(scan, 0));
        return imaging::PixPtr(grey ? pixThresholdToBinary(grey.get(), 128) : nullptr);
    }
    // JPEG has no 1 bpp form. The arguments map 0 bits to 255 and 1 bits to 0, so paper stays
    // white and ink black.
    if (format == IFF_JFIF_JPEG && pixGetDepth(scan) == 1)
        return imaging::PixPtr(pixConvert1To8(nullptr, scan, 255, 0));
    // The clone shares its pixels with the scan by reference count, so the result must not be
    // modified in place.
    return imaging::PixPtr(pixClone(scan));
}

} // namespace

void ImageView::SetScanTarget(const QString& path) {
    // While this is empty, AcquireImage falls back to the loaded file. SaveScan reads it at saving
    // time, so setting it after a scan redirects that scan.
    m_scanTarget = fs::EncodeName(path).toStdString();
}

void ImageView::SetScannerEnabled(int32_t value) {
    // Cleared first so that both early returns leave the scanner disabled; that is how the caller
    // learns that no device was found.
    m_scannerEnabled = 0;
    if (value == 0)
        return;
    const std::string device = scanner::Resolve(m_scannerDevice.toStdString());
    if (device.empty())
        return;
    // The resolved name replaces the requested one, so AcquireImage scans from the device that was
    // found here.
    m_scannerDevice = QString::fromStdString(device);
    m_scannerEnabled = 1;
}

int32_t ImageView::ScannerEnabled() const {
    return m_scannerEnabled;
}

void ImageView::SelectScanner() {
    const std::vector<scanner::Device> devices = scanner::ListDevices();
    if (devices.empty())
        Fail(ErrorNumber::FileNotFound, tr("No scanner was found on this computer.").toStdString());
    // The dialog lives on the stack and owns the layout, list and buttons created below, so they
    // go away with it on return.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Select Source"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lstSources");
    for (const scanner::Device& d : devices) {
        auto* item = new QListWidgetItem(QString::fromStdString(d.Label()), list);
        // The label is for the operator; the device name is kept beside it because that is what
        // m_scannerDevice holds and what the preselection compares.
        item->setData(Qt::UserRole, QString::fromStdString(d.name));
        if (QString::fromStdString(d.name) == m_scannerDevice)
            list->setCurrentItem(item);
    }
    // When the current device is not in the list the first one is preselected, so accepting at
    // once still yields a device.
    if (!list->currentItem())
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    const int result = m_prompts ? m_prompts->RunModal(dialog) : dialog.exec();
    // Cancelling keeps the earlier device. Accepting changes only the name; m_scannerEnabled is
    // not touched here.
    if (result == QDialog::Accepted && list->currentItem())
        m_scannerDevice = list->currentItem()->data(Qt::UserRole).toString();
}

void ImageView::EndScannerSelection() {
    // The choice is complete when the selection dialog closes.
}

// Everything that can fail in scanning and converting comes before the shown page is dropped, so
// an exception from there leaves the old page and target in place.
void ImageView::AcquireImage() {
    if (!m_scannerEnabled)
        Fail(ErrorNumber::FileNotFound, tr("No scanner is enabled.").toStdString());
    // Settled before the wait below, which runs the event loop. It is empty when neither a target
    // nor a file is set; the scan is then still shown, but SaveScan refuses it.
    const std::string target = m_scanTarget.empty() ? m_native : m_scanTarget;
    // Scan like the page it replaces: its resolution, bilevel or grey.
    int dpi = 300;
    bool bilevel = true;
    if (m_page.pix) {
        // The kept page may be a reduced copy with a reduced resolution, so dividing by the kept
        // fraction restores the original: 100 dpi at 0.5 gives 200. A page without a resolution
        // gives 0 and the default of 300 stays.
        const int kept = int(pixGetXRes(m_page.pix.get()) / (m_page.kept > 0 ? m_page.kept : 1.0) + 0.5);
        if (kept > 0)
            dpi = kept;
        // The depth of a reduced copy is not relied on: any page kept below full size asks for a
        // bilevel scan.
        bilevel = pixGetDepth(m_page.pix.get()) == 1 || m_page.kept < 1.0;
    }
    // The scan runs on a worker thread so that the windows keep painting;
    // input waits, as the command that asked for the scan blocks commands.
    const scanner::ScanRequest request{m_scannerDevice.toStdString(), dpi, bilevel};
    // The lambda holds its own copy of the request, so the worker thread touches no member of the
    // view.
    std::future<scanner::ScanResult> pending =
        std::async(std::launch::async, [request] { return scanner::Scan(request); });
    while (pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // An exception thrown by the scan on the worker thread is thrown again here, on the caller's
    // thread.
    const scanner::ScanResult scan = pending.get();
    imaging::PixPtr pix = FromScan(scan.image, scan.dpi);
    ForgetAhead();
    DropPage();
    // The shown page and m_scan share one picture by reference count, so either can be released
    // without the other losing its pixels.
    m_page.pix.reset(pixClone(pix.get()));
    m_page.full = m_page.size = QSize(pixGetWidth(pix.get()), pixGetHeight(pix.get()));
    m_page.kept = 1.0;
    m_scan = std::move(pix);
    m_scanTarget = target;
    m_stamp = {}; // the file on disk is not what the view shows now
    Relayout();
    viewport()->update();
}

// Needs a scan in m_scan. Scan and target are cleared only after the commit, so a save that throws
// leaves both in place for another attempt.
void ImageView::SaveScan() {
    const std::string target = m_scanTarget;
    if (target.empty())
        Fail(ErrorNumber::PathFileAccess, tr("There is no file to save the scan over.").toStdString());
    const int format = TargetFormat(target, pixGetDepth(m_scan.get()) == 1);
    imaging::PixPtr out = ForFormat(m_scan.get(), format);
    if (!out)
        Fail(ErrorNumber::InvalidPicture, imaging::Failure("convert the scan for " + target));
    fs::ReplaceFile file(target, "scan");
    FILE* stream = file.Stream();
    // JPEG has its own call because pixWriteStream takes no quality argument; 95 is the quality
    // and 0 selects a non-progressive file.
    const bool written = format == IFF_JFIF_JPEG ? pixWriteStreamJpeg(stream, out.get(), 95, 0) == 0
                                                 : pixWriteStream(stream, out.get(), format) == 0;
    if (!written)
        Fail(ErrorNumber::PathFileAccess, imaging::Failure("write the scan beside " + target));
    // Reached only after a complete write, so a failed one is never committed over the target.
    file.Commit();
    m_scan.reset();
    m_scanTarget.clear();
}

bool ImageView::PrintSetup() {
    // Created on first use and then kept, so PrintImage prints with the choices made in this
    // dialog. PrintImage creates it the same way when no setup came first.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(tr("Print"));
    const int result = m_prompts ? m_prompts->RunModal(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void ImageView::PrintImage() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_printer->isValid())
        Fail(ErrorNumber::DeviceIO, tr("No printer is available.").toStdString());
    // Print from the full page, not the reduced copy kept for the screen.
    imaging::PixPtr page;
    // A scan not yet saved exists only in memory, so it takes precedence over the file.
    if (m_scan)
        page.reset(pixClone(m_scan.get()));
    else if (!m_native.empty()) {
        const std::vector<uint8_t> bytes = fs::ReadAll(m_native);
        // The headers are checked before pixReadMem, so a picture that does not fit is refused
        // before memory is allocated for its pixels.
        const imaging::HeaderCheck check = imaging::CheckHeaders(bytes.data(), bytes.size(), false);
        if (check.result != imaging::HeaderCheck::Fits)
            Fail(ErrorNumber::InvalidPicture, "Cannot print " + m_native + ": " + check.why);
        page.reset(pixReadMem(bytes.data(), bytes.size()));
    }
    if (!page)
        Fail(ErrorNumber::InvalidPicture, m_native.empty()
                                              ? "No picture is loaded to print."
                                              : imaging::Failure("read " + m_native + " for printing"));
    const int turns = Turns();
    imaging::PixPtr turned(turns ? pixRotateOrth(page.get(), turns) : pixClone(page.get()));
    if (!turned)
        Fail(ErrorNumber::InvalidPicture, imaging::Failure("turn the page for printing"));
    // Read from the unturned page and swapped for odd turns so that the printed size stays right:
    // a 204 x 98 dpi fax turned once is 98 x 204 dpi.
    int xres = pixGetXRes(page.get()), yres = pixGetYRes(page.get());
    if (turns % 2)
        std::swap(xres, yres);
    // Colormapped pixels are indexes, not grey values, so the map is resolved before the depth is
    // used to judge the picture.
    imaging::PixPtr plain(pixGetColormap(turned.get())
                              ? pixRemoveColormap(turned.get(), REMOVE_CMAP_BASED_ON_SRC)
                              : pixClone(turned.get()));
    // Depths such as 2, 4 or 16 bpp are widened to 32, leaving three depths for the conversion to
    // QImage.
    if (plain && pixGetDepth(plain.get()) != 1 && pixGetDepth(plain.get()) != 8 &&
        pixGetDepth(plain.get()) != 32)
        plain.reset(pixConvertTo32(plain.get()));
    const QImage image = plain ? imaging::ToQImage(plain.get()) : QImage();
    if (image.isNull())
        Fail(ErrorNumber::InvalidPicture, tr("The page cannot be prepared for printing.").toStdString());

    // The job (and the file a PDF printer makes) is named after the image file.
    const std::string& shownFile = m_scan && !m_scanTarget.empty() ? m_scanTarget : m_native;
    // The name has to be set before the painter begins, because beginning starts the job.
    if (!shownFile.empty())
        m_printer->setDocName(QFile::decodeName(QByteArray::fromStdString(fs::BaseName(shownFile))));
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        Fail(ErrorNumber::DeviceIO,
             "The printer " + m_printer->printerName().toStdString() + " cannot be started.");
    // Without this Qt would send a bilevel page as a lossy colour JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The painter's origin is the top-left corner of the printable area.
    const QRectF area(QPointF(), m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size());
    painter.drawImage(PrintPlacement(image.size(), xres, yres, area, m_printer->resolution()), image);
    // Ended explicitly because the painter's destructor could not report a failed hand-over.
    if (!painter.end())
        Fail(ErrorNumber::DeviceIO, tr("The page could not be handed to the printer.").toStdString());
}
