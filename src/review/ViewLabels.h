#pragma once
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class ReviewWindow;
struct IndexRecord;

// The state of the record drawn over view 0 (Deleted, Marked, a pending
// turn) and, while both views are shown, the views' names. Small labels that
// let the mouse through to the views.
class ViewLabels {
public:
    explicit ViewLabels(ReviewWindow& window);

    // From the record in memory, the fixed-image mode and whether an index is open.
    void Update(const IndexRecord& record, int fixedImageMode, bool indexOpen);

    // The words of the state badge for a record; empty when there is nothing to say.
    static QStringList StateWords(const IndexRecord& record);
    // "Original" and "Enhanced" in the side-by-side and top/bottom modes, else empty.
    static std::array<QString, 2> ViewNames(int fixedImageMode);

    QLabel* StateBadge() const { return m_state; }
    QLabel* Name(int view) const { return m_names[view]; }

private:
    ReviewWindow& m_window;
    QLabel* m_state;
    std::array<QLabel*, 2> m_names{};
};
