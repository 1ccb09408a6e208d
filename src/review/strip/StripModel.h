#pragma once
#include "review/strip/RecordStates.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

class QTimer;

class Station;
class ThumbnailMaker;

// The records of the open index as rows of the page strip: row r is record
// r + 1. The record held in memory is shown as it is there, with decisions
// not yet written back; the others are read from the index file.
class StripModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        StateRole = Qt::UserRole + 1, // RecordState
        NumberRole,                   // record number
        CurrentRole,                  // bool: the current record
    };

    StripModel(Station& station, ThumbnailMaker& maker, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Brings the rows in line with the station: another index or count
    // resets them; otherwise states are read again (a record written back, a
    // job) and the current row changes.
    void Sync();
    // The row of the current record, or -1 without one.
    int CurrentRow() const;
    // The state of record `number` as the strip shows it.
    RecordState StateAt(int32_t number) const;
    // The key under which the thumbnail of a state is kept: the same file
    // changed by a commit gets another key.
    static QString ThumbnailKey(const RecordState& state);

private:
    void ThumbnailReady(const QString& key);

    Station& m_station;
    ThumbnailMaker& m_maker;
    QString m_index;
    int32_t m_count = 0;
    int32_t m_current = 0;
    mutable RecordStates m_states;
    mutable QHash<QString, int> m_keyRows; // thumbnails asked for, by the row that asked
    // Rows whose thumbnails came, redrawn together a little later rather than one by one.
    QSet<int> m_readyRows;
    QTimer* m_readyTimer;
};
