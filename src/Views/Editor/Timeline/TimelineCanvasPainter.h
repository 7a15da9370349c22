#pragma once

#include "Core/Engine/Timeline/TimelineTrimEdge.h"
#include "Core/Models/Timeline/ClosedFrameRange.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TrimSubMode.h"
#include "TimelineCanvas/MediaStripMath.h"
#include "Views/Editor/Timeline/NarrowClipLook.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <tuple>

class QPainter;
class QPixmap;

namespace oryn {

struct Clip;
struct Timeline;
struct TLCanvasLayout;
class ClipGeometryIndex;

/// Everything one paint of the canvas reads. Pointers are borrowed for the
/// duration of the paint only.
struct CanvasPaintInputs {
    const Timeline* timeline = nullptr;
    const TLCanvasLayout* layout = nullptr;
    const ClipGeometryIndex* geometry = nullptr;
    double ppf = 1;
    double contentWidth = 0;
    qint64 playhead = 0;
    std::optional<qint64> skimmer;
    const QSet<QString>* selected = nullptr;
    const QSet<QString>* missingAssets = nullptr;
    EditorTool tool = EditorTool::select;
    TrimSubMode subMode = TrimSubMode::ripple;
    std::optional<qint64> inPoint;
    std::optional<qint64> outPoint;
    const QList<qint64>* beats = nullptr;
    bool showWaveforms = true;
    bool showThumbnails = true;
    bool showClipNames = true;
    bool showAudioAnimation = false;
    QString audioParameter;
    bool showVideoAnimation = false;
    QString videoParameter;
    bool anySolo = false;
    /// False when no connected clip is in a story group, or no storyline clip has its
    /// sound detached: the background then skips looking for them.
    bool anyStoryGroups = true;
    bool anyDetachedAudio = true;
    double thumbnailTileWidth = 80;
    QColor playheadColor;
    bool isPlaying = false;
    /// How far the playhead has turned to the colour of the current play state (0 ... 1).
    double playheadTint = 1;
    /// Opacity of the breathing glow behind the playhead while playing.
    double glowOpacity = 0.04;
    /// Phase 0 ... 1 of the AI-clip outline pulse.
    double shimmerPhase = 0;
    /// The loop region, both bounds inclusive.
    std::optional<ClosedFrameRange> loopRange;
    /// Cached filmstrip frames, waveform outline and shown source span of a clip's asset.
    std::function<const QList<QImage>*(const Clip&)> frames;
    std::function<const QList<float>*(const Clip&)> samples;
    std::function<SourceSpan(const Clip&)> span;
    /// Quality score of a clip (0.15 ... 1) when it has a report.
    std::function<std::optional<double>(const Clip&)> qualityScore;

    // Live gesture state.
    QString draggingClipID;
    double dragOffsetX = 0;
    std::optional<std::tuple<QString, TimelineTrimEdge, qint64>> trimDrag;
    std::optional<std::tuple<QString, bool, qint64>> fadeDrag;
    std::optional<std::pair<QString, double>> volumeDrag;
    std::optional<QRectF> rubberBand;
    std::optional<double> bladeCursorX;
    std::optional<double> rulerHoverX;
    std::optional<std::pair<QString, TimelineTrimEdge>> trimHover;
};

/// The canvas's drawing, in content coordinates, limited to an exposed rectangle.
namespace TimelineCanvasPainter {

/// Canvas fill, lane bands and labels, dividers, connectors.
void paintBackground(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed);
/// The ruler band: effect bars, in/out range, ticks, labels, beats, markers.
void paintRuler(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed);
/// Whether paintClip draws the clip's filmstrip or its waveform at `size`: a clip
/// drawn without either does not change when its media arrives.
bool drawsFilmstrip(const CanvasPaintInputs& in, const Clip& clip, QSizeF size);
bool drawsWaveform(const CanvasPaintInputs& in, const Clip& clip, QSizeF size);
/// What paintClip draws of a clip at `size` (device pixel ratio aside) when the box
/// is too narrow to show more than its fill, label stripe and state marks; none for
/// a wider box or a retimed clip. Two clips with the same look draw the same picture.
std::optional<NarrowClipLook> narrowLook(const CanvasPaintInputs& in, const Clip& clip, QSizeF size);
/// One clip in its own box (origin at its top-left), drawing only local x in [x0, x1].
void paintClip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double x0, double x1);
/// A clip's picture: the clip drawn in its own box on a transparent pixmap of
/// `size` at device pixel ratio `dpr`.
QPixmap clipPicture(const CanvasPaintInputs& in, const Clip& clip, QSizeF size, qreal dpr);
/// Speed ramp, effect keyframes, audition and quality score over a clip's box
/// (`score` below 0: no quality report).
void paintClipMarks(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double score);
/// The video animation strip hanging from a selected clip's body.
void paintVideoStrip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip);
/// The audio strip under a clip's lane, when the audio animation is shown.
void paintAudioStrip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip);
/// Transitions, gap warnings, through edits, marker guides, trim label, blade,
/// playhead, skimmer, rubber band and ruler tooltip.
void paintOverlays(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed);
/// The skimmer's tag: the toolbar's timecode of the skimmed frame.
QString skimmerTimecode(qint64 frame, double frameRate);
/// The ruler hover tag: "mm:ss:ff", with unpadded hours in front from an hour on.
QString tooltipTimecode(qint64 frame, double frameRate);
/// The pulsing gold outline of an AI-generated clip, over its box at the origin.
void paintAIOutline(QPainter& p, QSizeF size, double shimmerPhase);
/// The keywords badge: a tag and the number of keywords.
void paintKeywordsBadge(QPainter& p, const Clip& clip, QSizeF size);
/// The effects and transitions badges at the bottom-trailing corner.
void paintEffectBadges(QPainter& p, const Clip& clip, QSizeF size);
/// Where a clip's keywords badge sits in its box (origin at its top-left); none when it shows none.
std::optional<QRectF> keywordsBadgeRect(const Clip& clip, QSizeF size);
/// Whether a clip is drawn dimmed (some clip soloed, this one not, not selected, not a gap).
bool isDimmed(const CanvasPaintInputs& in, const Clip& clip);

} // namespace TimelineCanvasPainter

} // namespace oryn
