/*
 * Paints one strip cell from the values the model returns for its roles, and sizes cells from the
 * thumbnail side given at construction. The state decides the turn, the cross and the badges, and
 * it is used even while the image is still missing. The layers go down in a fixed order,
 * background, page, cross, badges, number, so that the marks lie on top of the page. The size hint
 * ignores the index, which the strip's uniform item sizes depend on.
 */
#include "review/strip/StripDelegate.h"

#include "review/strip/RecordStates.h"
#include "review/strip/StripModel.h"

#include <QApplication>
#include <QPainter>
#include <QTransform>

namespace {
// sizeHint and paint share these two values; the number's band has room only as long as both use
// them.
constexpr int Margin = 6;
constexpr int NumberHeight = 16;

} // namespace

StripDelegate::StripDelegate(int thumbnailSide, QObject* parent)
    : QStyledItemDelegate(parent), m_side(thumbnailSide) {}

// A record can carry several badges at once; one that could not be read has none.
QVector<StripDelegate::Badge> StripDelegate::Badges(const RecordState& state) {
    // Colours follow the button panels of the main window: red delete, green mark, blue enhance.
    QVector<Badge> badges;
    if (!state.valid)
        return badges;
    if (state.deleted)
        badges.push_back({tr("Deleted"), QColor(0xC0, 0x20, 0x20)});
    if (state.marked)
        badges.push_back({tr("Marked"), QColor(0x00, 0x90, 0x00)});
    if (state.rotation != 0)
        badges.push_back({QString::fromUtf8("\u21bb %1°").arg(state.rotation), QColor(0xD0, 0x70, 0x00)});
    if (state.enhanced)
        badges.push_back({tr("Enhanced"), QColor(0x20, 0x40, 0xC0)});
    return badges;
}

QSize StripDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // A side of 112 gives a cell 124 wide and 140 high.
    return {m_side + 2 * Margin, m_side + 2 * Margin + NumberHeight};
}

void StripDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // The view paints its cells with one painter, so the pen, font, brush and transform changed
    // here are put back at the end.
    painter->save();
    const QRect cell = option.rect;
    const bool current = index.data(StripModel::CurrentRole).toBool();
    const QPalette& pal = option.palette;
    painter->fillRect(cell, current ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));

    const RecordState state = index.data(StripModel::StateRole).value<RecordState>();
    const QRect box(cell.left() + Margin, cell.top() + Margin, m_side, m_side);
    const QImage thumb = index.data(Qt::DecorationRole).value<QImage>();
    // Rounds the turn to the nearest quarter, after bringing negative angles into 0 to 359. -90
    // becomes 270 and gives 3; 350 gives 4, which the last step brings back to 0.
    const int turns = ((state.rotation % 360 + 360) % 360 + 45) / 90 % 4;
    QSize page = thumb.isNull() ? QSize(m_side * 17 / 22, m_side) : thumb.size();
    // A quarter turn swaps width and height, so the page is fitted to the box in its turned shape.
    if (turns % 2)
        page.transpose();
    const QSize fitted = page.scaled(box.size(), Qt::KeepAspectRatio);
    // QRect::center rounds down for an even size, hence the added 1: in a 112 box at 0 the centre
    // is 55, and a page 112 wide starts at 55 - 56 + 1 = 0.
    const QRect target(box.center().x() - fitted.width() / 2 + 1, box.center().y() - fitted.height() / 2 + 1,
                       fitted.width(), fitted.height());
    if (thumb.isNull()) {
        // Not made yet (or not a picture): a blank page in its place.
        painter->fillRect(target, QColor(0xF4, 0xF4, 0xF4));
        painter->setPen(QColor(0x90, 0x90, 0x90));
        painter->drawRect(target.adjusted(0, 0, -1, -1));
    } else {
        painter->fillRect(target, Qt::white);
        // Drawn as the view will show it: turned by the pending turn.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The painter rotates about its origin, so the origin moves to the middle of the page
        // first.
        painter->translate(target.center() + QPointF(0.5, 0.5));
        painter->rotate(90.0 * turns);
        // Drawing happens in the coordinates before the turn, so the fitted size is swapped back
        // for a quarter turn.
        const QSize unturned = turns % 2 ? fitted.transposed() : fitted;
        painter->drawImage(
            QRectF(-unturned.width() / 2.0, -unturned.height() / 2.0, unturned.width(), unturned.height()),
            thumb);
        // The frame, cross, badges and number are placed in cell coordinates, so the rotation must
        // be gone before them.
        painter->resetTransform();
        painter->setPen(QColor(0x90, 0x90, 0x90));
        painter->drawRect(target.adjusted(-1, -1, 0, 0));
    }
    if (state.deleted) {
        // A deleted page is crossed out, so it reads as deleted at a glance.
        painter->setPen(QPen(QColor(0xC0, 0x20, 0x20, 200), 3));
        painter->drawLine(target.topLeft(), target.bottomRight());
        painter->drawLine(target.topRight(), target.bottomLeft());
    }

    QFont small = option.font;
    // Badge text is four fifths of the cell's font but at least 6 points: 10 becomes 8, and 7
    // becomes 6 rather than 5.6. A font set in pixels reports -1 and also gets 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    small.setBold(true);
    painter->setFont(small);
    const QFontMetrics fm(small);
    int y = box.top() + 2;
    for (const Badge& badge : Badges(state)) {
        const QRect pill(box.left() + 2, y, fm.horizontalAdvance(badge.text) + 8, fm.height() + 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(badge.colour);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawRoundedRect(pill, 4, 4);
        painter->setPen(Qt::white);
        painter->drawText(pill, Qt::AlignCenter, badge.text);
        y += pill.height() + 2;
    }

    QFont numberFont = option.font;
    painter->setFont(numberFont);
    painter->setPen(current ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    const QRect numberRect(cell.left(), box.bottom() + 2, cell.width(), NumberHeight);
    painter->drawText(numberRect, Qt::AlignCenter,
                      QLocale().toString(index.data(StripModel::NumberRole).toInt()));
    painter->restore();
}
