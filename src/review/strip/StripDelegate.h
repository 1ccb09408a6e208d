#pragma once
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <QVector>

struct RecordState;

// Paints one record of the page strip: the thumbnail, drawn turned by the
// record's pending turn, its number, its badges, and the current record
// highlighted.
class StripDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit StripDelegate(int thumbnailSide, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badges of a state, in the order they are drawn: "Deleted",
    // "Marked", the pending turn with its angle, "Enhanced".
    struct Badge {
        QString text;
        QColor colour;
    };
    static QVector<Badge> Badges(const RecordState& state);

private:
    int m_side;
};
