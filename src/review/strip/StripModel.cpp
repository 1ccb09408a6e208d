/*
 * Answers the strip's requests for states, numbers, tips and thumbnails. A thumbnail not at hand
 * yields an empty value while its key and row are noted; when the maker reports the key, the row
 * is collected and a short timer announces the change, upon which the view asks again. The row
 * count and current record are copies, so Sync has to follow each change of the station.
 */
#include "review/strip/StripModel.h"

#include "review/strip/ThumbnailMaker.h"
#include "store/Station.h"

#include <QTimer>

StripModel::StripModel(Station& station, ThumbnailMaker& maker, QObject* parent)
    : QAbstractListModel(parent), m_station(station), m_maker(maker) {
    connect(&m_maker, &ThumbnailMaker::Ready, this, &StripModel::ThumbnailReady);
    m_readyTimer = new QTimer(this);
    m_readyTimer->setSingleShot(true);
    m_readyTimer->setInterval(30);
    connect(m_readyTimer, &QTimer::timeout, this, [this] {
        // These starting values leave last below first when no row is usable, and nothing is
        // emitted. Rows 3 and 9 give one signal covering 3 to 9, including the rows between that
        // did not change.
        int first = m_count, last = -1;
        for (int r : std::as_const(m_readyRows))
            if (r < m_count) {
                first = std::min(first, r);
                last = std::max(last, r);
            }
        m_readyRows.clear();
        if (last >= first)
            emit dataChanged(index(first), index(last), {Qt::DecorationRole});
    });
}

int StripModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

RecordState StripModel::StateAt(int32_t number) const {
    // The number and path checks keep a leftover held record from being shown when no index is
    // open.
    if (number == m_station.HeldRecordNumber && number > 0 && !m_station.OpenIndexPath.isEmpty())
        return RecordState::Of(m_station.CurrentRecord);
    return m_states.At(number);
}

QString StripModel::ThumbnailKey(const RecordState& state) {
    return QString::fromUtf8(state.imagePath) + QLatin1Char('|') + QString::number(state.fileSize);
}

int StripModel::CurrentRow() const {
    return m_current >= 1 && m_current <= m_count ? m_current - 1 : -1;
}

QVariant StripModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const int32_t number = index.row() + 1;
    switch (role) {
    case NumberRole:
        return number;
    case CurrentRole:
        return number == m_current;
    case StateRole:
        return QVariant::fromValue(StateAt(number));
    case Qt::DecorationRole: {
        const RecordState state = StateAt(number);
        if (!state.valid || state.imagePath.isEmpty())
            return {};
        const QString key = ThumbnailKey(state);
        const QImage image = m_maker.Find(key, m_station.Native(state.imagePath));
        if (image.isNull()) {
            // Keeps the map from growing without end while the user scrolls past rows whose images
            // are still to come.
            if (m_keyRows.size() > 4096)
                m_keyRows.clear();
            m_keyRows.insert(key, index.row());
            return {};
        }
        return image;
    }
    case Qt::ToolTipRole: {
        const RecordState state = StateAt(number);
        QStringList lines{tr("Record %1").arg(number)};
        if (state.valid) {
            lines << QString::fromLocal8Bit(state.imagePath);
            if (state.deleted)
                lines << tr("Deleted");
            if (state.marked)
                lines << tr("Marked");
            if (state.rotation != 0)
                lines << tr("Turn %1°").arg(state.rotation);
            if (state.enhanced)
                lines << tr("Enhanced");
        }
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

void StripModel::Sync() {
    const QString index = m_station.OpenIndexPath;
    const int32_t count = index.isEmpty() ? 0 : std::max(0, m_station.RecordCount);
    const int32_t current = index.isEmpty() ? 0 : m_station.CurrentRecordNumber;
    if (index != m_index || count != m_count) {
        beginResetModel();
        // Thumbnails survive a mere change of count; only another index drops them, along with the
        // jobs still waiting.
        if (index != m_index)
            m_maker.Clear();
        m_index = index;
        m_count = count;
        // All fields must hold their new values before the reset ends, because views query the
        // model as soon as it does.
        m_current = current;
        // This drops the cached states even when only the count changed.
        m_states.SetIndex(index);
        m_keyRows.clear();
        m_readyRows.clear();
        endResetModel();
        return;
    }
    // The states must be forgotten before the signal below; otherwise the view would ask again and
    // get the old ones.
    m_states.Clear();
    m_current = current;
    if (m_count > 0)
        emit dataChanged(this->index(0), this->index(m_count - 1),
                         {StateRole, CurrentRole, Qt::DecorationRole, Qt::ToolTipRole});
}

void StripModel::ThumbnailReady(const QString& key) {
    // An unknown key belongs to a row noted before a reset or before the map was emptied, and is
    // ignored.
    const auto row = m_keyRows.constFind(key);
    if (row == m_keyRows.constEnd())
        return;
    m_readyRows.insert(*row);
    m_keyRows.erase(row);
    // A running timer is not restarted, so a steady flow of thumbnails cannot keep putting the
    // redraw off.
    if (!m_readyTimer->isActive())
        m_readyTimer->start();
}
