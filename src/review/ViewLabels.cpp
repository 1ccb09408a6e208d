/*
 * Builds three hidden labels as children of the two image views and refreshes them from the
 * record, view mode and index flag passed in. The constructor creates them once; Update then sets
 * text, size, place and visibility anew on each call. The wording comes from two static functions
 * that touch no widget, so it can be had without a window. The badge's place depends on the width
 * view 0 has at the moment of the call.
 */
#include "review/ViewLabels.h"

#include "components/imageview/ImageView.h"
#include "review/ReviewWindow.h"
#include "store/IndexRecord.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
// The parent owns the label and deletes it. It starts hidden because it has no text until the
// first Update.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(style);
    label->hide();
    return label;
}

} // namespace

ViewLabels::ViewLabels(ReviewWindow& window) : m_window(window) {
    m_state = MakeLabel(window.ImageView1[0], "StateBadge",
                        "QLabel { background: rgba(160, 20, 20, 200); color: white; border-radius: 4px;"
                        " padding: 2px 6px; font-weight: bold; }");
    for (int i = 0; i < 2; ++i)
        m_names[i] = MakeLabel(window.ImageView1[i], i == 0 ? "ViewName0" : "ViewName1",
                               "QLabel { background: rgba(40, 40, 40, 160); color: white; border-radius: 4px;"
                               " padding: 2px 6px; }");
}

QStringList ViewLabels::StateWords(const IndexRecord& record) {
    QStringList words;
    if (IndexRecord::IsTrue(record.Deleted))
        words << QCoreApplication::translate("ViewLabels", "Deleted");
    if (IndexRecord::IsTrue(record.MarkedForRescan))
        words << QCoreApplication::translate("ViewLabels", "Marked");
    if (record.RotationDegrees != 0)
        words << QCoreApplication::translate("ViewLabels", "Turn %1°").arg(record.RotationDegrees);
    return words;
}

// Other modes give two empty strings, which Update turns into hidden labels.
std::array<QString, 2> ViewLabels::ViewNames(int fixedImageMode) {
    if (fixedImageMode == 1 || fixedImageMode == 2)
        return {QCoreApplication::translate("ViewLabels", "Original"),
                QCoreApplication::translate("ViewLabels", "Enhanced")};
    return {};
}

void ViewLabels::Update(const IndexRecord& record, int fixedImageMode, bool indexOpen) {
    const QStringList words = indexOpen ? StateWords(record) : QStringList();
    // The new text must be set and measured before the move below, which derives the left edge
    // from the badge's width.
    m_state->setText(words.join(QString::fromUtf8(" \u00b7 ")));
    m_state->adjustSize();
    // Top right, clear of the view name at the top left.
    ImageView* view0 = m_window.ImageView1[0];
    // An 800 wide view and a 100 wide badge give x = 694. In a 90 wide view the sum would be -16,
    // so the badge starts at 4 instead.
    m_state->move(std::max(4, view0->width() - m_state->width() - 6), 6);
    m_state->setVisible(!words.isEmpty());
    m_state->raise();

    const auto names = ViewNames(fixedImageMode);
    for (int i = 0; i < 2; ++i) {
        m_names[i]->setText(names[i]);
        m_names[i]->adjustSize();
        m_names[i]->move(6, 6);
        m_names[i]->setVisible(indexOpen && !names[i].isEmpty());
        m_names[i]->raise();
    }
}
