#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/VideoPicture.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <memory>

namespace oryn {

/// Pictures of a composition, frame by frame. Renders from its own copy of the
/// composition; keeps one decoder per (track, file) so frames asked for in rising
/// order decode straight through.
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

    /// The same frame for an encoder: where one source picture is the whole frame
    /// untouched, it comes as decoded (no colour conversion); otherwise as the image.
    VideoPicture renderPicture(MediaTime time);

private:
    struct State;
    std::unique_ptr<State> d;
};

/// Sound of a composition as 48 kHz stereo float: every audio track's segments at
/// their own times, each scaled by its track volume from the audio mix, summed.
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
