#pragma once

#include "Core/Models/Export/RenderCacheSegment.h"
#include "Media/Viewer/ViewerFrame.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

namespace oryn {

class PlaybackEngine;
class ViewerAudio;
struct Composition;
struct RenderGraph;
struct TimelineSoundSnapshot;

/// Turns the playback engine's playhead into pictures of the current source.
///
/// One clock: the engine's playhead is the only time. Every playhead change
/// (playing forward, reverse, shuttling, stepping, seeking) asks for the frame
/// at that position; the player never runs a timer of its own, so the picture
/// cannot drift from the playhead.
///
/// Decoding and compositing run on one worker thread owned by the player. Only
/// the newest request waits: a request that arrives while the worker is busy
/// replaces any request still waiting, so a slow frame makes the viewer skip
/// to the current playhead instead of falling behind. Results come back on the
/// player's thread, in the order they were asked for; one that a newer source has
/// overtaken is dropped. Playing forward, each layer of a timeline decodes a few
/// frames ahead of the playhead on the shared pools, so a frame mostly waits only
/// for its composite.
///
/// Frames drawn ahead: playing a timeline forward at normal speed (from the press
/// of play on, a frame's time before the first tick asks), a feeder on a second
/// thread of the player's pool decodes the frames after the playhead in
/// order and offers each one's drawing to the compute pool, two drawing at once,
/// until up to `mostFramesAhead` frames are held ahead of the playhead (drawing,
/// or drawn and waiting to be shown). The frame asked for is so mostly drawn
/// already, and a frame that costs twice the others is absorbed by the frames
/// drawn before it; on two cores a frame may also take twice its time to draw and
/// still keep up. The worker draws the frame asked for itself when no pool thread
/// has taken it yet. Only one thread decodes at a time (the feeder while it runs,
/// else the worker); draws only read the renderer of their source, which they keep
/// alive. At most two frames draw at once, frames given up still drawing included.
/// Frames the playhead passed are let go; a seek, a pause, a reverse, a new
/// source, an edit or a rendered range gives up the frames not asked for, so none
/// of them is ever shown. Each frame is bit-identical to the one a single thread
/// draws. A frame drawn ahead that the playhead passed is work lost: after four
/// requests in a row that passed one (the player cannot keep up, say on a loaded
/// machine) it draws one frame at a time, beside the decoding of the next, for a
/// second's requests, then tries again (waiting twice as long each time it falls
/// behind again soon, up to eight seconds' worth).
///
/// A timeline's pictures come from its `RenderGraph`, drawn by the same renderer the
/// export uses, at the preview size (the largest size that fits the preview box,
/// never above the project's); a small cache keeps the last frames drawn, so
/// stepping back and forth does not decode again. A source without a graph (a media
/// file shown as it is) is drawn from its composition.
///
/// Ranges of a timeline that were rendered ahead (the render cache's current
/// segments) play from their movies: a frame inside one is decoded from it and
/// scaled to the preview size instead of drawn, which is what makes a heavy
/// stretch play at its rate. Whoever sets them answers for their being current;
/// a movie that cannot be read falls back to drawing.
///
/// With the grade split on it also renders the frame without its grade; with
/// scopes on it analyses the frame there too. The sound is played (and metered)
/// by the player's `ViewerAudio`, which follows the same source.
///
/// Threads: create and use on the main thread. The destructor stops the worker
/// and waits for the frames being drawn.
class ViewerPlayer : public QObject {
    Q_OBJECT
public:
    explicit ViewerPlayer(PlaybackEngine& engine, QObject* parent = nullptr);
    ~ViewerPlayer() override;

    /// The sound of the current source.
    ViewerAudio& audio() const { return *m_audio; }

    /// What to show; null shows nothing. A new source re-renders the current frame.
    /// With a timeline's sound, the audio plays the timeline mix (see ViewerAudio).
    void setSource(std::shared_ptr<const Composition> source, std::shared_ptr<const TimelineSoundSnapshot> sound = {});
    const std::shared_ptr<const Composition>& source() const { return m_source; }
    /// The timeline's pictures; null draws the composition's. Set it with the
    /// composition it belongs to (the sound still comes from the composition).
    void setPictures(std::shared_ptr<const RenderGraph> pictures);
    /// Rendered ranges of the current timeline's pictures, each played from its
    /// movie; empty draws every frame. They apply to a source with pictures only.
    void setRenderedSegments(QList<RenderCacheSegment> segments);
    const QList<RenderCacheSegment>& renderedSegments() const { return m_segments; }
    /// The box pictures are drawn into (device pixels); empty draws at full size.
    void setPreviewBox(QSize box);
    /// Shows a media file as it is (opened on the worker); empty shows nothing.
    void setSourceFile(const QString& filePath);
    bool hasSource() const { return m_source != nullptr || !m_filePath.isEmpty(); }
    /// Off: the source's sound is not played (a second picture of what another
    /// player already plays). On by default; set it before the first source.
    void setPlaysSound(bool plays);
    /// Also render the ungraded picture (for the grade split).
    void setWantsOriginal(bool wants);
    /// Also analyse the picture for the scopes.
    void setWantsScopes(bool wants);

    /// The newest frame shown; empty before the first.
    const ViewerFrame& currentFrame() const { return m_frame; }
    /// Frames rendered, and requests replaced before the worker reached them.
    qint64 renderedCount() const { return m_rendered; }
    qint64 droppedCount() const { return m_dropped; }

    /// Frames held ahead of the playhead at most, at pictures of `size`: up to
    /// eight, within 32 MB of pictures, and never fewer than the two that draw at once.
    static int mostFramesAhead(QSize size);
    static constexpr int kMostFramesAhead = 8;
    /// The frames held ahead now (drawing, or drawn and waiting), in rising order,
    /// and the most ever held at once: for diagnostics and tests.
    QList<qint64> framesAhead() const;
    qsizetype mostFramesHeldAhead() const;

    /// Asks for the frame at the engine's playhead (done on every playhead change).
    void requestCurrentFrame();

Q_SIGNALS:
    void frameReady(qint64 frame);

private:
    struct Shared;
    void deliver(quint64 generation, ViewerFrame frame);
    /// Asks for the playhead's frame; priming, only starts drawing ahead from the
    /// frame after it (playing forward has just begun) and shows nothing.
    void post(bool priming);

    PlaybackEngine& m_engine;
    void sourceChanged();

    std::shared_ptr<const Composition> m_source;
    std::shared_ptr<const RenderGraph> m_pictures;
    QSize m_previewBox;
    QList<RenderCacheSegment> m_segments;
    quint64 m_segmentsVersion = 0;
    std::shared_ptr<const TimelineSoundSnapshot> m_sound;
    QString m_filePath;
    quint64 m_generation = 0;
    bool m_wantsOriginal = false;
    bool m_playsSound = true;
    bool m_wantsScopes = false;
    bool m_playingForward = false;
    ViewerFrame m_frame;
    qint64 m_rendered = 0;
    qint64 m_dropped = 0;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<ViewerAudio> m_audio;
    QThreadPool m_pool;
};

} // namespace oryn
