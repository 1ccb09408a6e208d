/*
 * Shows one page of an image file in a scroll area, zoomed or fitted and turned, and saves the
 * turn back to the file. SetFileName brings the page in, either decoded ahead on another thread by
 * Prefetch or decoded on the spot, and a file stamp tells whether a decoded page still matches its
 * file. Changes of page, zoom, fit, rotation or size go through Relayout, which sets the scale,
 * content size and scroll bars that painting and the mouse handlers rely on. paintEvent keeps its
 * last rendering and asks RenderPart for another when the turn, the scale or the exposed part no
 * longer matches it.
 */
#include "components/imageview/ImageView.h"

#include "components/imageview/ImageSaver.h"
#include "platform/FileNames.h"
#include "platform/Fs.h"
#include "platform/SystemError.h"

#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {
// The drawn copy of the whole page is kept up to this size; beyond it only
// the visible part is drawn.
constexpr qint64 WholeBudget = qint64(48) << 20;
// In percent, so at most 32 display pixels per page pixel. Relayout applies the limit; m_zoom
// keeps the value it was given.
constexpr int MaxZoom = 3200;
const QColor Background(0x80, 0x80, 0x80);

// Takes off one pair of quotes. The size test keeps a lone quote, which both starts and ends the
// text, from counting as a pair.
QString Unquoted(const QString& text) {
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}
} // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // Relayout alone decides when a bar shows. Qt's as-needed policy would judge by the ranges
    // while Relayout is still working them out.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Background);
    viewport()->setPalette(pal);
    // paintEvent fills the exposed area itself, so clearing it beforehand would cost time and
    // could flicker.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

ImageView::~ImageView() = default;

// Two equal stamps mean the same inode with no change seen since. The change time is included
// because a program can set the modification time back, but not this one by the same means. On
// false the stamp is untouched and errno holds the reason.
bool ImageView::StampOf(const std::string& native, FileStamp* stamp) {
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return false;
    *stamp = {st.st_dev, st.st_ino, st.st_size,
              (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
              (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
    return true;
}

void ImageView::SetFileName(const QString& quotedPath) {
    // Loading a file puts aside a scan that was not saved.
    m_scan.reset();
    m_scanTarget.clear();
    const QString path = Unquoted(quotedPath);
    const std::string native = fs::EncodeName(path).toStdString();
    FileStamp stamp;
    // Stamped before any decode: if the file changes while it is being read, the stored stamp is
    // the older one, and the next load decodes again.
    if (!StampOf(native, &stamp)) {
        // Saved first, because freeing the page may overwrite errno.
        const int err = errno;
        DropPage();
        fs::ThrowErrno(err, "open image", native);
    }
    // The same unchanged file keeps its decoded page and its rendering; just the scroll position
    // is reset below.
    if (!(m_page.pix && native == m_native && stamp == m_stamp)) {
        DropPage();
        imageview::DisplayPage page;
        for (auto it = m_ahead.begin(); it != m_ahead.end(); ++it) {
            if (it->native != native)
                continue;
            // get() empties the future, so the entry must go whatever the result. Erasing also
            // invalidates the iterator, which the break below leaves unused.
            Decoded ahead = it->result.get(); // waits for a decode still running
            m_ahead.erase(it);
            // A file changed since, or one that failed, is decoded here again.
            if (ahead.ok && ahead.stamp == stamp)
                page = std::move(ahead.page);
            break;
        }
        if (!page.pix)
            page = imageview::DecodeForDisplay(native); // throws; the view stays empty
        // Counts pages decoded ahead as well, but not a page that was kept.
        ++m_decodes;
        m_page = std::move(page);
        m_native = native;
        m_stamp = stamp;
    }
    m_fileName = path;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Relayout();
    viewport()->update();
}

void ImageView::Prefetch(const QStringList& quotedPaths) {
    std::vector<std::string> wanted;
    for (const QString& quoted : quotedPaths) {
        const std::string native = fs::EncodeName(Unquoted(quoted)).toStdString();
        // At most two pages are decoded ahead, in the order asked for, and the one on show is left
        // out.
        if (!native.empty() && native != m_native && wanted.size() < 2)
            wanted.push_back(native);
    }
    // Forgotten decodes still running finish before they go (std::future waits).
    std::erase_if(m_ahead, [&](const Ahead& a) {
        return std::find(wanted.begin(), wanted.end(), a.native) == wanted.end();
    });
    for (const std::string& native : wanted) {
        // An entry already there is kept even if its file has changed since; SetFileName compares
        // the stamps before using it. This test also catches a name given twice.
        if (std::any_of(m_ahead.begin(), m_ahead.end(), [&](const Ahead& a) { return a.native == native; }))
            continue;
        try {
            // The task owns a copy of the name and touches no member of the view, so it needs no
            // lock. Its result is handed over through the future alone.
            m_ahead.push_back({native, std::async(std::launch::async, [native] {
                                   Decoded d;
                                   if (!StampOf(native, &d.stamp))
                                       return d;
                                   try {
                                       d.page = imageview::DecodeForDisplay(native);
                                       d.ok = true;
                                   } catch (...) {
                                       d.ok = false; // loading it reports the error
                                   }
                                   return d;
                               })});
        } catch (const std::system_error&) {
            // no thread to spare: the page is decoded when it is loaded
        }
    }
}

void ImageView::ForgetAhead() {
    // Blocks until decodes still running have finished, as futures from std::async do when
    // destroyed.
    m_ahead.clear();
}

// Takes any angle; Turns rounds it at each use, so 100 degrees shows as one quarter turn.
void ImageView::SetRotation(int16_t degrees) {
    m_rotation = degrees;
    Relayout();
    viewport()->update();
}

void ImageView::SetZoom(int32_t percent) {
    if (percent < 1)
        return;
    m_zoom = percent;
    m_useZoom = true;
    Relayout();
    viewport()->update();
}

// Mode 0 fits the width and any other value the whole page. Leaving zoom mode also ends panning,
// see CanPan.
void ImageView::SetFitMode(int16_t mode) {
    m_fitMode = mode;
    m_useZoom = false;
    Relayout();
    viewport()->update();
}

void ImageView::Refresh() {
    Relayout();
    viewport()->update();
}

void ImageView::SaveImage() {
    if (m_scan) {
        SaveScan();
        return;
    }
    if (m_native.empty())
        throw SystemError(ErrorNumber::PathFileAccess, "No picture is loaded to save.", "ImageView");
    // Pages decoded ahead are of other files, each checked against its file
    // when it is used: saving this one leaves them be.
    // The page on show spares decoding the file again when it is the whole
    // page and the file has not changed since it was decoded.
    FileStamp now;
    // A reduced copy must not be saved in place of the full page, hence the test of kept. Where
    // any condition fails, null makes SaveTurned read the file.
    PIX* shown = m_page.pix && m_page.kept == 1.0 && StampOf(m_native, &now) && now == m_stamp
                     ? m_page.pix.get()
                     : nullptr;
    imageview::SaveTurned(m_native, Turns(), shown);
    // The file now holds the turned picture: the next load must decode it.
    m_stamp = {};
}

void ImageView::CloseImage() {
    ForgetAhead(); // no decode ahead keeps a file open either
    m_scan.reset();
    m_scanTarget.clear();
    DropPage();
    m_fileName.clear();
    Relayout();
    viewport()->update();
}

void ImageView::DropPage() {
    m_page = {};
    m_native.clear();
    m_stamp = {};
    m_drawn = QImage();
    // No real turn count is -1, so the next paint cannot take the old rendering for a match.
    m_drawnTurns = -1;
}

int ImageView::Turns() const {
    return imageview::QuarterTurns(m_rotation);
}

void ImageView::Relayout() {
    // Setting the bar policies below can resize the viewport and so call resizeEvent, which would
    // enter here again with half the values set.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    const QSize area = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool quarter = Turns() % 2 == 1;
    // The size of the page as turned: a quarter turn swaps the sides.
    const double rw = quarter ? m_page.full.height() : m_page.full.width();
    const double rh = quarter ? m_page.full.width() : m_page.full.height();
    bool needH = false, needV = false;
    double s = 0;
    if (m_page.pix && area.width() > 0 && area.height() > 0) {
        if (m_useZoom) {
            s = std::clamp(m_zoom, 1, MaxZoom) / 100.0;
            // One bar can force the other. With an area of 800 x 600, a bar of 16 and content of
            // 790 x 700, the width fits at first, the height does not, and the vertical bar leaves
            // 784, so both are needed.
            needH = rw * s > area.width();
            needV = rh * s > area.height() - (needH ? bar : 0);
            if (needV && !needH)
                needH = rw * s > area.width() - bar;
        } else if (m_fitMode == 0) {
            // A page of 1000 x 2000 in 800 x 600 gets scale 0.8 and is 1600 high, so a vertical
            // bar is needed and the scale drops to 784 / 1000 for a bar of 16.
            s = area.width() / rw;
            if (rh * s > area.height()) {
                needV = true;
                s = std::max(1, area.width() - bar) / rw;
            }
        } else {
            s = std::min(area.width() / rw, area.height() / rh);
        }
    }
    // Scale 0 stands for nothing to show; paintEvent then stops after the background. Otherwise
    // the content is at least one pixel each way, however small the scale.
    m_scale = s;
    m_content =
        s > 0 ? QSize(std::max(1, int(std::lround(rw * s))), std::max(1, int(std::lround(rh * s)))) : QSize();
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Worked out from the area rather than read from the viewport, whose size may not have
    // followed the new policies yet.
    const int vw = area.width() - (needV ? bar : 0), vh = area.height() - (needH ? bar : 0);
    horizontalScrollBar()->setRange(0, needH ? std::max(0, m_content.width() - vw) : 0);
    horizontalScrollBar()->setPageStep(std::max(1, vw));
    horizontalScrollBar()->setSingleStep(std::max(1, vw / 20));
    verticalScrollBar()->setRange(0, needV ? std::max(0, m_content.height() - vh) : 0);
    verticalScrollBar()->setPageStep(std::max(1, vh));
    verticalScrollBar()->setSingleStep(std::max(1, vh / 20));
    m_inRelayout = false;
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void ImageView::scrollContentsBy(int, int) {
    viewport()->update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), Background);
    if (!m_page.pix || m_scale <= 0 || m_content.isEmpty())
        return;
    const QSize view = viewport()->size();
    // Content smaller than the view is centred, larger content is shifted by the scroll value.
    // FractionAt repeats this sum, and the two must agree for positions under the pointer to be
    // right.
    const int ox = m_content.width() < view.width() ? (view.width() - m_content.width()) / 2
                                                    : -horizontalScrollBar()->value();
    const int oy = m_content.height() < view.height() ? (view.height() - m_content.height()) / 2
                                                      : -verticalScrollBar()->value();
    const QRect shown = QRect(QPoint(ox, oy), m_content).intersected(event->rect());
    if (shown.isEmpty())
        return;

    // Work in the kept page's pixels, turned, at ps display pixels each.
    const int turns = Turns();
    const QSize kept = turns % 2 ? m_page.size.transposed() : m_page.size;
    // With a page scale of 0.25 and a copy kept at half width, each kept pixel covers 0.25 / 0.5 =
    // 0.5 display pixels.
    const double ps = m_scale / m_page.kept;
    const QRect whole(QPoint(0, 0), kept);
    // 32-bit pixels, up to twice the size each way before the painter finishes the reduction.
    const bool drawWhole = ps < 1.0 && qint64(m_content.width()) * m_content.height() * 16 <= WholeBudget;
    // Content of 2048 x 1536 just meets the budget: 3,145,728 pixels * 16 bytes = 50,331,648. The
    // 16 is 4 bytes a pixel, twice the size each way.
    QRect need = whole;
    if (!drawWhole) {
        // The exposed part with a margin, so that small scrolls reuse it.
        const QRect margin = shown.adjusted(-64, -64, 64, 64).translated(-ox, -oy);
        // Rounded outwards, so that pixels partly in view are included. right() and bottom() name
        // the last pixel itself, hence the + 1.
        need = QRect(QPoint(int(std::floor(margin.left() / ps)), int(std::floor(margin.top() / ps))),
                     QPoint(int(std::ceil((margin.right() + 1) / ps)),
                            int(std::ceil((margin.bottom() + 1) / ps))))
                   .intersected(whole);
    }
    // The part this paint cannot do without, with no margin. Testing the kept rendering against
    // it, rather than against need, is what lets small scrolls reuse that rendering.
    const QRect exposedKept = drawWhole ? whole
                                        : QRect(QPoint(int(std::floor((shown.left() - ox) / ps)),
                                                       int(std::floor((shown.top() - oy) / ps))),
                                                QPoint(int(std::ceil((shown.right() + 1 - ox) / ps)) - 1,
                                                       int(std::ceil((shown.bottom() + 1 - oy) / ps)) - 1))
                                              .intersected(whole);
    if (m_drawn.isNull() || m_drawnTurns != turns || m_drawnScale != ps ||
        !m_drawnRect.contains(exposedKept)) {
        m_drawn = imageview::RenderPart(m_page.pix.get(), need, turns, ps);
        // Smoothed drawing is fastest from 32-bit pixels; convert once, not at every paint.
        if (ps < 1.0 && !m_drawn.isNull())
            m_drawn = m_drawn.convertToFormat(QImage::Format_RGB32);
        m_drawnRect = need;
        m_drawnScale = ps;
        m_drawnTurns = turns;
    }
    if (m_drawn.isNull())
        return;
    // Placed by page coordinates, not by the size of m_drawn, which a rough reduction may leave
    // somewhat larger or smaller; the painter stretches it to fit.
    const QRectF target(ox + m_drawnRect.left() * ps, oy + m_drawnRect.top() * ps, m_drawnRect.width() * ps,
                        m_drawnRect.height() * ps);
    // Reduced pages are finished smoothly; enlarged pixels stay sharp.
    p.setRenderHint(QPainter::SmoothPixmapTransform, ps < 1.0);
    // The rendering reaches beyond the exposed part by its margin, and the clip keeps that from
    // being drawn.
    p.setClipRect(shown);
    p.drawImage(target, m_drawn);
}

// Where a viewport point falls on the content, from 0 to 1 each way. Content 400 wide in a view of
// 800 starts at 200, so x = 300 gives 0.25; points outside are clamped to the edge.
QPointF ImageView::FractionAt(QPoint pos) const {
    if (m_content.isEmpty())
        return {0.5, 0.5};
    const QSize view = viewport()->size();
    const int ox = m_content.width() < view.width() ? (view.width() - m_content.width()) / 2
                                                    : -horizontalScrollBar()->value();
    const int oy = m_content.height() < view.height() ? (view.height() - m_content.height()) / 2
                                                      : -verticalScrollBar()->value();
    return {std::clamp((pos.x() - ox) / double(m_content.width()), 0.0, 1.0),
            std::clamp((pos.y() - oy) / double(m_content.height()), 0.0, 1.0)};
}

// The bars clamp to their ranges, so a new zoom must have gone through Relayout before this is
// called.
void ImageView::ScrollTo(QPoint offsets) {
    horizontalScrollBar()->setValue(offsets.x());
    verticalScrollBar()->setValue(offsets.y());
}

// Fit to width can scroll too, but dragging is for zoom mode.
bool ImageView::CanPan() const {
    return m_useZoom && (horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0);
}

void ImageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A wheel notch is 120, and fine wheels send less. The rest is carried over: three events of
    // 50 make 150, one step with 30 left. Division towards zero treats both directions alike.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest %= 120;
    if (steps != 0)
        emit ZoomWheel(steps, event->position().toPoint());
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && CanPan()) {
        m_dragFrom = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragFrom) {
        const QPoint now = event->position().toPoint();
        const QPoint moved = now - *m_dragFrom;
        // Moved along each time, so that the next event yields just the step since this one.
        m_dragFrom = now;
        // The page follows the pointer.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragFrom && event->button() == Qt::LeftButton) {
        m_dragFrom.reset();
        viewport()->unsetCursor();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Ends a drag still open, as the receiver of the signal may change the zoom and with it
        // the scroll ranges.
        m_dragFrom.reset();
        viewport()->unsetCursor();
        emit DoubleClicked(event->position().toPoint());
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}
