#include "Platform/Media/VideoFrameGenerator.h"

#include "Platform/Media/DecodedCodeValues.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Media/BackwardWindowBudget.h"
#include "Platform/Media/FramePool.h"
#include "Platform/Media/HDRSignal.h"
#include "Platform/Media/HDRToSDROptions.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/FieldDeinterlacer.h"
#include "Platform/Media/detail/HalfSizeYuvScaler.h"
#include "Platform/Media/detail/HalfSizeYuvToRgb.h"
#include "Platform/Media/detail/PooledPictureBuffers.h"
#include "Platform/Media/detail/SliceScaler.h"
#include "Platform/Media/detail/YuvCells.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTransform>

#include <deque>
#include <mutex>

namespace oryn {

Q_LOGGING_CATEGORY(lcVideoFrames, "oryn.media.frames")

using namespace media_detail;

namespace {

// A seek can land on a key frame shown after the wanted time (B-frames reorder
// around it); we then step back this far, doubling, a few times.
constexpr double kSeekBackoffSeconds = 1.0;
constexpr int kSeekRetries = 6;
constexpr qint64 kUnreferencedMarginFrames = 8;
constexpr double kUnreferencedMarginSeconds = 0.25;
// A request at most this much earlier than the one before it is a step back (a clip
// played backwards, a frame stepped back) that the backward window answers.
constexpr double kStepBackSeconds = 2.0;

int swsColorspace(AVColorSpace space, int height)
{
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_BT470BG: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default:
        // Untagged: HD and larger is BT.709 by convention, SD is BT.601.
        return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The JPEG-range pixel formats are plain YUV at full range.
AVPixelFormat withoutJpegRange(AVPixelFormat format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

// Converters for pictures handed out before their conversion, which their readers
// ask for on threads of their own, kept for the next ones: each keeps the converter
// of its last geometry, as a generator's own does.
class IdleScalers {
public:
    std::unique_ptr<SliceScaler> take()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                std::unique_ptr<SliceScaler> scaler = std::move(m_idle.back());
                m_idle.pop_back();
                return scaler;
            }
        }
        return std::make_unique<SliceScaler>();
    }

    void giveBack(std::unique_ptr<SliceScaler> scaler)
    {
        std::lock_guard lock(m_mutex);
        if (m_idle.size() < kMostIdle)
            m_idle.push_back(std::move(scaler));
    }

private:
    static constexpr std::size_t kMostIdle = 4;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SliceScaler>> m_idle;
};

IdleScalers& idleScalers()
{
    // Never destroyed: a picture may be converted after every static object has gone.
    static IdleScalers* const shared = new IdleScalers;
    return *shared;
}

/// Where a picture handed out unconverted is converted to, once it exists.
struct LaterTarget {
    uint8_t* pixels = nullptr;
    int stride = 0;
    int height = 0;
    int lineBytes = 0;
};

// The conversion of a picture from the code values it holds, as `setup` makes it
// from the decoder's frame: the same converter on the same values, so the same
// pixels. Where the converter fails after all (it made this conversion before),
// the picture is black rather than undefined.
std::function<void()> conversionLater(SliceScaler::Setup setup,
                                      std::shared_ptr<const DecodedCodeValues::PackedPlanes> values,
                                      std::shared_ptr<const LaterTarget> target)
{
    setup.sourcePadded = false; // packed rows: the converter reads a padded copy
    setup.targetPadded = true;
    return [setup, values = std::move(values), target = std::move(target)] {
        SliceScaler::clearPadding(target->pixels, target->stride, target->height, target->lineBytes);
        const uint8_t* const planes[4] = {values->luma, values->cb, values->cr, nullptr};
        const int planeStrides[4] = {values->width, values->chromaWidth(), values->chromaWidth(), 0};
        uint8_t* destination[4] = {target->pixels, nullptr, nullptr, nullptr};
        const int strides[4] = {target->stride, 0, 0, 0};
        std::unique_ptr<SliceScaler> scaler = idleScalers().take();
        if (!scaler->scale(setup, planes, planeStrides, destination, strides)) {
            for (int y = 0; y < target->height; ++y) {
                auto* row = reinterpret_cast<quint32*>(target->pixels + qsizetype(y) * target->stride);
                std::fill(row, row + target->lineBytes / 4, quint32(0xFF000000));
            }
        }
        idleScalers().giveBack(std::move(scaler));
    };
}

} // namespace

// How pictures are placed in time. Decoding yields pictures in presentation order;
// each stays on screen from its own time until the next picture's, whatever the
// packets say of their durations (variable frame rate files often carry one nominal
// duration for every packet), and the last until the end of the stream. So that the
// end of the picture on screen is known, the generator always holds the next
// picture decoded as well (`current` and `pending`).
//
// The first picture after going back to the start also covers the time before it:
// a stream whose first decodable picture comes late (a recording cut in the middle
// of a group of pictures) shows that picture from its start.
//
// Timestamps that go backwards or repeat are read in decode order: such a picture
// follows the one before it by one nominal frame. The stream is then marked
// disordered, and every later jump goes back to the start and decodes forward, as
// its timestamps cannot be searched.
struct VideoFrameGenerator::State {
    FormatContextPtr format;
    CodecContextPtr codec;
    AVStream* stream = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr current{av_frame_alloc()};
    FramePtr pending{av_frame_alloc()};
    /// The picture before `current`, kept for deinterlacing it.
    FramePtr previous{av_frame_alloc()};
    /// `current` deinterlaced, made when first asked for.
    FramePtr woven{av_frame_alloc()};
    bool hasCurrent = false;
    bool hasPrevious = false;
    bool hasWoven = false;
    bool hasPending = false;
    qint64 currentPts = 0;
    qint64 pendingPts = 0;
    bool currentIsFirst = false; ///< the stream's first picture: shown from the stream's start
    bool pendingIsFirst = false;
    bool atStreamStart = false; ///< the next picture decoded is the stream's first
    qint64 lastPts = 0; ///< the latest picture time given out since positioning
    bool hasLastPts = false;
    bool disordered = false; ///< timestamps went backwards somewhere
    bool demuxEnded = false;
    bool decoderEnded = false;
    bool positioned = false;
    bool skipCorrupt = false;
    /// While a search decodes towards a picture, pictures no other picture refers to
    /// that end well before this time are not decoded at all (min: decode all).
    qint64 skipUnreferencedBefore = std::numeric_limits<qint64>::min();
    bool skippedSome = false; ///< a packet went to the decoder with the above in force
    bool decodedOnce = false; ///< some frame of the track has decoded
    bool nothingDecodes = false; ///< a decode from the very start gave no frame at all
    qint64 defaultFrameTicks = 1;
    qint64 streamStart = 0;
    std::optional<qint64> streamEnd; ///< as the stream states its length
    QTransform orientation; // rotation/mirroring only
    bool appliesTransform = true;
    bool fastConversion = false;
    bool previewConversion = false;
    bool keepsHDRSignal = false;
    bool keepsCodeValues = false;
    bool defersConversion = false;
    /// The conversion the scaler made last, which it could make: a picture is
    /// handed out before its conversion only once its very conversion is known to go.
    std::optional<SliceScaler::Setup> convertedOnce;
    bool toldOfTransfer = false; ///< a broken transfer tag was logged
    bool prefersKeyFrames = false;
    bool prefersNearestKeyFrame = false;
    bool skipsLoopFilter = false;
    bool fastDecoding = false;
    bool spreadsConversion = false;
    const std::atomic<bool>* cancel = nullptr;
    /// Pictures kept for requests that step back (see `setBackwardWindow`), in
    /// presentation order, each with the span it is shown for, already progressive.
    struct Held {
        FramePtr frame;
        qint64 pts = 0;
        qint64 start = 0;
        qint64 end = 0;
        qint64 bytes = 0;
    };
    /// The pictures themselves; they come and go only through `budget` (its lock
    /// held), and another generator's thread may give them all back. This
    /// generator's own thread reads them under `lock` alone.
    struct Window final : BackwardWindowBudget::Window {
        std::mutex lock;
        std::deque<Held> held;
        ~Window() override = default;

    protected:
        void dropAll() override
        {
            std::deque<Held> gone;
            {
                std::lock_guard guard(lock);
                gone.swap(held);
            }
        }
        qint64 dropEarliest() override
        {
            Held gone;
            {
                std::lock_guard guard(lock);
                if (held.empty())
                    return 0;
                gone = std::move(held.front());
                held.pop_front();
            }
            return gone.bytes;
        }
    };
    Window window;
    std::shared_ptr<BackwardWindowBudget> budget = BackwardWindowBudget::shared();
    /// The held picture a request was answered with: a reference of its own, so the
    /// answer stays valid while another thread gives the window back.
    FramePtr answer{av_frame_alloc()};
    qint64 backwardBudget = 0; ///< 0: no backward window
    bool collecting = false; ///< the search under way fills `held`
    /// While `approach` runs: the share of the way to go (see there); 0 or 1 for
    /// a whole request.
    int shareSteps = 0;
    /// The time the last step of `approach` stopped short of.
    std::optional<qint64> approachedTarget;
    std::optional<qint64> lastTarget; ///< the time the previous request asked for
    qint64 decodedCount = 0;
    int decoderThreads = 0; ///< 0: one per core
    /// How the decoder open now was opened. The one `open` makes only proves the
    /// stream decodes: it has one thread, and the decoder the settings ask for
    /// replaces it before the first packet (see `decoderAsAsked`).
    int threadsOpen = 1;
    bool frameThreadsOpen = true;
    bool decoderFed = false; ///< a packet has gone to the decoder open now
    QSize maximumSize;
    MediaTime before = MediaTime::zero();
    MediaTime after = MediaTime::zero();
    SliceScaler scaler;
    SliceScaler encoderScaler; ///< for `scaledForEncoder`, so the two never rebuild each other's converter
    HalfSizeYuvScaler halfScaler[3]; ///< the same halving 4:2:0 pictures, one per plane
    /// Memory for the halved pictures, reused once the encoder has taken each one:
    /// fresh memory for every picture costs as much as a third of the halving.
    struct PoolDeleter {
        void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
    };
    std::unique_ptr<AVBufferPool, PoolDeleter> halfPool;
    int halfPoolBytes = 0;

    /// Windows of requests to come that pictures are measured for as they pass
    /// (see `setCellsInPassing`), on the stream's clock, sorted by where they start.
    struct PassingWindow {
        qint64 low = 0;
        qint64 high = 0;
        qint64 target = 0;
        size_t index = 0;
    };
    std::vector<PassingWindow> passingWindows;
    int passingColumns = 0;
    int passingRows = 0;
    std::function<void(size_t, const PictureCells&)> passingSink;
    PictureCells passingCells;
    /// The times of the packets sent since positioning that the decoder was allowed
    /// to leave out (see `skipUnreferencedBefore`), later than the picture on hand. A
    /// picture followed by one of them may be followed by a picture never decoded,
    /// so where it stops being shown is not known (see `passOn`).
    std::vector<qint64> mayBeLeftOut;

    /// The window of a request, on the stream's clock, as `search` takes it.
    void windowTicks(MediaTime time, MediaTime tolerateBefore, MediaTime tolerateAfter, qint64& target, qint64& low,
                     qint64& high) const
    {
        target = streamTicks(stream, time);
        const qint64 zero = streamTicks(stream, MediaTime::zero());
        low = saturatingSub(target, streamTicks(stream, tolerateBefore) - zero);
        high = saturatingAdd(target, streamTicks(stream, tolerateAfter) - zero);
    }

    // Whether a request for `target` after one for `previousTarget` is a step back
    // that the backward window answers (not while approaching: the window would be
    // given back at the next step).
    bool isStepBack(qint64 target, std::optional<qint64> previousTarget) const
    {
        const qint64 stepBack =
            streamTicks(stream, MediaTime::fromSeconds(kStepBackSeconds)) - streamTicks(stream, MediaTime::zero());
        return backwardBudget > 0 && !prefersKeyFrames && shareSteps < 2 && previousTarget && target < *previousTarget
            && saturatingSub(*previousTarget, target) <= stepBack;
    }

    // How far before a window pictures nothing refers to may be left undecoded.
    qint64 unreferencedMargin() const
    {
        return std::max(saturatingMul(defaultFrameTicks, kUnreferencedMarginFrames),
                        streamTicks(stream, MediaTime::fromSeconds(kUnreferencedMarginSeconds))
                            - streamTicks(stream, MediaTime::zero()));
    }

    // The picture held for stepping back that is on screen in the window from `low`
    // to `high`, in `answer`; false when none is held there.
    bool answeredFromWindow(qint64 low, qint64 high, MediaTime* actualTime)
    {
        av_frame_unref(answer.get());
        if (window.heldBytes() <= 0)
            return false;
        bool answered = false;
        {
            std::lock_guard guard(window.lock);
            for (const Held& h : window.held) {
                if (h.end > low && h.start <= high) {
                    answered = av_frame_ref(answer.get(), h.frame.get()) >= 0;
                    if (answered && actualTime)
                        *actualTime = streamTime(stream, h.pts);
                    break;
                }
            }
        }
        if (answered)
            budget->touch(window);
        return answered;
    }

    // Where the search seeks to instead, when the settings prefer a key frame in the
    // window from `low` to `high` (about `target`) and one lies there: sets
    // `mustSeek` and `seekTarget` then, else leaves them.
    void keyFrameSeek(qint64 target, qint64 low, qint64 high, bool& mustSeek, qint64& seekTarget) const
    {
        // A key frame inside the window decodes at once: go there unless the picture on
        // hand already answers. The seek asks for the window's end, which lands on the
        // latest key frame before it (a container may shift its index from the shown
        // times, so the index entry's own time could land a group of pictures early).
        if (prefersKeyFrames && !(hasCurrent && currentEnd() > low && currentStart() <= high)) {
            const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, high, AVSEEK_FLAG_BACKWARD);
            if (key && key->timestamp >= low && key->timestamp <= high) {
                mustSeek = true;
                seekTarget = high;
            }
        }
        // The key frame nearest the time inside the window, where that is nearer than
        // the picture on hand: it decodes at once, where the time itself may need a
        // group of pictures decoded up to it. The picture shown at the time, when it
        // is a key frame (every picture of an all-intra file), is the nearest of all.
        // Timestamps out of order make every seek start from the very beginning: then
        // decoding on is cheaper.
        if (prefersNearestKeyFrame && !prefersKeyFrames && !disordered) {
            if (const std::optional<qint64> key = nearestKeyFrame(target, low, high)) {
                const auto distance = [&](qint64 start, qint64 end) -> qint64 {
                    if (target < start)
                        return start - target;
                    return target < end ? 0 : target - end + 1;
                };
                const qint64 keyDistance = distance(*key, saturatingAdd(*key, defaultFrameTicks));
                const bool onHand = hasCurrent && currentEnd() > low && currentStart() <= high
                    && distance(currentStart(), currentEnd()) <= keyDistance;
                if (!onHand) {
                    mustSeek = true;
                    seekTarget = *key;
                }
            }
        }
    }

    // While approaching (see `approach`), whether this step ends at the picture on
    // hand, a share of the way from where it started (`stopAt`, set at its first
    // picture) to the window from `low`; the next request goes on from there.
    bool stepEndsHere(qint64 target, qint64 low, bool sought, std::optional<qint64>& stopAt)
    {
        // A seek's landing, its key frame the dearest picture of all, is a step of
        // its own.
        if (!stopAt && sought) {
            approachedTarget = target;
            return true;
        }
        if (!stopAt) {
            const qint64 from = currentEnd();
            stopAt = saturatingAdd(from, std::max<qint64>(1, saturatingSub(low, from) / shareSteps));
            return false;
        }
        if (currentEnd() > *stopAt) {
            approachedTarget = target;
            return true;
        }
        return false;
    }

    // The key frame at or before `target`, searched by the container's own rules; the
    // lowest acceptable time is the stream's start, so nothing computed can wrap.
    /// The measurement shortcuts asked for, on the decoder open now (a fresh one
    /// starts without them). Both are read with every picture.
    void applyDecoderSettings()
    {
        codec->skip_loop_filter = skipsLoopFilter ? AVDISCARD_ALL : AVDISCARD_DEFAULT;
        if (fastDecoding)
            codec->flags2 |= AV_CODEC_FLAG2_FAST;
        else
            codec->flags2 &= ~AV_CODEC_FLAG2_FAST;
    }

    // Whether the decoder open now is the one the settings ask for. With a single
    // thread, frame and slice threads decode alike.
    bool decoderAsAsked() const
    {
        return threadsOpen == decoderThreads && (threadsOpen == 1 || frameThreadsOpen == !prefersKeyFrames);
    }

    // Replaces the decoder by the one the settings ask for; the old one stays when
    // that cannot open. Opening a decoder with frame threads starts all of them at
    // once, so a reader that asks for fewer before its first picture never pays for
    // the default's.
    void openAsAsked()
    {
        threadsOpen = decoderThreads;
        frameThreadsOpen = !prefersKeyFrames;
        if (auto fresh = openDecoder(stream, frameThreadsOpen, threadsOpen, PooledPictureBuffers::use)) {
            codec = std::move(*fresh);
            applyDecoderSettings();
            decoderFed = false;
        }
    }

    // A setting of the decoder changed: a decoder that has had packets is replaced
    // at once, and decoding starts over from a new position; an unused one is
    // replaced when the first packet is on its way.
    void decoderSettingsChanged()
    {
        if (!decoderFed || decoderAsAsked())
            return;
        openAsAsked();
        hasCurrent = false;
        hasPending = false;
        positioned = false;
    }

    bool seek(qint64 target)
    {
        if (avformat_seek_file(format.get(), stream->index, streamStart, target, target, 0) < 0)
            return false;
        resetDecoder(false);
        return true;
    }

    // Back to the stream's first picture. Containers whose timestamps may jump (MPEG-TS,
    // MPEG-PS) go back by position, the one thing that cannot miss their start. The
    // others search the key frame at or before the stream's start time, which every
    // demuxer defines (an edit list may start after a key frame; Matroska's first
    // cluster is found through its cues), and else the first key frame after it.
    bool rewind()
    {
        AVFormatContext* context = format.get();
        const int flags = context->iformat->flags;
        const bool byPosition = (flags & AVFMT_TS_DISCONT) && !(flags & AVFMT_NO_BYTE_SEEK)
            && av_seek_frame(context, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
        if (!byPosition
            && avformat_seek_file(context, stream->index, std::numeric_limits<qint64>::min(), streamStart, streamStart,
                                  0)
                < 0
            && avformat_seek_file(context, stream->index, streamStart, streamStart, std::numeric_limits<qint64>::max(),
                                  0)
                < 0)
            return false;
        resetDecoder(true);
        return true;
    }

    void resetDecoder(bool fromStart)
    {
        avcodec_flush_buffers(codec.get());
        hasCurrent = false;
        hasPrevious = false;
        hasWoven = false;
        av_frame_unref(previous.get());
        hasPending = false;
        hasLastPts = false;
        demuxEnded = false;
        decoderEnded = false;
        positioned = true;
        atStreamStart = fromStart;
        // After a jump the first pictures may lack their references (or, at the start
        // of a cut recording, never had them) or their timestamps; they are dropped
        // until a clean one arrives.
        skipCorrupt = true;
        mayBeLeftOut.clear();
    }

    // Decodes the next frame in presentation order into `into`. False at the end.
    bool decodeNext(AVFrame* into)
    {
        if (!decoderFed && !decoderAsAsked())
            openAsAsked();
        while (!decoderEnded) {
            const int received = avcodec_receive_frame(codec.get(), into);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF) {
                decoderEnded = true;
                break;
            }
            if (received != AVERROR(EAGAIN))
                return false;
            if (demuxEnded) {
                // Drained and the decoder still wants input: nothing more will come.
                if (avcodec_send_packet(codec.get(), nullptr) < 0)
                    decoderEnded = true;
                continue;
            }
            if (av_read_frame(format.get(), packet.get()) < 0) {
                demuxEnded = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream->index) {
                const bool early = packet->pts != AV_NOPTS_VALUE && packet->pts < skipUnreferencedBefore;
                codec->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                skippedSome = skippedSome || early;
                if (early)
                    mayBeLeftOut.push_back(packet->pts);
                decoderFed = true;
                avcodec_send_packet(codec.get(), packet.get()); // a damaged packet is skipped
            }
            av_packet_unref(packet.get());
        }
        return false;
    }

    // The next usable picture into `into`, with its time on the stream's clock.
    bool nextPicture(AVFrame* into, qint64& pts, bool& first)
    {
        while (true) {
            if (!decodeNext(into))
                return false;
            const bool corrupt = (into->flags & AV_FRAME_FLAG_CORRUPT) || into->decode_error_flags != 0;
            // Nor can an untimed frame be placed before the first timed one.
            const bool untimed = into->best_effort_timestamp == AV_NOPTS_VALUE;
            if (!(skipCorrupt && (corrupt || untimed)))
                break;
            av_frame_unref(into);
        }
        skipCorrupt = false;
        decodedOnce = true;
        ++decodedCount;
        pts = into->best_effort_timestamp;
        if (hasLastPts) {
            if (pts == AV_NOPTS_VALUE)
                pts = saturatingAdd(lastPts, defaultFrameTicks);
            else if (pts <= lastPts) {
                disordered = true;
                pts = saturatingAdd(lastPts, defaultFrameTicks);
            }
        } else if (pts == AV_NOPTS_VALUE) {
            pts = streamStart;
        }
        lastPts = pts;
        hasLastPts = true;
        first = atStreamStart;
        atStreamStart = false;
        return true;
    }

    // Moves on to the next picture and decodes the one after it. False (with the
    // current picture kept) when there is no next picture.
    bool advance()
    {
        if (!hasPending) {
            if (!nextPicture(pending.get(), pendingPts, pendingIsFirst))
                return false;
            hasPending = true;
        }
        av_frame_unref(previous.get());
        hasPrevious = hasCurrent;
        if (hasCurrent)
            av_frame_move_ref(previous.get(), current.get());
        std::swap(current, pending);
        av_frame_unref(pending.get());
        hasCurrent = true;
        hasWoven = false;
        currentPts = pendingPts;
        currentIsFirst = pendingIsFirst;
        hasPending = nextPicture(pending.get(), pendingPts, pendingIsFirst);
        if (!hasPending)
            av_frame_unref(pending.get());
        std::erase_if(mayBeLeftOut, [this](qint64 pts) { return pts <= currentPts; });
        if (!passingWindows.empty())
            passOn();
        return true;
    }

    // Measures the picture now on hand for the windows to come that it answers
    // (see `setCellsInPassing`): those whose start it covers, as a reader that
    // decodes forward into a window answers with the picture on screen at its start.
    void passOn()
    {
        if (disordered || prefersKeyFrames || current->interlaced_frame)
            return;
        // Every packet left is of a later picture: one before the next picture on
        // hand (or after this one, at the end) may never have been decoded.
        if (std::any_of(mayBeLeftOut.begin(), mayBeLeftOut.end(),
                        [this](qint64 pts) { return !hasPending || pts < pendingPts; }))
            return;
        const qint64 start = currentStart();
        const qint64 end = currentEnd();
        auto answered = std::lower_bound(passingWindows.begin(), passingWindows.end(), start,
                                         [](const PassingWindow& w, qint64 at) { return w.low < at; });
        bool measured = false;
        for (; answered != passingWindows.end() && answered->low < end; ++answered) {
            // A reader that prefers the nearest key frame goes to one the index
            // lists inside the window when that is another picture.
            if (prefersNearestKeyFrame) {
                const std::optional<qint64> key = nearestKeyFrame(answered->target, answered->low, answered->high);
                if (key && *key != currentPts && *key != start)
                    continue;
            }
            if (!measured) {
                if (!cellsOf(current.get(), passingColumns, passingRows, passingCells))
                    return;
                measured = true;
            }
            passingSink(answered->index, passingCells);
        }
    }

    // Where the current picture starts to be shown.
    qint64 currentStart() const { return currentIsFirst ? std::min(currentPts, streamStart) : currentPts; }

    // Where the current picture stops being shown: at the next picture, or for the
    // last one at the end of the stream (at least one frame after it).
    qint64 currentEnd() const
    {
        if (hasPending)
            return pendingPts;
        const qint64 own = current->pkt_duration > 0 ? current->pkt_duration : defaultFrameTicks;
        const qint64 end = saturatingAdd(currentPts, own);
        if (!decoderEnded)
            return end; // the decoder failed before the end; nothing is known after it
        return streamEnd ? std::max(end, *streamEnd) : end;
    }

    // A key frame after `after_` and at most `upTo`. Asked with the end of the current
    // frame, so playing on frame by frame decodes straight through a key frame that
    // comes next instead of seeking to it and throwing away the decoder's work.
    // The index may list decoding times (see indexOffset): a key frame shown just
    // after `upTo` would otherwise count as before it, and the seek to it land past
    // the picture asked for, decoding the group before it from its start again.
    bool keyFrameBetween(qint64 after_, qint64 upTo) const
    {
        const qint64 offset = indexOffset();
        const AVIndexEntry* entry =
            avformat_index_get_entry_from_timestamp(stream, saturatingSub(upTo, offset), AVSEEK_FLAG_BACKWARD);
        return entry && saturatingAdd(entry->timestamp, offset) > after_;
    }

    // How far the container's index times run ahead of the times pictures are shown
    // at. Some containers index decoding times (MP4 with B-frames: a few frames
    // early); the first entry is the picture shown at the stream's start.
    qint64 indexOffset() const
    {
        const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
        return first ? std::max<qint64>(saturatingSub(streamStart, first->timestamp), 0) : 0;
    }

    // The presentation time of the key frame nearest `target` that is on screen
    // inside [low, high], as the container's index lists key frames. An index of
    // decoding times runs ahead of presentation by the offset its first entry
    // shows (B-frames); a key frame earlier than the time counts from where it
    // stops being shown, so the picture shown at the time wins when it is one.
    std::optional<qint64> nearestKeyFrame(qint64 target, qint64 low, qint64 high) const
    {
        const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
        if (!first)
            return std::nullopt;
        const qint64 offset = std::max<qint64>(saturatingSub(streamStart, first->timestamp), 0);
        const qint64 indexed = saturatingSub(target, offset);
        std::optional<qint64> best;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (const int flags : {AVSEEK_FLAG_BACKWARD, 0}) {
            const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(stream, indexed, flags);
            if (!entry || !(entry->flags & AVINDEX_KEYFRAME))
                continue;
            const qint64 start = saturatingAdd(entry->timestamp, offset);
            const qint64 end = saturatingAdd(start, defaultFrameTicks);
            if (end <= low || start > high)
                continue;
            const qint64 distance = target < start ? start - target : (target < end ? 0 : target - end + 1);
            if (distance < bestDistance) {
                best = start;
                bestDistance = distance;
            }
        }
        return best;
    }

    // An interlaced `current` as one whole picture at its first field's moment (the
    // picture itself when it is progressive, or of a layout the deinterlacer does
    // not take: packed or big-endian samples, or a changed size).
    const AVFrame* progressive(const AVFrame* frame)
    {
        if (frame != current.get() || !frame->interlaced_frame)
            return frame;
        const auto pixels = static_cast<AVPixelFormat>(frame->format);
        const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(pixels);
        if (!layout || !(layout->flags & AV_PIX_FMT_FLAG_PLANAR)
            || (layout->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL))
            || (layout->flags & AV_PIX_FMT_FLAG_BE) || layout->comp[0].depth > 16)
            return frame;
        const bool wide = layout->comp[0].depth > 8;
        for (int c = 0; c < layout->nb_components; ++c)
            if (layout->comp[c].step != (wide ? 2 : 1))
                return frame;
        if (hasWoven)
            return woven.get();
        av_frame_unref(woven.get());
        woven->format = frame->format;
        woven->width = frame->width;
        woven->height = frame->height;
        if (av_frame_get_buffer(woven.get(), 0) < 0 || av_frame_copy_props(woven.get(), frame) < 0)
            return frame;
        const auto alike = [frame](const AVFrame* other) {
            return other->format == frame->format && other->width == frame->width && other->height == frame->height;
        };
        const AVFrame* earlier = hasPrevious && alike(previous.get()) ? previous.get() : frame;
        const AVFrame* later = hasPending && alike(pending.get()) ? pending.get() : frame;
        const int planes = av_pix_fmt_count_planes(pixels);
        for (int p = 0; p < planes; ++p) {
            const bool chroma = p == 1 || p == 2;
            const int width = chroma ? AV_CEIL_RSHIFT(frame->width, layout->log2_chroma_w) : frame->width;
            const int height = chroma ? AV_CEIL_RSHIFT(frame->height, layout->log2_chroma_h) : frame->height;
            media_detail::FieldDeinterlacer::deinterlacePlane(
                {earlier->data[p], earlier->linesize[p]}, {frame->data[p], frame->linesize[p]},
                {later->data[p], later->linesize[p]}, woven->data[p], woven->linesize[p], width, height,
                frame->top_field_first != 0, wide);
        }
        woven->interlaced_frame = 0;
        hasWoven = true;
        return woven.get();
    }

    ~State() { budget->leave(window); }

    void dropHeld()
    {
        if (window.heldBytes() > 0)
            budget->giveBack(window);
    }

    // A held picture in memory of its own. A decoder's pictures come from its buffer
    // pool, which keeps every buffer handed back until the decoder closes: a window
    // of references would leave each reversed clip's decoder holding its largest
    // window for good, whatever the budget gave back. A deinterlaced picture is
    // already in a buffer of its own.
    FramePtr ownCopy(const AVFrame* shown)
    {
        FramePtr copy{av_frame_alloc()};
        if (!copy)
            return {};
        if (shown != woven.get()) {
            copy->format = shown->format;
            copy->width = shown->width;
            copy->height = shown->height;
            if (av_frame_get_buffer(copy.get(), 0) >= 0 && av_frame_copy(copy.get(), shown) >= 0
                && av_frame_copy_props(copy.get(), shown) >= 0)
                return copy;
            av_frame_unref(copy.get());
        }
        if (av_frame_ref(copy.get(), shown) < 0)
            return {};
        return copy;
    }

    // Keeps the current picture in the backward window; past the budget the
    // earliest pictures go, never the one just decoded.
    void hold()
    {
        FramePtr copy = ownCopy(progressive(current.get()));
        if (!copy)
            return;
        qint64 bytes = 0;
        for (const AVBufferRef* buffer : copy->buf)
            bytes += buffer ? qint64(buffer->size) : 0;
        for (int i = 0; i < copy->nb_extended_buf; ++i)
            bytes += qint64(copy->extended_buf[i]->size);
        Held picture{std::move(copy), currentPts, currentStart(), currentEnd(), bytes};
        budget->admit(window, bytes, backwardBudget, [&] {
            std::lock_guard guard(window.lock);
            window.held.push_back(std::move(picture));
        });
    }

    // The frame that is on screen at `time`, decoded; it stays valid until the next call.
    std::expected<const AVFrame*, MediaError> locate(MediaTime time, MediaTime* actualTime);
    std::expected<const AVFrame*, MediaError> search(MediaTime time, MediaTime* actualTime, bool skipUnreferenced);

    // A frame goes on as decoded when nothing would change it on the way to RGB and
    // back: no rotation, no downscaling, and pixels the encoder takes as they are.
    bool keepsAsDecoded(const AVFrame* frame) const
    {
        if (appliesTransform && !orientation.isIdentity())
            return false;
        if (!maximumSize.isEmpty() && (frame->width > maximumSize.width() || frame->height > maximumSize.height()))
            return false;
        if (std::abs(pixelAspectRatio(stream, frame) - 1.0) > 1e-9)
            return false; // non-square pixels are stretched to their shape
        return VideoPicture::isEncoderReady(frame);
    }

    // Gives the 4:2:0 `frame` (format and size set) planes from `halfPool`, lines
    // 64-byte aligned as av_frame_get_buffer lays them out.
    bool pooledPlanes(AVFrame* frame)
    {
        const int lumaStride = (frame->width + 63) / 64 * 64;
        const int chromaStride = (frame->width / 2 + 63) / 64 * 64;
        const int chromaHeight = frame->height / 2;
        const int lumaBytes = lumaStride * frame->height;
        const int chromaBytes = chromaStride * chromaHeight;
        const int bytes = lumaBytes + 2 * chromaBytes + 64;
        if (!halfPool || halfPoolBytes != bytes) {
            halfPool.reset(av_buffer_pool_init(size_t(bytes), nullptr));
            halfPoolBytes = halfPool ? bytes : 0;
        }
        if (!halfPool)
            return false;
        frame->buf[0] = av_buffer_pool_get(halfPool.get());
        if (!frame->buf[0])
            return false;
        uint8_t* base = frame->buf[0]->data;
        frame->data[0] = base;
        frame->data[1] = base + lumaBytes;
        frame->data[2] = base + lumaBytes + chromaBytes;
        frame->linesize[0] = lumaStride;
        frame->linesize[1] = chromaStride;
        frame->linesize[2] = chromaStride;
        frame->extended_data = frame->data;
        return true;
    }

    // A decoded frame larger than the maximum size that an encoder could take as
    // it is, scaled in its own format to the size convert() would give it: one
    // scaling from YUV to YUV, where the image would go to RGB and an encoder back.
    // Null when the frame needs anything else (turning, stretching, another
    // format, an odd size the chroma planes cannot halve).
    VideoPicture scaledForEncoder(const AVFrame* frame)
    {
        if (maximumSize.isEmpty() || (frame->width <= maximumSize.width() && frame->height <= maximumSize.height()))
            return {};
        if ((appliesTransform && !orientation.isIdentity()) || std::abs(pixelAspectRatio(stream, frame) - 1.0) > 1e-9
            || !VideoPicture::isEncoderReady(frame))
            return {};
        const double scale =
            std::min({1.0, double(maximumSize.width()) / frame->width, double(maximumSize.height()) / frame->height});
        const int outWidth = std::max(1, static_cast<int>(std::lround(frame->width * scale)));
        const int outHeight = std::max(1, static_cast<int>(std::lround(frame->height * scale)));
        if (outWidth % 2 != 0 || outHeight % 2 != 0)
            return {};
        FramePtr scaled{av_frame_alloc()};
        if (!scaled)
            return {};
        scaled->format = frame->format;
        scaled->width = outWidth;
        scaled->height = outHeight;
        scaled->color_range = AVCOL_RANGE_MPEG;
        scaled->colorspace = AVCOL_SPC_BT709;
        // A 4:2:0 picture of exactly twice the size (4K for 1080p): the same
        // filter, each plane halved in one pass on this thread. The sizes fit
        // every plane, so halving cannot fail once the planes are there.
        if (frame->format == AV_PIX_FMT_YUV420P && outWidth * 2 == frame->width && outHeight * 2 == frame->height
            && HalfSizeYuvScaler::fits(outWidth, outHeight) && pooledPlanes(scaled.get())) {
            for (int plane = 0; plane < 3; ++plane) {
                const int shift = plane == 0 ? 0 : 1;
                if (!halfScaler[plane].halve(frame->data[plane], frame->linesize[plane], frame->width >> shift,
                                             frame->height >> shift, scaled->data[plane], scaled->linesize[plane]))
                    return {};
            }
            return VideoPicture::fromDecodedFrame(scaled.get());
        }
        if (av_frame_get_buffer(scaled.get(), 0) < 0)
            return {};
        SliceScaler::Setup setup;
        setup.sourceWidth = frame->width;
        setup.sourceHeight = frame->height;
        setup.sourceFormat = static_cast<AVPixelFormat>(frame->format);
        setup.targetWidth = outWidth;
        setup.targetHeight = outHeight;
        setup.targetFormat = static_cast<AVPixelFormat>(frame->format);
        setup.flags = fastConversion ? SWS_BICUBIC : SWS_BICUBIC | SWS_ACCURATE_RND;
        setup.sourceColorspace = SWS_CS_ITU709;
        setup.targetColorspace = SWS_CS_ITU709;
        setup.sourcePadded = true; // decoder frames are aligned and padded
        // A frame's own buffer may end its lines at the last pixel: the scaler
        // draws into its padded copy and copies exactly the pixels over.
        setup.targetPadded = false;
        const uint8_t* const planes[4] = {frame->data[0], frame->data[1], frame->data[2], frame->data[3]};
        if (!encoderScaler.scale(setup, planes, frame->linesize, scaled->data, scaled->linesize))
            return {};
        return VideoPicture::fromDecodedFrame(scaled.get());
    }

    // The frame as decoded where an encoder takes it as it is, else as an image.
    std::expected<VideoPicture, MediaError> pictureOf(const AVFrame* frame)
    {
        if (keepsAsDecoded(frame)) {
            VideoPicture picture = VideoPicture::fromDecodedFrame(frame);
            if (!picture.isNull())
                return picture;
        }
        auto image = convert(frame);
        if (!image)
            return std::unexpected(image.error());
        return VideoPicture(std::move(*image));
    }

    // The HDR signal a frame holds, by its transfer tag (the stream's when the frame
    // has none). A file tagged with BT.2020 primaries and no transfer, or one that
    // names no known transfer (a damaged HDR tag), is read as SDR, and said once.
    std::optional<HDRSignal> hdrSignalOf(const AVFrame* frame)
    {
        AVColorTransferCharacteristic trc = frame->color_trc;
        if (trc == AVCOL_TRC_UNSPECIFIED)
            trc = stream->codecpar->color_trc;
        AVColorPrimaries primaries = frame->color_primaries;
        if (primaries == AVCOL_PRI_UNSPECIFIED)
            primaries = stream->codecpar->color_primaries;
        if (trc == AVCOL_TRC_SMPTE2084 || trc == AVCOL_TRC_ARIB_STD_B67)
            return HDRSignal{trc == AVCOL_TRC_SMPTE2084 ? HDRTransfer::pq : HDRTransfer::hlg,
                             primaries != AVCOL_PRI_BT709};
        // FFmpeg reads a transfer value the standard does not define as unspecified.
        const bool unknown = trc == AVCOL_TRC_UNSPECIFIED || trc == AVCOL_TRC_RESERVED || trc == AVCOL_TRC_RESERVED0
            || !av_color_transfer_name(trc);
        if (primaries == AVCOL_PRI_BT2020 && unknown && !toldOfTransfer) {
            toldOfTransfer = true;
            qCInfo(lcVideoFrames) << "BT.2020 video with an unknown transfer tag" << int(trc) << "is read as SDR";
        }
        return std::nullopt;
    }

    // The viewer's half-size preview in one pass (see `setPreviewConversion`); null
    // where the picture or its size does not qualify, for the scaler to convert.
    QImage halfSizePreview(const AVFrame* frame, AVPixelFormat source, bool fullRange, int wideWidth, int outWidth,
                           int outHeight) const
    {
        if (!previewConversion || (source != AV_PIX_FMT_YUV420P && source != AV_PIX_FMT_NV12))
            return {};
        if (outWidth * 2 != frame->width || outHeight * 2 != frame->height || wideWidth != frame->width
            || std::abs(pixelAspectRatio(stream, frame) - 1.0) > 1e-9)
            return {};
        if (appliesTransform && !orientation.isIdentity())
            return {};
        const int space = swsColorspace(frame->colorspace, frame->height);
        if (space != SWS_CS_ITU709 && space != SWS_CS_ITU601)
            return {};
        QImage image = FramePool::take(QSize(outWidth, outHeight), QImage::Format_RGB32);
        if (image.isNull())
            return {};
        HalfSizeYuvToRgb::Planes planes;
        planes.luma = frame->data[0];
        planes.lumaStride = frame->linesize[0];
        if (source == AV_PIX_FMT_NV12) {
            planes.cb = frame->data[1];
            planes.cr = frame->data[1] + 1;
            planes.cbStride = planes.crStride = frame->linesize[1];
            planes.chromaStep = 2;
        } else {
            planes.cb = frame->data[1];
            planes.cr = frame->data[2];
            planes.cbStride = frame->linesize[1];
            planes.crStride = frame->linesize[2];
        }
        planes.bt709 = space == SWS_CS_ITU709;
        planes.fullRange = fullRange;
        HalfSizeYuvToRgb::convert(planes, outWidth, outHeight, image.bits(), image.bytesPerLine());
        return image;
    }

    // Cell means straight from the planes of an upright 8-bit planar SDR picture;
    // false for any other, which is converted instead.
    bool cellsOf(const AVFrame* frame, int columns, int rows, PictureCells& into)
    {
        bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
        const auto source = withoutJpegRange(static_cast<AVPixelFormat>(frame->format), fullRange);
        if (source != AV_PIX_FMT_YUV420P && source != AV_PIX_FMT_YUV422P && source != AV_PIX_FMT_YUV444P)
            return false;
        if ((appliesTransform && !orientation.isIdentity()) || hdrSignalOf(frame))
            return false;
        media_detail::YuvCells::Planes planes;
        planes.luma = frame->data[0];
        planes.cb = frame->data[1];
        planes.cr = frame->data[2];
        planes.lumaStride = frame->linesize[0];
        planes.chromaStride = frame->linesize[1];
        if (frame->linesize[2] != frame->linesize[1])
            return false;
        planes.width = frame->width;
        planes.height = frame->height;
        planes.chromaShiftX = source == AV_PIX_FMT_YUV444P ? 0 : 1;
        planes.chromaShiftY = source == AV_PIX_FMT_YUV420P ? 1 : 0;
        planes.fullRange = fullRange;
        switch (swsColorspace(frame->colorspace, frame->height)) {
        case SWS_CS_ITU709: planes.matrix = media_detail::YuvCells::Matrix::bt709; break;
        case SWS_CS_BT2020: planes.matrix = media_detail::YuvCells::Matrix::bt2020; break;
        case SWS_CS_ITU601: planes.matrix = media_detail::YuvCells::Matrix::bt601; break;
        default: return false;
        }
        return media_detail::YuvCells::measure(planes, columns, rows, into);
    }

    // The converter's setup for `frame` (of pixel format `source`) to 32-bit RGB, or
    // 64-bit for an HDR signal, of `out`'s size, from its padded planes.
    SliceScaler::Setup rgbSetup(const AVFrame* frame, AVPixelFormat source, bool fullRange, QSize out, bool hdr) const
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        constexpr AVPixelFormat kEightBits = AV_PIX_FMT_BGRA;
        constexpr AVPixelFormat kSixteenBits = AV_PIX_FMT_RGBA64LE;
#else
        constexpr AVPixelFormat kEightBits = AV_PIX_FMT_ARGB;
        constexpr AVPixelFormat kSixteenBits = AV_PIX_FMT_RGBA64BE;
#endif
        SliceScaler::Setup setup;
        setup.sourceWidth = frame->width;
        setup.sourceHeight = frame->height;
        setup.sourceFormat = source;
        setup.targetWidth = out.width();
        setup.targetHeight = out.height();
        setup.targetFormat = hdr ? kSixteenBits : kEightBits;
        setup.flags = fastConversion ? SWS_BICUBIC : SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
        setup.spreadsLargeSources = spreadsConversion;
        setup.sourceColorspace = swsColorspace(frame->colorspace, frame->height);
        setup.sourceFullRange = fullRange;
        setup.targetColorspace = SWS_CS_DEFAULT;
        setup.targetFullRange = true;
        setup.sourcePadded = true; // decoder frames are aligned and padded
        setup.targetPadded = true;
        return setup;
    }

    // The frame as an image. With `mayDefer` (and `defersConversion`), a picture
    // whose code values are filed is handed out before its conversion, which its
    // first reader asks for (see `DecodedCodeValues::convert`).
    std::expected<QImage, MediaError> convert(const AVFrame* frame, bool mayDefer = false)
    {
        bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
        const auto source = withoutJpegRange(static_cast<AVPixelFormat>(frame->format), fullRange);
        const int width = frame->width;
        const int height = frame->height;
        if (width <= 0 || height <= 0)
            return std::unexpected(MediaError::decodeFailed);

        // Non-square pixels (anamorphic DVD and camcorder video) come out in the shape
        // they are meant to be seen: the width stretched or narrowed, the height kept.
        const int wideWidth = displayWidth(width, pixelAspectRatio(stream, frame));
        const QSizeF shown =
            (appliesTransform ? orientation : QTransform()).mapRect(QRectF(0, 0, wideWidth, height)).size();
        double scale = 1.0;
        if (!maximumSize.isEmpty())
            scale = std::min({1.0, maximumSize.width() / shown.width(), maximumSize.height() / shown.height()});
        const int outWidth = scale >= 1.0 ? wideWidth : std::max(1, static_cast<int>(std::lround(wideWidth * scale)));
        const int outHeight = std::max(1, static_cast<int>(std::lround(height * scale)));

        // An HDR signal is decoded at 16 bits either way: kept for a caller that
        // tone-maps it itself, else taken to SDR here with the default tone map, so
        // a thumbnail or a measurement of a PQ or HLG file sees the picture it shows
        // rather than its washed-out signal values.
        const std::optional<HDRSignal> hdr = hdrSignalOf(frame);
        if (!hdr) {
            if (QImage half = halfSizePreview(frame, source, fullRange, wideWidth, outWidth, outHeight); !half.isNull())
                return half;
        }
        const int bytesPerPixel = hdr ? 8 : 4;
        SliceScaler::Setup setup = rgbSetup(frame, source, fullRange, QSize(outWidth, outHeight), hdr.has_value());

        // Opaque sources come out as RGB32 so compositing can copy them without blending.
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
        const bool hasAlpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA);
        // An HDR signal is opaque here: what it shows is decided when it is tone-mapped.
        const QImage::Format imageFormat = hdr ? QImage::Format_RGBX64
            : hasAlpha                         ? QImage::Format_ARGB32
                                               : QImage::Format_RGB32;
        // The frame as decoded keeps its code values beside the picture, for as long
        // as the picture lives.
        const bool filesCodes = !hdr && keepsCodeValues && outWidth == width && outHeight == height
            && wideWidth == width && (!appliesTransform || orientation.isIdentity());
        std::shared_ptr<const DecodedCodeValues::PackedPlanes> values =
            filesCodes ? DecodedCodeValues::PackedPlanes::of(frame) : nullptr;
        const int lineBytes = outWidth * bytesPerPixel;
        const bool later = values && mayDefer && defersConversion && convertedOnce == setup;
        auto target = later ? std::make_shared<LaterTarget>() : nullptr;
        const std::shared_ptr<DecodedCodeValues::Attachment> attachment = values
            ? DecodedCodeValues::attach(values, later ? conversionLater(setup, values, target) : nullptr)
            : nullptr;
        // The converter writes whole blocks past the end of a line, so it draws into
        // padded lines, in memory reused from frame to frame (no copy).
        const int stride = SliceScaler::paddedStride(lineBytes);
        QImage image = FramePool::takeWithStride(QSize(outWidth, outHeight), imageFormat, stride,
                                                 SliceScaler::paddedSlack(stride), attachment);
        if (image.isNull())
            return std::unexpected(MediaError::decodeFailed);
        uint8_t* const buffer = image.bits();
        if (target) {
            *target = LaterTarget{buffer, stride, outHeight, lineBytes};
            DecodedCodeValues::keep(this, image.cacheKey(), attachment);
            return image;
        }
        SliceScaler::clearPadding(buffer, stride, outHeight, lineBytes);
        uint8_t* destination[4] = {buffer, nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        const uint8_t* const planes[4] = {frame->data[0], frame->data[1], frame->data[2], frame->data[3]};
        const int planeStrides[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], frame->linesize[3]};
        if (!scaler.scale(setup, planes, planeStrides, destination, strides))
            return std::unexpected(MediaError::unsupportedCodec);
        convertedOnce = setup;
        if (appliesTransform && !orientation.isIdentity())
            image = image.transformed(orientation, Qt::SmoothTransformation);
        if (hdr && !keepsHDRSignal) {
            QImage standard = HDRToneMapKernel::toStandardPicture(image, *hdr, HDRToSDROptions{});
            if (standard.isNull())
                return std::unexpected(MediaError::decodeFailed);
            return standard;
        }
        if (hdr)
            tagHDRSignal(image, *hdr);
        else if (attachment)
            DecodedCodeValues::keep(this, image.cacheKey(), attachment);
        return image;
    }
};

VideoFrameGenerator::VideoFrameGenerator(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

VideoFrameGenerator::~VideoFrameGenerator()
{
    DecodedCodeValues::forget(d.get());
}

std::expected<std::unique_ptr<VideoFrameGenerator>, MediaError> VideoFrameGenerator::open(const QString& path)
{
    auto format = openLocalInput(path);
    if (!format)
        return std::unexpected(format.error());
    if (isImageDemuxer(format->get()))
        return std::unexpected(MediaError::stillImage);
    const int index = firstVideoTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noVideoTrack);
    auto state = std::make_unique<State>();
    state->stream = (*format)->streams[index];
    // Only the chosen stream is demuxed into packets we look at.
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            (*format)->streams[i]->discard = AVDISCARD_ALL;
    auto codec = openDecoder(state->stream, true, 1, PooledPictureBuffers::use);
    if (!codec)
        return std::unexpected(codec.error());
    state->codec = std::move(*codec);
    state->format = std::move(*format);
    if (!state->packet || !state->current || !state->pending)
        return std::unexpected(MediaError::decodeFailed);

    const AVRational rate =
        state->stream->avg_frame_rate.num > 0 ? state->stream->avg_frame_rate : state->stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        state->defaultFrameTicks = std::max<qint64>(1, av_rescale_q(1, av_inv_q(rate), state->stream->time_base));
    state->streamStart = state->stream->start_time == AV_NOPTS_VALUE ? 0 : state->stream->start_time;
    if (state->stream->duration != AV_NOPTS_VALUE && state->stream->duration > 0)
        state->streamEnd = saturatingAdd(state->streamStart, state->stream->duration);

    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(state->stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix && size >= 9 * sizeof(qint32)) {
        qint32 values[9];
        std::memcpy(values, matrix, sizeof values);
        const QTransform t = transformFromDisplayMatrix(values);
        state->orientation = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
        // Anything but a rotation by quarter turns or a mirror is not an orientation.
        if (!state->orientation.isRotating() && !state->orientation.isScaling())
            state->orientation = QTransform();
        if (std::abs(std::abs(state->orientation.determinant()) - 1.0) > 1e-3)
            state->orientation = QTransform();
    }
    return std::unique_ptr<VideoFrameGenerator>(new VideoFrameGenerator(std::move(state)));
}

std::optional<MediaTime> VideoFrameGenerator::duration() const
{
    if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        return MediaTime(d->format->duration, AV_TIME_BASE);
    if (d->stream->duration != AV_NOPTS_VALUE && d->stream->duration > 0)
        return streamTime(d->stream, saturatingAdd(d->streamStart, d->stream->duration));
    return std::nullopt;
}

bool VideoFrameGenerator::reachedEnd() const
{
    return d->decoderEnded;
}

std::optional<MediaTime> VideoFrameGenerator::lastFrameTime() const
{
    if (!d->decoderEnded || !d->hasCurrent || d->hasPending)
        return std::nullopt;
    return streamTime(d->stream, d->currentPts);
}

void VideoFrameGenerator::setMaximumSize(QSize size)
{
    d->maximumSize = size;
}
void VideoFrameGenerator::setAppliesPreferredTransform(bool applies)
{
    d->appliesTransform = applies;
}
void VideoFrameGenerator::setFastConversion(bool fast)
{
    d->fastConversion = fast;
}
void VideoFrameGenerator::setSpreadsConversion(bool spreads)
{
    d->spreadsConversion = spreads;
}
void VideoFrameGenerator::setPreviewConversion(bool preview)
{
    d->previewConversion = preview;
}
void VideoFrameGenerator::setKeepsHDRSignal(bool keeps)
{
    d->keepsHDRSignal = keeps;
}
void VideoFrameGenerator::setKeepsCodeValues(bool keeps)
{
    d->keepsCodeValues = keeps;
}
void VideoFrameGenerator::setDefersConversion(bool defers)
{
    d->defersConversion = defers;
}
void VideoFrameGenerator::setPrefersKeyFrames(bool prefers)
{
    if (d->prefersKeyFrames == prefers)
        return;
    d->prefersKeyFrames = prefers;
    // Frame threads decode a dozen pictures ahead of the one asked for after every
    // seek: a look at a few single pictures is far cheaper with slice threads.
    d->decoderSettingsChanged();
}

void VideoFrameGenerator::setPrefersNearestKeyFrame(bool prefers)
{
    d->prefersNearestKeyFrame = prefers;
}

void VideoFrameGenerator::setDecoderThreads(int threads)
{
    threads = std::max(threads, 0);
    if (d->decoderThreads == threads)
        return;
    d->decoderThreads = threads;
    d->decoderSettingsChanged();
}

void VideoFrameGenerator::setSkipsLoopFilter(bool skips)
{
    d->skipsLoopFilter = skips;
    // Read by the decoder with every picture: it applies from the next one on.
    d->applyDecoderSettings();
}

void VideoFrameGenerator::setFastDecoding(bool fast)
{
    d->fastDecoding = fast;
    d->applyDecoderSettings();
}

void VideoFrameGenerator::setCancelFlag(const std::atomic<bool>* cancel)
{
    d->cancel = cancel;
}

void VideoFrameGenerator::setBackwardWindow(qint64 bytes)
{
    d->backwardBudget = std::max<qint64>(bytes, 0);
    if (d->backwardBudget == 0)
        d->dropHeld();
}

void VideoFrameGenerator::setBackwardWindowBudget(std::shared_ptr<BackwardWindowBudget> budget)
{
    if (!budget)
        budget = BackwardWindowBudget::shared();
    if (budget == d->budget)
        return;
    d->budget->leave(d->window);
    d->budget = std::move(budget);
}

qint64 VideoFrameGenerator::backwardWindowBytes() const
{
    return d->window.heldBytes();
}

qint64 VideoFrameGenerator::picturesDecoded() const
{
    return d->decodedCount;
}

std::optional<MediaTime> VideoFrameGenerator::keyFrameAtOrBefore(MediaTime time) const
{
    if (!time.isValid())
        return std::nullopt;
    if (!avformat_index_get_entry(d->stream, 0))
        return std::nullopt;
    const qint64 offset = d->indexOffset();
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(
        d->stream, saturatingSub(streamTicks(d->stream, time), offset), AVSEEK_FLAG_BACKWARD);
    if (!entry || !(entry->flags & AVINDEX_KEYFRAME))
        return std::nullopt;
    return streamTime(d->stream, saturatingAdd(entry->timestamp, offset));
}

std::optional<double> VideoFrameGenerator::codedBytesPerPixel(MediaTime from, MediaTime to) const
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    const int entries = avformat_index_get_entries_count(d->stream);
    const qint64 pixels = qint64(d->stream->codecpar->width) * d->stream->codecpar->height;
    if (entries <= 0 || pixels <= 0)
        return std::nullopt;
    // As in keyFrameAtOrBefore(): index times may run a few frames ahead of
    // presentation times.
    const AVIndexEntry* first = avformat_index_get_entry(d->stream, 0);
    const qint64 offset = std::max<qint64>(saturatingSub(d->streamStart, first->timestamp), 0);
    const qint64 start = saturatingSub(streamTicks(d->stream, from), offset);
    const qint64 end = saturatingSub(streamTicks(d->stream, to), offset);
    int index = av_index_search_timestamp(d->stream, start, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    index = std::max(index, 0);
    // An index of key frames alone says nothing of the pictures between them: one
    // that lists every picture has others among its first entries.
    bool everyPicture = false;
    for (int i = 0; i < std::min(entries, 1000) && !everyPicture; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(d->stream, i);
        everyPicture = entry && !(entry->flags & AVINDEX_KEYFRAME);
    }
    if (!everyPicture)
        return std::nullopt;
    qint64 bytes = 0;
    qint64 pictures = 0;
    for (int i = index; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(d->stream, i);
        if (!entry || entry->timestamp >= end)
            break;
        if (entry->timestamp < start)
            continue;
        bytes += entry->size;
        ++pictures;
    }
    if (pictures == 0)
        return std::nullopt;
    return double(bytes) / (double(pictures) * double(pixels));
}

void VideoFrameGenerator::setTolerance(MediaTime before, MediaTime after)
{
    d->before = before.isValid() && before.value > 0 ? before : MediaTime::zero();
    d->after = after.isValid() && after.value > 0 ? after : MediaTime::zero();
}

std::expected<QImage, MediaError> VideoFrameGenerator::copyImage(MediaTime time, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame)
        return std::unexpected(frame.error());
    return d->convert(d->progressive(*frame), true);
}

bool VideoFrameGenerator::approach(MediaTime time, int steps)
{
    d->shareSteps = steps;
    const auto whole = qScopeGuard([this] { d->shareSteps = 0; });
    return d->locate(time, nullptr).has_value();
}

std::expected<void, MediaError> VideoFrameGenerator::copyCells(MediaTime time, int columns, int rows,
                                                               PictureCells& into, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame) {
        into.reset(0, 0);
        return std::unexpected(frame.error());
    }
    const AVFrame* picture = d->progressive(*frame);
    if (d->cellsOf(picture, columns, rows, into))
        return {};
    auto image = d->convert(picture);
    if (!image) {
        into.reset(0, 0);
        return std::unexpected(image.error());
    }
    if (!into.measure(*image, columns, rows))
        return std::unexpected(MediaError::decodeFailed);
    return {};
}

void VideoFrameGenerator::setCellsInPassing(int columns, int rows, std::vector<CellsWindow> windows,
                                            std::function<void(size_t, const PictureCells&)> sink)
{
    d->passingWindows.clear();
    d->passingSink = std::move(sink);
    d->passingColumns = columns;
    d->passingRows = rows;
    if (!d->passingSink || columns <= 0 || rows <= 0)
        return;
    d->passingWindows.reserve(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        const CellsWindow& w = windows[i];
        if (!w.time.isValid())
            continue;
        // As `setTolerance` keeps them.
        const MediaTime before = w.before.isValid() && w.before.value > 0 ? w.before : MediaTime::zero();
        const MediaTime after = w.after.isValid() && w.after.value > 0 ? w.after : MediaTime::zero();
        State::PassingWindow passing;
        passing.index = i;
        d->windowTicks(w.time, before, after, passing.target, passing.low, passing.high);
        d->passingWindows.push_back(passing);
    }
    std::stable_sort(d->passingWindows.begin(), d->passingWindows.end(),
                     [](const State::PassingWindow& a, const State::PassingWindow& b) { return a.low < b.low; });
}

std::expected<VideoPicture, MediaError> VideoFrameGenerator::copyPicture(MediaTime time, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame)
        return std::unexpected(frame.error());
    return d->pictureOf(d->progressive(*frame));
}

std::expected<VideoPicture, MediaError> VideoFrameGenerator::copyEncoderPicture(MediaTime time)
{
    auto frame = d->locate(time, nullptr);
    if (!frame)
        return std::unexpected(frame.error());
    const AVFrame* picture = d->progressive(*frame);
    if (VideoPicture scaled = d->scaledForEncoder(picture); !scaled.isNull())
        return scaled;
    return d->pictureOf(picture);
}

std::expected<YCbCrFrame, MediaError> VideoFrameGenerator::copyCodeValues(MediaTime time, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame)
        return std::unexpected(frame.error());
    YCbCrFrame planes = YCbCrFrame::fromDecoded(*frame);
    if (planes.isNull())
        return std::unexpected(MediaError::decodeFailed);
    return planes;
}

std::expected<const AVFrame*, MediaError> VideoFrameGenerator::State::locate(MediaTime time, MediaTime* actualTime)
{
    // Out-of-order timestamps show only while decoding, and then pictures are
    // numbered in decode order, which pictures left out would shift: a search that
    // finds them after leaving some out is done again with every picture decoded.
    const bool wasDisordered = disordered;
    const std::optional<qint64> previousTarget = lastTarget;
    skippedSome = false;
    auto found = search(time, actualTime, !disordered);
    if (wasDisordered || !disordered || !skippedSome)
        return found;
    disordered = false;
    positioned = false;
    hasCurrent = false;
    dropHeld();
    lastTarget = previousTarget;
    return search(time, actualTime, false);
}

std::expected<const AVFrame*, MediaError> VideoFrameGenerator::State::search(MediaTime time, MediaTime* actualTime,
                                                                             bool skipUnreferenced)
{
    if (!time.isValid())
        return std::unexpected(MediaError::noFrameAtTime);
    if (nothingDecodes)
        return std::unexpected(MediaError::decodeFailed);
    qint64 target = 0, low = 0, high = 0;
    windowTicks(time, before, after, target, low, high);
    const qint64 zero = streamTicks(stream, MediaTime::zero());
    const std::optional<qint64> previousTarget = std::exchange(lastTarget, target);

    if (answeredFromWindow(low, high, actualTime))
        return answer.get();
    const bool windowBehind = hasCurrent && currentStart() > high;
    // A step back decodes every picture from the key frame before the window up to
    // it, once, and keeps them for the steps back that follow.
    const bool stepsBack = windowBehind && isStepBack(target, previousTarget);
    dropHeld();
    collecting = stepsBack;
    const auto stopCollecting = qScopeGuard([this] { collecting = false; });
    if (stepsBack)
        skipUnreferenced = false;
    const bool windowAhead = hasCurrent && currentEnd() <= low;
    bool mustSeek = !positioned || windowBehind || (!hasCurrent && decoderEnded)
        || (windowAhead && !disordered && keyFrameBetween(currentEnd(), low));
    // A step that would seek again for the picture the steps before it approached
    // throws their work away: the rest is decoded at once rather than once per step.
    if (mustSeek && approachedTarget == target)
        shareSteps = 1;
    approachedTarget.reset();

    // A seek may land after the window (B-frames reorder around the key frame), or
    // where nothing decodes (a stream with one key frame, or none where the index
    // says). Each time the search starts further back, and at last from the very
    // start, decoding forward: slow for such files, but never a missing picture.
    qint64 seekTarget = low;
    keyFrameSeek(target, low, high, mustSeek, seekTarget);
    // Pictures well before the window that nothing refers to (most B-frames) need not
    // be decoded on the way there. The margin keeps the one on screen at the window's
    // start even where a variable frame rate leaves a long gap after a picture; with
    // timestamps out of order nothing is skipped.
    skipUnreferencedBefore =
        skipUnreferenced ? saturatingSub(low, unreferencedMargin()) : std::numeric_limits<qint64>::min();
    const auto decodeAllAgain = qScopeGuard([this] { skipUnreferencedBefore = std::numeric_limits<qint64>::min(); });
    qint64 backoff = std::max<qint64>(1, streamTicks(stream, MediaTime::fromSeconds(kSeekBackoffSeconds)) - zero);
    for (int attempt = 0; attempt <= kSeekRetries + 1; ++attempt) {
        const bool fromStart = mustSeek && (disordered || seekTarget <= streamStart || attempt > kSeekRetries);
        if (mustSeek)
            dropHeld();
        if (mustSeek && !(fromStart ? rewind() : seek(seekTarget)))
            return std::unexpected(MediaError::decodeFailed);
        bool passedAny = false;
        bool retry = false;
        // Approaching: where this step stops, a share of the way from the picture
        // on hand (once there is one) to the window.
        std::optional<qint64> stopAt;
        while (true) {
            if (hasCurrent && currentEnd() > low) {
                if (currentStart() <= high) {
                    if (actualTime)
                        *actualTime = streamTime(stream, currentPts);
                    return current.get();
                }
                // Overshot the window. Right after a seek the wanted picture lies
                // before the landing point.
                retry = mustSeek && !passedAny && !fromStart;
                break;
            }
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                // Where decoding stopped is no place to go on from: seek afresh.
                positioned = false;
                hasCurrent = false;
                dropHeld();
                return std::unexpected(MediaError::noFrameAtTime);
            }
            if (shareSteps > 1 && hasCurrent && stepEndsHere(target, low, mustSeek, stopAt))
                return std::unexpected(MediaError::noFrameAtTime);
            if (!advance()) {
                if (!decoderEnded)
                    return std::unexpected(MediaError::decodeFailed);
                // The end came before the window. After pictures were decoded the
                // time lies past the last one; with none at all the landing was
                // undecodable.
                if (fromStart && !decodedOnce) {
                    nothingDecodes = true; // the whole track: say so, and fast from now on
                    return std::unexpected(MediaError::decodeFailed);
                }
                retry = mustSeek && !passedAny && !hasCurrent && !fromStart;
                break;
            }
            if (collecting)
                hold();
            if (currentEnd() <= low)
                passedAny = true;
        }
        if (!retry)
            return std::unexpected(MediaError::noFrameAtTime);
        seekTarget = std::max(streamStart, saturatingSub(seekTarget, backoff));
        backoff = saturatingMul(backoff, 2);
        mustSeek = true;
    }
    return std::unexpected(MediaError::noFrameAtTime);
}

} // namespace oryn
