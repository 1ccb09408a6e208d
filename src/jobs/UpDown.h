#pragma once
#include <QWidget>

class QToolButton;

// A spinner of two arrow buttons with a whole-number value of its own. It
// knows nothing of the text box beside it: its Change signal tells the
// dialog to write the value there.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int Value() const { return m_value; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    // Sets the range and keeps the value inside it (without a Change).
    void SetRange(int min, int max);
    void SetValue(int value);

    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;

signals:
    // The value was stepped by an arrow click.
    void Change();

private:
    void Step(int by);
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
};
