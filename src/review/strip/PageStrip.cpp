#include "review/strip/PageStrip.h"

#include "review/strip/StripDelegate.h"
#include "review/strip/StripModel.h"
#include "review/strip/ThumbnailMaker.h"

#include <QScrollBar>

namespace {
constexpr int ThumbnailSide = 112;
// About the time a page flip and the view's decode ahead take here.
constexpr int FlipHoldMs = 100;
} // namespace

PageStrip::PageStrip(Station& station, QWidget* parent) : QListView(parent) {
    setObjectName("PageStrip");
    m_maker = new ThumbnailMaker(ThumbnailSide, qsizetype(32) << 20, this);
    m_model = new StripModel(station, *m_maker, this);
    setItemDelegate(new StripDelegate(ThumbnailSide, this));
    setModel(m_model);
    // 100,000 rows of one size are laid out without asking each for its size.
    setUniformItemSizes(true);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit RecordChosen(index.row() + 1);
    });
}

PageStrip::~PageStrip() = default;

int PageStrip::StripWidth() const {
    const QSize cell = itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex());
    return cell.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 2;
}

void PageStrip::Sync() {
    // A record was just shown: its page is drawn and the next decoded ahead first.
    m_maker->HoldFor(FlipHoldMs);
    m_model->Sync();
    const int row = m_model->CurrentRow();
    if (row < 0)
        return;
    // A step keeps the strip still until the record reaches its edge; a jump
    // brings the records around the new one into view.
    const QModelIndex index = m_model->index(row);
    const bool seen = visualRect(index).intersects(viewport()->rect());
    scrollTo(index, seen ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
}
