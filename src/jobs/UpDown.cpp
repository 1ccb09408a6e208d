/*
 * Steps a whole number up or down by arrow clicks within a range. Both buttons go through Step,
 * which alone emits Change; setting the range or value from code is silent, so the owner must
 * update its own display then.
 */
#include "jobs/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    UpButton->setAutoRepeat(true);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    DownButton->setAutoRepeat(true);
    for (QToolButton* b : {UpButton, DownButton}) {
        // A click leaves the keyboard focus where it was, for instance in a text box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(UpButton);
    column->addWidget(DownButton);
    connect(UpButton, &QToolButton::clicked, this, [this] { Step(1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetRange(int min, int max) {
    m_min = min;
    // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: SetRange(1,
    // 0) gives 1..1.
    m_max = std::max(min, max);
    m_value = std::clamp(m_value, m_min, m_max);
}

void UpDown::SetValue(int value) {
    m_value = std::clamp(value, m_min, m_max);
}

void UpDown::Step(int by) {
    const int next = std::clamp(m_value + by, m_min, m_max);
    // At either end of the range the clamped value is unchanged, so held arrows emit nothing more.
    if (next == m_value)
        return;
    m_value = next;
    emit Change();
}
