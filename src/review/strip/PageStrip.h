#pragma once
#include <QListView>
#include <cstdint>

class Station;
class StripModel;
class ThumbnailMaker;

// The page strip: thumbnails of the records around the current one, with
// their states, in one column. It never takes the keyboard focus, so every
// key still reaches the window's key handler; a click asks for a record.
class PageStrip : public QListView {
    Q_OBJECT
public:
    explicit PageStrip(Station& station, QWidget* parent = nullptr);
    ~PageStrip() override;

    // After a display or a command: rows, states and the current record in
    // line with the station, and the current record scrolled into view.
    void Sync();

    StripModel& Model() { return *m_model; }
    ThumbnailMaker& Maker() { return *m_maker; }
    // The width the strip needs for its column and scroll bar.
    int StripWidth() const;

signals:
    // The operator clicked record `number`.
    void RecordChosen(int32_t number);

private:
    ThumbnailMaker* m_maker;
    StripModel* m_model;
};
