#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/VideoPicture.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>

namespace oryn {

/// One output frame's source pictures, decoded and placed but not yet drawn.
struct PreparedVideoFrame {
    struct Layer {
        VideoPicture picture;
        int trackIndex = 0;
        QTransform transform; ///< from the upright source picture to the frame
        float opacity = 1.0f;
    };
    MediaTime time; ///< the frame's start
    MediaTime sample; ///< the instant its sources were taken at
    QList<Layer> layers; ///< back to front
    /// Why a source picture that belongs in this frame is missing (a file that cannot
    /// be opened, a frame that cannot be decoded); empty when every layer is here.
    /// A renderer never passes such a frame off as complete: callers that write
    /// files must report it rather than write black.
    QString failure;
    bool dissolve = false; ///< layers are summed by opacity, not stacked
};

/// Pictures of a composition, frame by frame. Renders from its own copy of the
/// composition; keeps one decoder per (track, file) so frames asked for in rising
/// order decode straight through.
///
/// A retimed segment shows whole source frames, picked exactly from the file's
/// frame rate: the frame on screen, in source time, at the output frame's start
/// (just before it when reversed), so 2× shows every second frame. Slowed down and
/// blending, it mixes the two frames around that instant. A reversed segment
/// decodes a window of frames forward and serves it backwards, so each group of
/// pictures is decoded a few times rather than once per frame; the window holds at
/// most 128 MB of pictures.
///
/// Not thread-safe: one renderer per thread. Never use it on the GUI thread for
/// playback or export; it decodes.
class CompositionVideoRenderer {
public:
    explicit CompositionVideoRenderer(Composition composition);
    ~CompositionVideoRenderer();
    CompositionVideoRenderer(const CompositionVideoRenderer&) = delete;
    CompositionVideoRenderer& operator=(const CompositionVideoRenderer&) = delete;

    QSize renderSize() const;
    MediaTime frameDuration() const;

    /// The output frame that starts at `time` (RGB32, black where nothing is drawn).
    /// Sources are sampled at the middle of the frame's interval, so rounding of
    /// times to the composition's timescale never picks a neighbouring frame.
    QImage renderFrame(MediaTime time);

    /// The same frame for an encoder, in two steps, so frames can be drawn on several
    /// threads while this one decodes the next: `prepareFrame` decodes (this
    /// renderer's thread only); `drawFrame` grades, places and paints, reads nothing
    /// the renderer changes and may run on any thread, several at once. The
    /// composition's handlers must then be safe to call concurrently. With
    /// `allowDecoded`, a frame that is one source picture untouched comes as decoded
    /// (no colour conversion); otherwise it is the image.
    PreparedVideoFrame prepareFrame(MediaTime time, bool allowDecoded);
    VideoPicture drawFrame(PreparedVideoFrame frame) const;

private:
    struct State;
    std::unique_ptr<State> d;
};

/// Sound of a composition as 48 kHz stereo float: every audio track's segments at
/// their own times, each scaled by its track volume from the audio mix, summed.
/// A sped-up or slowed-down segment is resampled to its length, so its pitch
/// follows the speed; reversed and held segments are silent.
/// Not thread-safe: one renderer per thread.
class CompositionAudioRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannelCount = 2;

    explicit CompositionAudioRenderer(Composition composition);
    ~CompositionAudioRenderer();
    CompositionAudioRenderer(const CompositionAudioRenderer&) = delete;
    CompositionAudioRenderer& operator=(const CompositionAudioRenderer&) = delete;

    /// The composition's length in sample frames.
    qint64 frameCount() const;

    /// `count` interleaved stereo frames from sample frame `start`.
    QList<float> render(qint64 start, int count);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
