#pragma once

#include "Core/Engine/Picture/RenderOverlay.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Platform/Media/MediaTime.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
struct QRectF;

namespace oryn {

struct Timeline;
struct VideoComposition;

/// The burn-in's text colour for a colour name: white, yellow, red or black;
/// any other name is white.
QColor burnInTextColor(const QString& name);
/// The burn-in's box colour for a name at an opacity: black or white; "transparent"
/// gives no box at all; any other name is black.
std::optional<QColor> burnInBoxColor(const QString& name, double opacity);

/// Which picture the timecode layers are drawn for: the viewer shows every enabled
/// burn-in; a final export only those marked "include on final export".
enum class TimecodeRenderTarget { viewer, finalExport };

/// The timecode burn-ins and overlays of one timeline, ready to draw onto frames.
///
/// Built on the caller's thread from a copy of what it needs (clip spans, their
/// settings, the rate), then immutable: `paint` may run on several rendering
/// threads at once. Sizes are given for a 1080-line picture and scale with the
/// frame's height, so a burn-in looks the same in a proxy and in a 4K export.
class TimecodeOverlayLayer {
public:
    /// One clip's timecode layer.
    struct Span {
        qint64 start = 0;
        qint64 end = 0; ///< exclusive
        qint64 sourceIn = 0;
        QString clipName;
        std::optional<TimecodeBurnInSettings> burnIn;
        std::optional<TimecodeOverlayConfig> overlay;
    };

    /// None when nothing of the timeline draws for `target`. `renderStart` is the
    /// moment the date-and-time overlay shows.
    static std::optional<TimecodeOverlayLayer> forTimeline(const Timeline& timeline, TimecodeRenderTarget target,
                                                           QDateTime renderStart = QDateTime::currentDateTime());

    RationalFrameRate rate() const { return m_rate; }
    const QList<Span>& spans() const { return m_spans; }
    /// The timeline frame a composition time falls in.
    qint64 frameAt(MediaTime time) const;

    /// The burn-in text at `frame`, when a burn-in covers it.
    std::optional<QString> burnInTextAt(qint64 frame) const;
    /// The overlay text at `frame`, when an overlay covers it.
    std::optional<QString> overlayTextAt(qint64 frame) const;

    /// Draws every layer covering `frame` over a picture of `frameSize` pixels.
    void paint(QPainter& painter, QSize frameSize, qint64 frame) const;

private:
    const Span* spanAt(qint64 frame) const;

    RationalFrameRate m_rate;
    QDateTime m_renderStart;
    QList<Span> m_spans; ///< in start order, not overlapping
};

/// Drawing of single layers, shared by the compositor and the panels' previews.
namespace TimecodeBurnInPainter {

/// Draws `text` as a burn-in into a picture of `frameSize` pixels.
void paintBurnIn(QPainter& painter, QSize frameSize, const TimecodeBurnInSettings& settings, const QString& text);
/// Draws `text` as an overlay into a picture of `frameSize` pixels.
void paintOverlay(QPainter& painter, QSize frameSize, const TimecodeOverlayConfig& config, const QString& text);

} // namespace TimecodeBurnInPainter

/// The timeline's timecode burn-ins and overlays for `target` as the render graph's
/// overlay named "timecode" (`RenderGraphBuilder::Request::overlays`), so the viewer
/// and the export draw them through the same graph; none when nothing draws.
std::optional<RenderOverlay> timecodeRenderOverlay(const Timeline& timeline, TimecodeRenderTarget target);

/// Makes the composition draw `layer` over every finished frame, after anything it
/// already draws there. Composition time 0 is timeline frame 0.
void installTimecodeOverlay(VideoComposition& composition, TimecodeOverlayLayer layer);
/// The same where composition time is not timeline time (an export that overlaps
/// clips in cross-fades): `timelineFrameAt` names the timeline frame shown at a
/// composition time. It is called on rendering threads and must be safe there.
void installTimecodeOverlay(VideoComposition& composition, TimecodeOverlayLayer layer,
                            std::function<qint64(MediaTime)> timelineFrameAt);

} // namespace oryn
