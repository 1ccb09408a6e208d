#pragma once
#include <QProgressBar>

// A progress bar whose Min, Max and Value are single-precision numbers set
// by the job. Min equal to Max is a valid (full or empty) bar, never the
// busy indicator that QProgressBar shows for an empty range.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    float Min() const { return m_min; }
    float Max() const { return m_max; }
    float Value() const { return m_value; }
    void SetMin(double min);
    void SetMax(double max);
    void SetValue(double value);

private:
    void Show();
    float m_min = 0;
    float m_max = 100;
    float m_value = 0;
};
