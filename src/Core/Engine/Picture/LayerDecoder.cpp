#include "Core/Engine/Picture/LayerDecoder.h"

#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Media/DecodedCodeValues.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QImageReader>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace oryn {

namespace {

/// Pictures given that are kept, for asking again.
constexpr int kKeptGiven = 2;
/// Decoded pictures a layer played backwards holds: a group of pictures of 1080p
/// H.264 with a key frame every two seconds fits, so each group is decoded once.
constexpr qint64 kBackwardWindowBytes = qint64(256) * 1024 * 1024;

/// A photo or graphic, read once, upright as its orientation tag says.
std::expected<QImage, QString> readStill(const QString& path)
{
    // Only a regular file on a disk, opened without blocking first.
    if (auto checked = RegularFile::check(path); !checked)
        return std::unexpected(checked.error().reason);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::unexpected(reader.errorString());
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

/// `still` no larger than `limit` (empty: as it is), its shape kept.
QImage stillWithin(const QImage& still, QSize limit)
{
    if (limit.isEmpty() || (still.width() <= limit.width() && still.height() <= limit.height()))
        return still;
    return still.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

/// Shared with the helper task, which may start after the decoder has gone (it then
/// finds its ticket out of date and does nothing).
struct LayerDecoder::Shared {
    QString path;
    /// Opening may happen on the helper (a file read ahead of a cut opens there,
    /// not on the playing path), so it is guarded by `opening`; once open, the file
    /// is the helper's only while `helping`.
    std::mutex opening;
    std::unique_ptr<VideoFrameGenerator> generator;
    /// A still image stands for every time of the layer; none for a movie.
    std::optional<QImage> still; // set once under opening
    /// The still at the size last asked for: a photo is scaled once, not per frame.
    QImage stillScaled;
    QSize stillLimit;
    bool failed = false; // guarded by opening
    /// Set once the file turned out a still or unreadable: nothing to read ahead.
    /// Read without `opening`, so asking to read ahead never waits for a helper
    /// opening the file.
    std::atomic<bool> nothingAhead{false};
    QString openError; // guarded by opening
    bool previewConversion = false; // guarded by opening
    bool keepsCodeValues = false; // guarded by opening
    int decoderThreads = 0; // guarded by opening; 0: one per core
    QImage last; ///< held past the file's last frame, as a player does; not the helper's

    std::mutex mutex;
    std::condition_variable changed;
    struct Recent {
        Wanted wanted;
        QImage picture;
        bool ahead = false; ///< decoded ahead and not given yet
    };
    std::deque<Recent> recent; // guarded by mutex
    /// Decoded frames last given as they are, for asking again (each source frame of
    /// a blended slow motion is asked for by the frames on both sides of it); only
    /// the caller's, as the helper never gives these.
    std::deque<std::pair<Wanted, VideoPicture>> recentDecoded;
    std::deque<Wanted> queue; // guarded by mutex
    std::optional<Wanted> current; ///< what the helper decodes now; guarded by mutex
    /// The next step towards a picture (see `approach`), taken after the queue.
    struct Approach {
        Wanted wanted;
        int steps = 1;
    };
    std::optional<Approach> approaching; // guarded by mutex
    bool helping = false; ///< a helper is started or running; guarded by mutex
    bool started = false; ///< it has begun; guarded by mutex
    quint64 ticket = 0; // guarded by mutex

    std::deque<Recent>::iterator findRecent(const Wanted& w)
    {
        return std::find_if(recent.begin(), recent.end(), [&](const Recent& r) { return r.wanted == w; });
    }

    int aheadCount() const
    {
        return int(std::count_if(recent.begin(), recent.end(), [](const Recent& r) { return r.ahead; }));
    }

    // Keeps every picture decoded ahead and the last few given. Caller holds mutex.
    void trim()
    {
        int given = int(recent.size()) - aheadCount();
        for (auto it = recent.begin(); it != recent.end() && given > kKeptGiven;) {
            if (it->ahead) {
                ++it;
            } else {
                it = recent.erase(it);
                --given;
            }
        }
    }

    void rememberGiven(const Wanted& w, const QImage& picture)
    {
        std::lock_guard lock(mutex);
        recent.push_back({w, picture, false});
        trim();
    }

    // Takes the file back from the helper: nothing more is queued, an unstarted
    // helper is called off, a running one is waited for. Caller holds `lock`.
    void takeBack(std::unique_lock<std::mutex>& lock)
    {
        queue.clear();
        approaching.reset();
        if (helping && !started) {
            ++ticket;
            helping = false;
        }
        changed.wait(lock, [this] { return !helping; });
    }

    // Takes the file back and forgets every picture given, for a change that makes
    // them stale.
    void forgetGiven()
    {
        std::unique_lock lock(mutex);
        takeBack(lock);
        recent.clear();
        recentDecoded.clear();
    }

    // A step towards a picture at or before one the decoder is on its way past
    // would only seek back to it. Caller holds mutex.
    void passed(MediaTime at)
    {
        if (approaching && approaching->wanted.at <= at)
            approaching.reset();
    }

    void dropAhead()
    {
        std::erase_if(recent, [](const Recent& r) { return r.ahead; });
    }

    bool open()
    {
        std::lock_guard lock(opening);
        if (!generator && !failed) {
            auto opened = VideoFrameGenerator::open(path);
            if (opened) {
                generator = std::move(*opened);
                generator->setTolerance(MediaTime::zero(), MediaTime::zero());
                generator->setFastConversion(true);
                generator->setPreviewConversion(previewConversion);
                generator->setKeepsCodeValues(keepsCodeValues);
                generator->setDecoderThreads(decoderThreads);
                // HDR sources come at 16 bits; the renderer tone-maps them per clip.
                generator->setKeepsHDRSignal(true);
                // A reversed clip asks for each frame just before the last one.
                generator->setBackwardWindow(kBackwardWindowBytes);
            } else if (opened.error() == MediaError::stillImage) {
                if (auto picture = readStill(path))
                    still = std::move(*picture);
                else {
                    failed = true;
                    openError = picture.error();
                }
            } else {
                failed = true;
                openError = description(opened.error());
            }
        }
        if (failed || still)
            nothingAhead.store(true, std::memory_order_release);
        return generator != nullptr || still.has_value();
    }

    // One step towards `step.wanted` on the calling thread, with no helper running:
    // opening the file is a step of its own, as for the helper.
    void stepHere(const Approach& step)
    {
        bool opensNow = false;
        {
            std::lock_guard guard(opening);
            opensNow = !generator && !failed && !still;
        }
        if (!open() || !generator || (opensNow && step.steps > 1))
            return;
        generator->setMaximumSize(step.wanted.limit);
        if (!generator->approach(step.wanted.at, step.steps))
            return;
        auto image = generator->copyImage(step.wanted.at);
        std::lock_guard lock(mutex);
        if (image && findRecent(step.wanted) == recent.end())
            recent.push_back({step.wanted, std::move(*image), true});
    }

    void help(quint64 mine)
    {
        std::unique_lock lock(mutex);
        if (!helping || ticket != mine)
            return;
        started = true;
        lock.unlock();
        // Opening reads the file's header and first packets: a step of its own, so
        // the first pictures of an approach come with the next frame's call, not
        // this one's.
        bool opensNow = false;
        {
            std::lock_guard guard(opening);
            opensNow = !generator && !failed && !still;
        }
        const bool readable = open() && generator;
        lock.lock();
        if (!readable) {
            queue.clear();
            approaching.reset();
        }
        // (Unless the picture is wanted now: a step of one.)
        while (!queue.empty() || (approaching && (!opensNow || approaching->steps <= 1))) {
            // Pictures read ahead are wanted sooner than the one approached.
            const bool reading = !queue.empty();
            Approach step;
            if (reading) {
                step.wanted = queue.front();
                queue.pop_front();
                passed(step.wanted.at);
                if (findRecent(step.wanted) != recent.end())
                    continue; // reached by the approach before it
                current = step.wanted;
            } else {
                // (Not `current`: the step may stop short of the picture, so
                // reading ahead still queues it, in its place before those after
                // it, and a newer call still asks for the next step.)
                step = *std::exchange(approaching, std::nullopt);
                if (findRecent(step.wanted) != recent.end())
                    continue;
            }
            const Wanted w = step.wanted;
            lock.unlock();
            generator->setMaximumSize(w.limit);
            std::expected<QImage, MediaError> image = std::unexpected(MediaError::noFrameAtTime);
            if (reading || generator->approach(w.at, step.steps))
                image = generator->copyImage(w.at);
            lock.lock();
            current.reset();
            // A picture the file cannot give is simply not there: asked for, it is
            // decoded again and the failure said then.
            if (image && findRecent(w) == recent.end())
                recent.push_back({w, std::move(*image), true});
            changed.notify_all();
        }
        helping = false;
        started = false;
        changed.notify_all();
    }
};

LayerDecoder::LayerDecoder(QString path)
    : d(std::make_shared<Shared>())
{
    d->path = std::move(path);
}

LayerDecoder::~LayerDecoder()
{
    stopReadingAhead();
}

void LayerDecoder::setPreviewConversion(bool preview)
{
    {
        std::lock_guard lock(d->opening);
        if (d->previewConversion == preview)
            return;
    }
    // The helper no longer touches the generator, and nothing converted the other
    // way is given again.
    d->forgetGiven();
    std::lock_guard lock(d->opening);
    d->previewConversion = preview;
    if (d->generator)
        d->generator->setPreviewConversion(preview);
}

void LayerDecoder::setKeepsCodeValues(bool keeps)
{
    {
        std::lock_guard lock(d->opening);
        if (d->keepsCodeValues == keeps)
            return;
    }
    // Pictures given before have no code values beside them: they are decoded again.
    d->forgetGiven();
    std::lock_guard lock(d->opening);
    d->keepsCodeValues = keeps;
    if (d->generator)
        d->generator->setKeepsCodeValues(keeps);
}

void LayerDecoder::setDecoderThreads(int threads)
{
    std::lock_guard lock(d->opening);
    d->decoderThreads = std::max(threads, 0);
}

bool LayerDecoder::open()
{
    return d->open();
}

QString LayerDecoder::openError() const
{
    std::lock_guard lock(d->opening);
    return d->openError;
}

std::expected<QImage, MediaError> LayerDecoder::picture(MediaTime at, QSize limit, bool rgbLater)
{
    // A picture remembered unconverted is converted for a caller that reads it as RGB.
    const auto given = [rgbLater](const QImage& picture) {
        if (!rgbLater)
            DecodedCodeValues::convert(picture);
        return picture;
    };
    const Wanted w{at, limit};
    {
        std::unique_lock lock(d->mutex);
        d->passed(at);
        for (;;) {
            const auto hit = d->findRecent(w);
            if (hit != d->recent.end()) {
                // Pictures decoded ahead of this one were skipped over.
                if (hit->ahead)
                    d->recent.erase(
                        std::remove_if(d->recent.begin(), hit, [](const Shared::Recent& r) { return r.ahead; }), hit);
                const auto again = d->findRecent(w);
                again->ahead = false;
                d->last = again->picture;
                d->trim();
                return given(d->last);
            }
            const auto queued = std::find(d->queue.begin(), d->queue.end(), w);
            const bool coming = d->helping && d->started && (queued != d->queue.end() || d->current == w);
            if (!coming)
                break;
            d->queue.erase(d->queue.begin(), queued == d->queue.end() ? d->queue.begin() : queued);
            d->changed.wait(lock);
        }
        // Not coming (a seek, or no helper has started on it): decode it here.
        d->takeBack(lock);
        d->dropAhead();
    }
    if (!open())
        return std::unexpected(MediaError::decodeFailed);
    if (d->still) {
        if (d->stillScaled.isNull() || d->stillLimit != limit) {
            d->stillScaled = stillWithin(*d->still, limit);
            d->stillLimit = limit;
        }
        d->last = d->stillScaled;
        return d->stillScaled;
    }
    VideoFrameGenerator& generator = *d->generator;
    generator.setMaximumSize(limit);
    generator.setDefersConversion(rgbLater);
    // (The helper reading ahead converts every picture it decodes.)
    const auto converting = qScopeGuard([&generator] { generator.setDefersConversion(false); });
    auto image = generator.copyImage(at);
    if (image) {
        d->last = *image;
        d->rememberGiven(w, *image);
        return image;
    }
    if (generator.reachedEnd() && !d->last.isNull())
        return given(d->last);
    if (generator.reachedEnd()) {
        if (const auto end = generator.lastFrameTime()) {
            if (auto held = generator.copyImage(*end)) {
                d->last = *held;
                return held;
            }
        }
    }
    return image;
}

std::expected<VideoPicture, MediaError> LayerDecoder::decodedPicture(MediaTime at, QSize limit)
{
    stopReadingAhead();
    if (!open())
        return std::unexpected(MediaError::decodeFailed);
    if (d->still) {
        auto picture = this->picture(at, limit);
        if (!picture)
            return std::unexpected(picture.error());
        return VideoPicture(std::move(*picture));
    }
    const Wanted w{at, limit};
    for (const auto& [given, picture] : d->recentDecoded) {
        if (given == w)
            return picture;
    }
    d->generator->setMaximumSize(limit);
    auto decoded = d->generator->copyEncoderPicture(at);
    if (decoded && !decoded->isDecodedFrame()) {
        d->last = decoded->image();
        d->rememberGiven(w, decoded->image());
    } else if (decoded) {
        d->recentDecoded.emplace_back(w, *decoded);
        if (d->recentDecoded.size() > size_t(kKeptGiven))
            d->recentDecoded.pop_front();
    }
    return decoded;
}

void LayerDecoder::readAhead(const QList<Wanted>& wanted)
{
    // A still is read once; there is nothing to decode ahead.
    if (d->nothingAhead.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(d->mutex);
    int room = kMostAhead - d->aheadCount() - int(d->queue.size()) - (d->current ? 1 : 0);
    for (const Wanted& w : wanted) {
        if (room <= 0)
            break;
        if (d->findRecent(w) != d->recent.end() || d->current == w
            || std::find(d->queue.begin(), d->queue.end(), w) != d->queue.end())
            continue;
        d->queue.push_back(w);
        --room;
    }
    if (d->queue.empty() || d->helping)
        return;
    d->helping = true;
    d->started = false;
    const quint64 ticket = ++d->ticket;
    DirectWork::startCompute([shared = d, ticket] { shared->help(ticket); });
}

void LayerDecoder::approach(const Wanted& wanted, int steps)
{
    if (d->nothingAhead.load(std::memory_order_acquire))
        return;
    std::unique_lock lock(d->mutex);
    if (d->findRecent(wanted) != d->recent.end() || d->current == wanted
        || std::find(d->queue.begin(), d->queue.end(), wanted) != d->queue.end())
        return;
    // The helper started for the step before has not begun: the pool is busy, as
    // when frames are drawn as fast as the cores go. Steps left to it would pile
    // up on the last frames before the cut, so this one is taken here, as asking
    // for a picture does with one no helper has started.
    const bool stalled = d->helping && !d->started && d->approaching && d->queue.empty();
    d->approaching = Shared::Approach{wanted, std::max(steps, 1)};
    if (stalled) {
        d->takeBack(lock);
        lock.unlock();
        d->stepHere(Shared::Approach{wanted, std::max(steps, 1)});
        return;
    }
    if (d->helping)
        return;
    d->helping = true;
    d->started = false;
    const quint64 ticket = ++d->ticket;
    DirectWork::startCompute([shared = d, ticket] { shared->help(ticket); });
}

qint64 LayerDecoder::picturesDecoded() const
{
    std::unique_lock lock(d->mutex);
    d->changed.wait(lock, [this] { return !d->helping; });
    std::lock_guard opening(d->opening);
    return d->generator ? d->generator->picturesDecoded() : 0;
}

void LayerDecoder::stopReadingAhead()
{
    std::unique_lock lock(d->mutex);
    d->takeBack(lock);
    d->dropAhead();
}

} // namespace oryn
