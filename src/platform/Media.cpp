/*
 * Plays the video stream of an AVI file by pulling frames from FFmpeg on demand. MediaPlayer::Open
 * builds a Decoder, takes it over only once it has opened, and shows the first frame; Play then
 * starts a timer whose ticks call ShowNextFrame. That runs Decoder::Receive and ToImage, stores
 * the picture in m_frame and asks for a repaint, and paintEvent draws whatever m_frame holds.
 * Close puts all of this state back to empty and is also the way out when no frame can be had.
 */
#include "platform/Media.h"

#include <QFile>
#include <QPainter>
#include <QTimer>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace {
// A corrupt file must not hold the timer: one frame may read this many packets.
constexpr int MaxPacketsPerFrame = 256;
// Larger frames are refused rather than allocated.
constexpr int64_t MaxFramePixels = int64_t(4096) * 4096;
} // namespace

struct MediaPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool draining = false;
    int intervalMs = 100;

    // Each of these calls accepts a null pointer, so a decoder whose Open stopped halfway can be
    // destroyed like a complete one.
    ~Decoder() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Open(const QByteArray& path) {
        // Only the local file, read as AVI: a name is never taken for a
        // network address or a numbered image sequence.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const AVInputFormat* avi = av_find_input_format("avi");
        const int opened = avformat_open_input(&format, ("file:" + path).constData(), avi, &options);
        // avformat_open_input leaves the options it did not use in the dictionary, which is still
        // ours to free whether the call worked or not.
        av_dict_free(&options);
        if (opened < 0)
            return false;
        // Reads ahead in the file to fill in stream details, which the stream choice and the frame
        // rate below depend on.
        if (avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return false;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame)
            return false;
        AVRational rate = format->streams[stream]->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = format->streams[stream]->r_frame_rate;
        // Rounds to whole milliseconds: 25/1 gives 40, and 30000/1001 gives 33.37 and so 33. The
        // limits allow at most 50 frames a second and at least one every two seconds. Without a
        // usable rate the default of 100 stays.
        if (rate.num > 0 && rate.den > 0)
            intervalMs = std::clamp(int(1000.0 * rate.den / rate.num + 0.5), 20, 2000);
        return true;
    }

    // 1: a frame is ready; 0: end of the file; -1: the file cannot be decoded.
    int Receive() {
        for (int packets = 0; packets <= MaxPacketsPerFrame; ++packets) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0)
                return 1;
            if (got == AVERROR_EOF)
                return 0;
            if (got != AVERROR(EAGAIN) || draining)
                return -1;
            if (av_read_frame(format, packet) < 0) {
                // No more packets: the null packet tells the decoder to hand out the frames it
                // still holds, after which it reports AVERROR_EOF. EAGAIN in this state makes no
                // sense and is treated as an error above.
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // A damaged packet is passed over; the next one may decode.
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        return -1;
    }

    bool Rewind() {
        draining = false;
        if (av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format, -1, INT64_MIN, 0, INT64_MAX, 0) < 0)
            return false;
        // Drops the state from the old position and ends draining; without it the decoder would go
        // on reporting the end of the file.
        avcodec_flush_buffers(codec);
        return true;
    }

    QImage ToImage() {
        const int w = frame->width, h = frame->height;
        // The product is taken in 64 bits because two large int values could overflow. The limit
        // is 16777216 pixels, so 8192 by 2048 just passes.
        if (w <= 0 || h <= 0 || int64_t(w) * h > MaxFramePixels)
            return {};
        // Gives back the same scaler while size and pixel format stay the same and replaces it
        // when they change in mid-file. Source and target sizes are equal, so only the colour
        // format is converted and the cheapest filter will do.
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB32,
                                      SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler)
            return {};
        // AV_PIX_FMT_RGB32 is a native-endian 0xAARRGGBB word, as Format_ARGB32.
        QImage image(w, h, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        // QImage decides the length of its rows, so the stride is asked for rather than computed
        // from the width.
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != h)
            return {};
        return image;
    }
};

MediaPlayer::MediaPlayer(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    // The log level belongs to the whole process, so a static initializer sets it once, whatever
    // the number of players.
    static const bool quiet = [] {
        // A damaged file is reported by showing nothing, not on the terminal.
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!ShowNextFrame())
            Close();
    });
}

// Defined here because destroying the unique_ptr needs the complete Decoder type, which the header
// only declares.
MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::Open(const QString& path) {
    // Comes before any check, so a failed Open leaves the area empty instead of showing the
    // previous file.
    Close();
    auto decoder = std::make_unique<Decoder>();
    if (path.isEmpty() || !QFile::exists(path) || !decoder->Open(QFile::encodeName(path)))
        return false;
    m_decoder = std::move(decoder);
    m_path = path;
    m_timer->setInterval(m_decoder->intervalMs);
    // Proves that the file really yields a picture before success is reported. The timer is not
    // started here; that is left to Play.
    if (!ShowNextFrame()) {
        Close();
        return false;
    }
    return true;
}

void MediaPlayer::Close() {
    m_timer->stop();
    m_decoder.reset();
    m_path.clear();
    m_frame = QImage();
    m_framesShown = 0;
    update();
}

void MediaPlayer::Play() {
    if (m_decoder)
        m_timer->start();
}

void MediaPlayer::Stop() {
    // Decoder and picture are kept, so the last frame stays visible and Play goes on with the next
    // one.
    m_timer->stop();
}

bool MediaPlayer::IsOpen() const {
    return m_decoder != nullptr;
}

bool MediaPlayer::IsPlaying() const {
    return m_timer->isActive();
}

int MediaPlayer::FrameInterval() const {
    return m_decoder ? m_decoder->intervalMs : 0;
}

bool MediaPlayer::ShowNextFrame() {
    if (!m_decoder)
        return false;
    // At the end (or at a frame that will not decode) start again once from
    // the beginning; a file that yields nothing even then is given up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // After the last frame Receive returns 0, Rewind goes back, and the second pass delivers
        // the first frame within the same call, so the loop has no empty tick. m_framesShown keeps
        // counting: with 10 frames in the file, the 11th shown is the first one again.
        if (m_decoder->Receive() == 1) {
            QImage image = m_decoder->ToImage();
            if (!image.isNull()) {
                m_frame = std::move(image);
                ++m_framesShown;
                update();
                return true;
            }
        }
        if (!m_decoder->Rewind())
            break;
    }
    return false;
}

void MediaPlayer::paintEvent(QPaintEvent*) {
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    QSize size = m_frame.size();
    // Only shrinks, never enlarges. A frame of 800 by 600 in an area of 400 by 400 becomes 400 by
    // 300 and is drawn 50 pixels from the top; a smaller frame keeps its size and is centred.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, size != m_frame.size());
    painter.drawImage(target, m_frame);
}
