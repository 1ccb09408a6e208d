#pragma once
#include <QImage>
#include <QWidget>
#include <memory>

class QTimer;

// Plays a video file looped in its own area, without any controls. Frames are
// decoded one at a time with FFmpeg into QImages and shown by a timer, so a
// long file costs no more memory than a short one and nothing blocks. A file
// that is missing or cannot be decoded leaves the area empty.
class MediaPlayer : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    // Opens the file and shows its first frame; false (area empty) when it
    // cannot be played. Opening again replaces the file.
    bool Open(const QString& path);
    void Close();
    void Play();
    void Stop();
    // Shows the next frame now, as each tick of the player does; false when
    // nothing can be shown.
    bool Step() { return ShowNextFrame(); }
    bool IsOpen() const;
    bool IsPlaying() const;

    // The frame on show (null when none), the frames shown since Open and the
    // pace of the file in milliseconds per frame.
    const QImage& CurrentFrame() const { return m_frame; }
    long FramesShown() const { return m_framesShown; }
    int FrameInterval() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the next frame, starting again at the end of the file; false when
    // the file yields no frame at all.
    bool ShowNextFrame();

    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
    QTimer* m_timer = nullptr;
    QString m_path;
    QImage m_frame;
    long m_framesShown = 0;
};
