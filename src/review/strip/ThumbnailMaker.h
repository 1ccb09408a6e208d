#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Makes page thumbnails on a worker thread of its own and keeps them in a
// cache of bounded size. The newest request is made first, and only the
// newest few are kept waiting, so that the pages on screen win over those
// scrolled past. Pages are decoded with the image view's decoder and reduced
// by scale-to-grey, so a bilevel page costs a few milliseconds.
class ThumbnailMaker : public QObject {
    Q_OBJECT
public:
    // side: the longer side of a thumbnail in pixels; cacheBytes: the most
    // memory the made thumbnails take.
    explicit ThumbnailMaker(int side = 128, qsizetype cacheBytes = qsizetype(32) << 20,
                            QObject* parent = nullptr);
    ~ThumbnailMaker() override;

    // The thumbnail made for `key`, or a null image. When there is none and
    // it was not tried yet, asks the worker to make it from the file `native`.
    QImage Find(const QString& key, const std::string& native);
    // True when the file of `key` could not be made into a thumbnail.
    bool Failed(const QString& key) const { return m_failed.contains(key); }
    // Forgets every thumbnail and waiting request (another index, a commit).
    void Clear();
    // The worker starts no thumbnail for `ms` milliseconds from now: a page
    // flip has the CPU to itself, and thumbnails fill in once the operator
    // looks at the page.
    void HoldFor(int ms);
    // Thumbnails made and kept, and the bytes they take.
    int Kept() const { return m_cache.count(); }
    qsizetype KeptBytes() const { return m_cache.totalCost(); }
    // Requests waiting for the worker.
    int Waiting() const;
    int Side() const { return m_side; }

    // Decodes the first page of `native` and reduces it to fit a square of
    // `side` pixels, as 8-bit grey or 32-bit colour. Null when the file is
    // not a picture that can be decoded. Safe on any thread.
    static QImage Make(const std::string& native, int side);

    // The most requests kept waiting; older ones are dropped.
    static constexpr int MaxWaiting = 48;

signals:
    // A thumbnail was made (or failed) for `key`.
    void Ready(const QString& key);

private:
    struct Job {
        QString key;
        std::string native;
    };
    void Run();
    void Done(const QString& key, const QImage& image, quint64 generation);

    const int m_side;
    QCache<QString, QImage> m_cache; // cost in bytes
    QSet<QString> m_failed;
    QSet<QString> m_asked; // waiting or being made

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs; // front: newest
    bool m_stop = false;
    quint64 m_generation = 0; // bumped by Clear, so a late result of before is dropped
    std::chrono::steady_clock::time_point m_holdUntil{};
    std::thread m_worker;
};
