/*
 * Lists SANE devices, finds one that opens and turns a single scan into a QImage. Start() has to
 * run before any other SANE call. A scan opens the device, sets mode, depth and resolution,
 * starts, asks for the frame's parameters, reads bytes until the frame ends and only then builds
 * the image. Options must be set before the start, and the parameters are reliable only after it.
 */
#include "platform/Scanner.h"

#include "platform/SystemError.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <memory>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace scanner {

namespace {
constexpr int ScannerError = 32100;

struct SaneLibrary {
    bool ok = false;
    SaneLibrary() {
        SANE_Int version = 0;
        ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneLibrary() {
        if (ok)
            sane_exit();
    }
};

void Start() {
    // A function static is built once, even with several threads calling, and destroyed at program
    // exit. A failed start is remembered too: ok stays false, so later calls throw again without a
    // new attempt.
    static SaneLibrary library;
    if (!library.ok)
        throw SystemError(
            ScannerError,
            QCoreApplication::translate("Scanner", "The scanner system (SANE) could not be started.")
                .toStdString(),
            "Scanner");
}

[[noreturn]] void Fail(const std::string& what, SANE_Status status) {
    throw SystemError(ScannerError, what + ": " + sane_strstatus(status), "Scanner");
}

// Runs however Scan is left, also when Fail throws halfway through reading. SANE wants sane_cancel
// to end a started scan, even one read to its end.
struct HandleCloser {
    void operator()(void* h) const {
        sane_cancel(static_cast<SANE_Handle>(h));
        sane_close(static_cast<SANE_Handle>(h));
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle Open(const std::string& name) {
    SANE_Handle h = nullptr;
    SANE_Status st = sane_open(name.c_str(), &h);
    if (st != SANE_STATUS_GOOD)
        Fail(QCoreApplication::translate("Scanner", "The scanner %1 cannot be opened")
                 .arg(QString::fromStdString(name))
                 .toStdString(),
             st);
    return Handle(h);
}

// Finds a named option that is active and can be set, or gives -1. Callers look it up anew each
// time, because setting one option, such as the mode, can switch others on or off.
int FindOption(SANE_Handle h, const char* name) {
    SANE_Int count = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    // Option 0 holds the number of options, itself included, so a count of 5 leaves options 1 to 4
    // to search.
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
            SANE_OPTION_IS_SETTABLE(d->cap))
            return i;
    }
    return -1;
}

bool StringOffered(const SANE_Option_Descriptor* d, const char* value) {
    if (d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return true;
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        if (std::strcmp(*s, value) == 0)
            return true;
    return false;
}

bool SetString(SANE_Handle h, const char* option, const char* value) {
    int i = FindOption(h, option);
    if (i < 0 || !StringOffered(sane_get_option_descriptor(h, i), value))
        return false;
    std::string buf(value);
    // The buffer must have the option's declared size, since the backend may write the value it
    // chose back into it. "Gray" needs 5 bytes with its terminator; a declared size of 32 makes it
    // 32.
    buf.resize(std::max<size_t>(buf.size() + 1, size_t(sane_get_option_descriptor(h, i)->size)), '\0');
    return sane_control_option(h, i, SANE_ACTION_SET_VALUE, buf.data(), nullptr) == SANE_STATUS_GOOD;
}

bool SetNumber(SANE_Handle h, const char* option, double value) {
    int i = FindOption(h, option);
    if (i < 0)
        return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    // Fixed-point options carry 16 fraction bits, so 300 is sent as 300 * 65536 = 19660800;
    // integer options get the rounded number.
    SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(std::lround(value));
    if (d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_INT)
        return false;
    // The backend rounds to what it allows and says so through the info bits.
    return sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
}

// Unlike FindOption this also accepts options that cannot be set, so a device with one fixed
// resolution still reports it. If the count cannot be read it stays 0 and the fallback is
// returned.
double GetNumber(SANE_Handle h, const char* option, double fallback) {
    SANE_Int count = 0;
    sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d || !d->name || std::strcmp(d->name, option) != 0 || !SANE_OPTION_IS_ACTIVE(d->cap))
            continue;
        SANE_Word w = 0;
        if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
            return fallback;
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
    }
    return fallback;
}
} // namespace

std::vector<Device> ListDevices() {
    Start();
    const SANE_Device** list = nullptr;
    SANE_Status st = sane_get_devices(&list, SANE_TRUE);
    if (st != SANE_STATUS_GOOD)
        Fail(QCoreApplication::translate("Scanner", "The scanners cannot be listed").toStdString(), st);
    std::vector<Device> out;
    for (int i = 0; list && list[i]; ++i)
        out.push_back({list[i]->name ? list[i]->name : "", list[i]->vendor ? list[i]->vendor : "",
                       list[i]->model ? list[i]->model : "", list[i]->type ? list[i]->type : ""});
    return out;
}

bool CanOpen(const std::string& device) {
    try {
        Start();
        SANE_Handle h = nullptr;
        if (sane_open(device.c_str(), &h) != SANE_STATUS_GOOD)
            return false;
        sane_close(h);
        return true;
    } catch (const SystemError&) {
        return false;
    }
}

std::string Resolve(const std::string& preferred) {
    // An empty name would open the first device and then be returned as empty; skipping it lets
    // the list supply a real name.
    if (!preferred.empty() && CanOpen(preferred))
        return preferred;
    try {
        for (const Device& d : ListDevices())
            if (CanOpen(d.name))
                return d.name;
    } catch (const SystemError&) {
    }
    return {};
}

ScanResult Scan(const ScanRequest& request) {
    Start();
    Handle handle = Open(request.device);
    SANE_Handle h = handle.get();
    // Bilevel where the device offers a lineart mode (or a depth of 1), grey otherwise.
    bool wantBilevel = request.bilevel;
    // A device without lineart may still give one bit per pixel through grey mode with depth 1.
    // Only when that fails too does the request become 8-bit grey.
    if (wantBilevel && !SetString(h, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_LINEART)) {
        SetString(h, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
        if (!SetNumber(h, SANE_NAME_BIT_DEPTH, 1))
            wantBilevel = false;
    }
    if (!wantBilevel) {
        SetString(h, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
        SetNumber(h, SANE_NAME_BIT_DEPTH, 8);
    }
    if (request.dpi > 0)
        SetNumber(h, SANE_NAME_SCAN_RESOLUTION, request.dpi);
    // Read back, since the backend may have rounded: asked for 310, a device may settle on 300,
    // and the image must carry that. 300 is assumed when nothing was asked and nothing can be
    // read.
    const int dpi =
        int(std::lround(GetNumber(h, SANE_NAME_SCAN_RESOLUTION, request.dpi > 0 ? request.dpi : 300)));

    SANE_Status st = sane_start(h);
    if (st != SANE_STATUS_GOOD)
        Fail(QCoreApplication::translate("Scanner", "The scan could not be started").toStdString(), st);
    SANE_Parameters p;
    st = sane_get_parameters(h, &p);
    if (st != SANE_STATUS_GOOD)
        Fail(QCoreApplication::translate("Scanner", "The scan parameters cannot be read").toStdString(), st);
    // Three-pass devices send red, green and blue as separate frames, which the single read loop
    // below does not combine.
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB)
        Fail(QCoreApplication::translate("Scanner", "The scanner sends frames this program cannot read")
                 .toStdString(),
             SANE_STATUS_UNSUPPORTED);
    std::vector<uint8_t> data;
    if (p.lines > 0)
        data.reserve(size_t(p.lines) * size_t(p.bytes_per_line));
    std::vector<uint8_t> buf(64 * 1024);
    for (;;) {
        SANE_Int len = 0;
        st = sane_read(h, buf.data(), SANE_Int(buf.size()), &len);
        if (st == SANE_STATUS_EOF)
            break;
        if (st != SANE_STATUS_GOOD)
            Fail(QCoreApplication::translate("Scanner", "The scan failed").toStdString(), st);
        data.insert(data.end(), buf.begin(), buf.begin() + len);
    }
    const int width = p.pixels_per_line;
    // The height comes from the bytes received, as a device may not know it beforehand. An
    // incomplete last line is dropped: 1000 bytes at 300 a line make 3 lines.
    const int lines = p.bytes_per_line > 0 ? int(data.size() / size_t(p.bytes_per_line)) : 0;
    if (width <= 0 || lines <= 0)
        Fail(QCoreApplication::translate("Scanner", "The scanner sent an empty page").toStdString(),
             SANE_STATUS_IO_ERROR);

    ScanResult result;
    result.dpi = dpi;
    if (p.depth == 1 && p.format == SANE_FRAME_GRAY) {
        result.image = QImage(width, lines, QImage::Format_Mono);
        result.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // a set bit is black
        // Copied line by line because QImage pads its lines to 4 bytes, while SANE has its own
        // line length. A width of 1003 takes (1003 + 7) / 8 = 126 bytes.
        for (int y = 0; y < lines; ++y)
            std::memcpy(result.image.scanLine(y), data.data() + size_t(y) * p.bytes_per_line,
                        size_t((width + 7) / 8));
    } else if (p.format == SANE_FRAME_GRAY) {
        result.image = QImage(width, lines, QImage::Format_Grayscale8);
        for (int y = 0; y < lines; ++y) {
            const uint8_t* src = data.data() + size_t(y) * p.bytes_per_line;
            uchar* dst = result.image.scanLine(y);
            // Of a 16-bit sample only the second byte is kept, the high one in little-endian
            // order: 0xABCD becomes 0xAB.
            for (int x = 0; x < width; ++x)
                dst[x] = p.depth == 16 ? src[2 * x + 1] : src[x];
        }
    } else {
        result.image = QImage(width, lines, QImage::Format_RGB888);
        for (int y = 0; y < lines; ++y) {
            const uint8_t* src = data.data() + size_t(y) * p.bytes_per_line;
            uchar* dst = result.image.scanLine(y);
            for (int x = 0; x < width * 3; ++x)
                dst[x] = p.depth == 16 ? src[2 * x + 1] : src[x];
        }
    }
    // 300 dpi become 300 / 0.0254 = 11811 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    result.image.setDotsPerMeterX(dpm);
    result.image.setDotsPerMeterY(dpm);
    return result;
}

} // namespace scanner
