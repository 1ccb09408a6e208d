/*
 * Makes small page images on one worker thread and hands them to the thread that owns this object.
 * Find returns a cached image or queues a job and returns a null one; Run takes jobs from the
 * front, decodes them and posts each result to Done, which stores it and emits Ready. The mutex
 * covers what both threads touch: the queue, generation, hold time and stop flag. The cache and
 * the failed keys are not used by the worker, so Find and Clear belong on the owner's thread.
 */
#include "review/strip/ThumbnailMaker.h"

#include "components/imageview/DisplayPage.h"
#include "imaging/Pix.h"
#include "imaging/PixImage.h"

#include <QMetaObject>
#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

ThumbnailMaker::ThumbnailMaker(int side, qsizetype cacheBytes, QObject* parent)
    : QObject(parent), m_side(std::max(8, side)), m_cache(cacheBytes) {
    // Started in the body, when every member the worker uses has been initialised.
    m_worker = std::thread([this] { Run(); });
}

ThumbnailMaker::~ThumbnailMaker() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that the worker cannot miss it between its check and its wait.
        // The join then lasts until a thumbnail in progress is finished, since the thread still
        // uses this object.
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

QImage ThumbnailMaker::Find(const QString& key, const std::string& native) {
    if (const QImage* made = m_cache.object(key))
        return *made;
    // A failed key is remembered, so a file that cannot be shown is not decoded again at every
    // repaint.
    if (m_failed.contains(key) || native.empty())
        return {};
    {
        std::lock_guard lock(m_mutex);
        // Asked again: it is on screen again, so it moves to the front.
        const auto old =
            std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& j) { return j.key == key; });
        if (old != m_jobs.end())
            m_jobs.erase(old);
        else if (m_asked.contains(key))
            return {}; // being made now
        m_jobs.push_front({key, native});
        m_asked.insert(key);
        // The longest waiting request goes first. Its key must leave m_asked too, or Find would
        // take it for one being made and not queue it again.
        while (int(m_jobs.size()) > MaxWaiting) {
            m_asked.remove(m_jobs.back().key);
            m_jobs.pop_back();
        }
    }
    m_wake.notify_one();
    return {};
}

void ThumbnailMaker::Clear() {
    std::lock_guard lock(m_mutex);
    // A job already taken cannot be called back. If it started under generation 3 and this makes
    // it 4, Done throws its result away.
    ++m_generation;
    m_jobs.clear();
    m_asked.clear();
    m_cache.clear();
    m_failed.clear();
}

void ThumbnailMaker::HoldFor(int ms) {
    {
        std::lock_guard lock(m_mutex);
        m_holdUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    // Wakes the worker so that it waits by the new time.
    m_wake.notify_all();
}

int ThumbnailMaker::Waiting() const {
    std::lock_guard lock(m_mutex);
    return int(m_jobs.size());
}

void ThumbnailMaker::Run() {
#ifdef __linux__
    // Thumbnails wait for the page on screen: this thread yields the CPU to
    // the user-interface thread and the view's own decoding.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
    imaging::RouteMessages();
    for (;;) {
        Job job;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // Held: wait until the hold ends (a later hold moves it on).
            while (!m_stop && std::chrono::steady_clock::now() < m_holdUntil)
                m_wake.wait_until(lock, m_holdUntil);
            if (m_stop)
                return;
            // The hold releases the mutex while it waits, so Clear may have emptied the queue
            // since the first check.
            if (m_jobs.empty())
                continue;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Read in the same locked section as the job, so the two belong together.
            generation = m_generation;
        }
        // Decoding runs without the mutex; holding it would stall Find on the owner's thread for
        // as long as a page takes.
        const QImage image = Make(job.native, m_side);
        QMetaObject::invokeMethod(
            this, [this, key = job.key, image, generation] { Done(key, image, generation); },
            Qt::QueuedConnection);
    }
}

void ThumbnailMaker::Done(const QString& key, const QImage& image, quint64 generation) {
    {
        std::lock_guard lock(m_mutex);
        // m_asked stays untouched here: Clear has emptied it, and the same key may have been asked
        // for again since.
        if (generation != m_generation)
            return;
        m_asked.remove(key);
    }
    if (image.isNull()) {
        if (m_failed.size() > 100000)
            m_failed.clear();
        m_failed.insert(key);
    } else {
        // The cache owns the copy and counts its bytes as cost, so its limit is one of memory, not
        // of images.
        m_cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    }
    // Sent for failures too, and after the mutex is released: a slot calling Find would otherwise
    // lock it a second time.
    emit Ready(key);
}

QImage ThumbnailMaker::Make(const std::string& native, int side) {
    // An exception leaving the thread's function would end the program, so failures become a null
    // image, which Done records as failed.
    try {
        imageview::DisplayPage page = imageview::DecodeForDisplay(native);
        if (!page.pix || page.size.isEmpty())
            return {};
        // A 2200 by 1700 page with side 112 gives about 0.051. A page smaller than the side keeps
        // its size, as the scale stops at 1.
        const double scale = std::min(1.0, double(side) / std::max(page.size.width(), page.size.height()));
        QImage image;
        if (scale < 1.0) {
            imaging::PixPtr small = imageview::Reduce(page.pix.get(), scale, false);
            if (!small)
                return {};
            image = imaging::ToQImage(small.get());
        } else {
            image = imaging::ToQImage(page.pix.get());
        }
        if (image.isNull())
            return {};
        // A whole reduction may leave the page up to twice the size asked for.
        if (image.width() > side || image.height() > side)
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
            image = image.convertToFormat(QImage::Format_Grayscale8);
        return image;
    } catch (...) {
        // Any file the view cannot show gets the placeholder instead.
        return {};
    }
}
