#include "Platform/Media/CodedPictures.h"

#include <QImage>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>

namespace oryn::CodedPictures {

namespace {

struct Entry {
    qint64 key = 0;
    qint64 bytes = 0;
    VideoPicture picture;
};

struct Shelf {
    std::mutex mutex;
    std::list<Entry> entries; ///< filed last first
    qint64 bytes = 0;
};

Shelf& shelf()
{
    static Shelf instance;
    return instance;
}

void copyPlane(const std::uint8_t* from, qsizetype fromStride, int width, int height, std::uint8_t* to, int toStride)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(to + qsizetype(row) * toStride, from + qsizetype(row) * fromStride, std::size_t(width));
}

} // namespace

void keep(const QImage& picture, const PlaneRows& planes)
{
    if (picture.isNull() || planes.width != picture.width() || planes.height != picture.height() || !planes.luma
        || !planes.cb || !planes.cr)
        return;
    const int chromaWidth = (planes.width + 1) / 2, chromaHeight = (planes.height + 1) / 2;
    if (planes.lumaStride < planes.width || planes.chromaStride < chromaWidth)
        return;
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return;
    const auto freeFrame = [](AVFrame* f) { av_frame_free(&f); };
    const std::unique_ptr<AVFrame, decltype(freeFrame)> owned(frame, freeFrame);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = planes.width;
    frame->height = planes.height;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    if (av_frame_get_buffer(frame, 0) < 0)
        return;
    copyPlane(planes.luma, planes.lumaStride, planes.width, planes.height, frame->data[0], frame->linesize[0]);
    copyPlane(planes.cb, planes.chromaStride, chromaWidth, chromaHeight, frame->data[1], frame->linesize[1]);
    copyPlane(planes.cr, planes.chromaStride, chromaWidth, chromaHeight, frame->data[2], frame->linesize[2]);
    // (The picture itself is not held: it goes with them when they are taken.)
    VideoPicture coded = VideoPicture::fromDecodedFrame(frame);
    if (coded.isNull())
        return;
    const qint64 bytes = qint64(planes.width) * planes.height + 2 * qint64(chromaWidth) * chromaHeight;
    if (bytes > kMostBytes)
        return;
    std::list<Entry> dropped; // freed once the lock is given back
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const qint64 key = picture.cacheKey();
    const auto same = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == key; });
    if (same != s.entries.end()) {
        s.bytes -= same->bytes;
        dropped.splice(dropped.end(), s.entries, same);
    }
    s.entries.push_front({key, bytes, std::move(coded)});
    s.bytes += bytes;
    while (s.bytes > kMostBytes && s.entries.size() > 1) {
        s.bytes -= s.entries.back().bytes;
        dropped.splice(dropped.end(), s.entries, std::prev(s.entries.end()));
    }
}

VideoPicture take(const QImage& picture)
{
    if (picture.isNull())
        return {};
    std::list<Entry> taken;
    Shelf& s = shelf();
    {
        std::lock_guard lock(s.mutex);
        const qint64 key = picture.cacheKey();
        const auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == key; });
        if (it == s.entries.end())
            return {};
        s.bytes -= it->bytes;
        taken.splice(taken.end(), s.entries, it);
    }
    return taken.front().picture.withImage(picture);
}

int held()
{
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    return int(s.entries.size());
}

} // namespace oryn::CodedPictures
