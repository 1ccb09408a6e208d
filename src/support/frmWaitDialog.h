#pragma once
#include <QPointer>
#include <QWidget>

class MediaPlayer;
class QPushButton;

// The small waiting window: a clock animation and a Cancel button. Callers
// show it without waiting, poll Canceled between the steps of their loop,
// clear it once they have handled it and hide the window when done.
//
// The owner (the main window) keeps the dialog above it and deletes it when
// it goes, but the dialog is not the owner's Qt child: commands disable the
// main window while they work, and Cancel must stay usable then.
class frmWaitDialog : public QWidget {
    Q_OBJECT
public:
    explicit frmWaitDialog(const QString& animationFile, QWidget* owner = nullptr);
    ~frmWaitDialog() override;

    // Set by Cancel or Escape; only the caller clears it.
    bool Canceled = false;

    MediaPlayer* MediaPlayer1 = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};
