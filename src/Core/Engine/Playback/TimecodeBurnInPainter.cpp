/*
 * Turns the timecode effects on a timeline's clips into text drawn over video frames.
 * forTimeline() reduces the clips to spans sorted by start; paint() finds the span covering a
 * frame by binary search, formats its texts and passes them on to paintText(), which sizes, places
 * and draws them. The layer is not modified once built, so drawing callbacks can share it through
 * const access. Callbacks that receive a composition time turn it into a timeline frame first,
 * since the spans are stored in frames.
 */
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/VideoComposition.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

Q_LOGGING_CATEGORY(lcTimecodeOverlay, "oryn.timecodeoverlay")

namespace {

// Sizes of the settings are points on a 1080-line picture.
constexpr double kReferenceLines = 1080.0;
// Distance from the picture's edges, as a share of its height (inside title-safe).
constexpr double kEdgeMargin = 0.05;

using U128 = unsigned __int128;

// Applied before std::clamp by the callers, because NaN fails both of its comparisons and would
// pass through unchanged.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

QFont timecodeFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    // Pixels rather than points keep the text independent of the paint device's resolution. Qt
    // needs a size above 0, which rounding on a very small picture could miss.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

enum class Row { top, middle, bottom };
enum class Column { left, centre, right };

QRectF placedBox(QSizeF frame, QSizeF box, Row row, Column column)
{
    // The height sets the margin on both axes, so text sits equally far from the side and the top
    // or bottom. In a 1920 × 1080 picture the margin is 54, and a 200 × 40 box at bottom right
    // starts at (1666, 986).
    const double margin = frame.height() * kEdgeMargin;
    double x = (frame.width() - box.width()) / 2;
    if (column == Column::left)
        x = margin;
    else if (column == Column::right)
        x = frame.width() - margin - box.width();
    double y = (frame.height() - box.height()) / 2;
    if (row == Row::top)
        y = margin;
    else if (row == Row::bottom)
        y = frame.height() - margin - box.height();
    return QRectF(QPointF(x, y), box);
}

std::pair<Row, Column> place(BurnInPosition p)
{
    switch (p) {
    case BurnInPosition::topLeft: return {Row::top, Column::left};
    case BurnInPosition::topCenter: return {Row::top, Column::centre};
    case BurnInPosition::topRight: return {Row::top, Column::right};
    case BurnInPosition::center: return {Row::middle, Column::centre};
    case BurnInPosition::bottomLeft: return {Row::bottom, Column::left};
    case BurnInPosition::bottomCenter: return {Row::bottom, Column::centre};
    case BurnInPosition::bottomRight: return {Row::bottom, Column::right};
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {Row::bottom, Column::centre};
}

std::pair<Row, Column> place(TimecodePosition p)
{
    switch (p) {
    case TimecodePosition::topLeft: return {Row::top, Column::left};
    case TimecodePosition::topCenter: return {Row::top, Column::centre};
    case TimecodePosition::topRight: return {Row::top, Column::right};
    case TimecodePosition::bottomLeft: return {Row::bottom, Column::left};
    case TimecodePosition::bottomCenter: return {Row::bottom, Column::centre};
    case TimecodePosition::bottomRight: return {Row::bottom, Column::right};
    case TimecodePosition::center: return {Row::middle, Column::centre};
    }
    return {Row::bottom, Column::centre};
}

// Common form of both settings types, so that one routine can draw either. Sizes are in points of
// the 1080-line picture; an unset box or outline is not drawn.
struct TextLook {
    double pointSize = 24;
    QColor text = Qt::white;
    std::optional<QColor> box;
    std::optional<double> outline; ///< width in points
};

void paintText(QPainter& painter, QSize frameSize, const TextLook& look, const QString& text, Row row, Column column)
{
    if (text.isEmpty() || frameSize.isEmpty())
        return;
    // Text needs the font database, which exists only under a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qCWarning(lcTimecodeOverlay) << "No GUI application: the timecode cannot be drawn";
        return;
    }
    // At 2160 lines the scale is 2, so 24 points become 48 pixels. The point size is limited to 1
    // … 400 before scaling, which makes the limit the same share of any picture.
    const double scale = frameSize.height() / kReferenceLines;
    const double pixelSize = std::clamp(finiteOr(look.pointSize, 24.0), 1.0, 400.0) * scale;
    const QFont font = timecodeFont(pixelSize);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QSizeF padding(pixelSize * 0.4, pixelSize * 0.12);
    // The padding counts twice because it surrounds the text on both sides.
    const QRectF box = placedBox(QSizeF(frameSize), textSize + 2 * padding, row, column);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (look.box && look.box->alpha() > 0) {
        QPainterPath rounded;
        const double radius = pixelSize * 0.15;
        rounded.addRoundedRect(box, radius, radius);
        painter.fillPath(rounded, *look.box);
    }
    // Qt places text by its baseline, not its top edge, hence the added ascent.
    const QPointF baseline(box.left() + padding.width(), box.top() + padding.height() + metrics.ascent());
    if (look.outline && *look.outline > 0) {
        QPainterPath path;
        path.addText(baseline, font, text);
        // The outline takes the opposite brightness, so that the text stands out: black around
        // light text, white around dark.
        const QColor stroke = look.text.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        // A stroke is centred on the glyph's edge, so half of it falls inside. The pen is
        // therefore twice the wanted width, and the fill has to come afterwards to cover the inner
        // half.
        painter.strokePath(
            path, QPen(stroke, std::min(*look.outline, 20.0) * 2 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, look.text);
    } else {
        painter.setFont(font);
        painter.setPen(look.text);
        painter.drawText(baseline, text);
    }
    painter.restore();
}

QColor hexColor(const QString& text, const QColor& fallback)
{
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

// "HH:MM:SS.cc" of a frame count at a rate: whole hundredths, truncated.
QString elapsedText(qint64 frames, RationalFrameRate rate)
{
    const RationalFrameRate r = rate.normalized();
    const bool negative = frames < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing, since its magnitude
    // does not fit in the signed type.
    const U128 mag = negative ? U128(-(frames + 1)) + 1 : U128(frames);
    // Multiplying first keeps the fraction: 45 frames at 30000/1001 give 4500 × 1001 / 30000 = 150
    // hundredths, or 1.50 seconds.
    const U128 hundredths = mag * 100 * U128(r.denominator) / U128(r.numerator);
    const qint64 capped =
        hundredths > U128(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(hundredths);
    return (negative ? QStringLiteral("-") : QString())
        + Timecode::clockText(Timecode::unitFields(capped, 100), u"hh:mm:ss.ff");
}

// A frame of `from` counted at `to`: the frame of `to` that holds the same instant.
qint64 recount(qint64 frame, RationalFrameRate from, RationalFrameRate to)
{
    // Without a rate override both rates are the same, and the frame passes through unchanged.
    if (from == to)
        return frame;
    const RationalFrameRate a = from.normalized();
    const RationalFrameRate b = to.normalized();
    // frame × (b.num / b.den) / (a.num / a.den), truncated toward zero.
    const bool negative = frame < 0;
    const U128 mag = negative ? U128(-(frame + 1)) + 1 : U128(frame);
    const U128 result = mag * U128(b.numerator) / U128(b.denominator) * U128(a.denominator) / U128(a.numerator);
    const qint64 clamped =
        result > U128(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(result);
    return negative ? -clamped : clamped;
}

} // namespace

QColor burnInTextColor(const QString& name)
{
    // Names are compared exactly, including case, so "Yellow" falls through to white.
    if (name == QLatin1String("yellow"))
        return QColor(Qt::yellow);
    if (name == QLatin1String("red"))
        return QColor(Qt::red);
    if (name == QLatin1String("black"))
        return QColor(Qt::black);
    return QColor(Qt::white);
}

std::optional<QColor> burnInBoxColor(const QString& name, double opacity)
{
    // No colour at all makes paintText() skip the box. An opacity of 0 has the same effect there,
    // and an opacity that is not finite counts as 0.
    if (name == QLatin1String("transparent"))
        return std::nullopt;
    QColor c = name == QLatin1String("white") ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(float(std::clamp(finiteOr(opacity, 0.0), 0.0, 1.0)));
    return c;
}

namespace TimecodeBurnInPainter {

void paintBurnIn(QPainter& painter, QSize frameSize, const TimecodeBurnInSettings& settings, const QString& text)
{
    const auto [row, column] = place(settings.position);
    TextLook look;
    look.pointSize = settings.fontSize;
    look.text = burnInTextColor(settings.fontColor);
    look.box = burnInBoxColor(settings.backgroundColor, settings.backgroundOpacity);
    paintText(painter, frameSize, look, text, row, column);
}

void paintOverlay(QPainter& painter, QSize frameSize, const TimecodeOverlayConfig& config, const QString& text)
{
    const auto [row, column] = place(config.position);
    TextLook look;
    look.pointSize = config.fontSize;
    look.text = hexColor(config.textColor, Qt::white);
    if (config.hasBackground) {
        QColor box = hexColor(config.backgroundColor, Qt::black);
        // Replaces any alpha that the colour text itself carried, so the opacity setting alone
        // decides.
        box.setAlphaF(float(std::clamp(finiteOr(config.backgroundOpacity, 0.0), 0.0, 1.0)));
        look.box = box;
    }
    if (config.hasOutline)
        look.outline = std::max(0.0, finiteOr(config.outlineWidth, 1.0));
    paintText(painter, frameSize, look, text, row, column);
}

} // namespace TimecodeBurnInPainter

std::optional<TimecodeOverlayLayer>
TimecodeOverlayLayer::forTimeline(const Timeline& timeline, TimecodeRenderTarget target, QDateTime renderStart)
{
    TimecodeOverlayLayer layer;
    layer.m_rate = RationalFrameRate::fromFramesPerSecond(timeline.frameRate);
    layer.m_renderStart = std::move(renderStart);
    for (const Clip& clip : timeline.primaryStoryline) {
        // An empty clip covers no frame, so it could never be found by spanAt().
        if (clip.disabled || clip.durationFrames <= 0)
            continue;
        Span span;
        span.start = clip.timelineStartFrame;
        span.end = frames::endOf(clip);
        span.sourceIn = clip.sourceInFrame;
        span.clipName = clip.name;
        for (const Effect& effect : clip.details().effects) {
            if (!effect.enabled)
                continue;
            // The first enabled burn-in that passes the checks below wins. One rejected for this
            // target leaves the field empty, so a later burn-in on the same clip can still fill
            // it.
            if (!span.burnIn && effect.type == TimecodeEffectEdits::kBurnInType) {
                auto settings = TimecodeEffectEdits::burnInSettings(effect);
                if (settings && settings->enabled
                    && (target == TimecodeRenderTarget::viewer || settings->showOnFinalExport))
                    span.burnIn = std::move(settings);
            } else if (!span.overlay && effect.type == TimecodeEffectEdits::kOverlayType) {
                // Unlike burn-ins, overlays are taken for either target.
                span.overlay = TimecodeEffectEdits::overlayConfig(effect);
            }
        }
        if (span.burnIn || span.overlay)
            layer.m_spans.append(std::move(span));
    }
    if (layer.m_spans.isEmpty())
        return std::nullopt;
    // spanAt() searches by bisection and depends on this order. Stability keeps spans with equal
    // starts in storyline order.
    std::stable_sort(layer.m_spans.begin(), layer.m_spans.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    return layer;
}

qint64 TimecodeOverlayLayer::frameAt(MediaTime time) const
{
    if (!time.isValid())
        return 0;
    // Adds half a frame and rounds down, in whole numbers. At 30000/1001 frame 1 starts at
    // 20.02/600 s, stored as 20/600; plain truncation would give frame 0, while here 1800600 /
    // 1201200 gives 1.
    const RationalFrameRate r = m_rate.normalized();
    // Nearest frame start: frame start times are rounded to the time's scale.
    const __int128 num = static_cast<__int128>(time.value) * r.numerator * 2 + __int128(time.timescale) * r.denominator;
    const __int128 den = __int128(time.timescale) * r.denominator * 2;
    __int128 q = num / den;
    // Integer division truncates toward zero, so negative results need one more step down. At 30
    // fps, -40/600 s gives -1800 / 1200, which truncates to -1 and is corrected to -2.
    if (num % den != 0 && num < 0)
        --q;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    return q > kMax ? kMax : q < -kMax ? -kMax : qint64(q);
}

const TimecodeOverlayLayer::Span* TimecodeOverlayLayer::spanAt(qint64 frame) const
{
    // Finds the first span starting after the frame; the one before it is the only candidate. With
    // spans 0 … 100 and 150 … 200, frame 120 steps back to the first span, fails its exclusive end
    // and gives null. The pointer refers into m_spans and lives no longer than the layer.
    auto it =
        std::upper_bound(m_spans.cbegin(), m_spans.cend(), frame, [](qint64 f, const Span& s) { return f < s.start; });
    if (it == m_spans.cbegin())
        return nullptr;
    --it;
    return frame < it->end ? &*it : nullptr;
}

std::optional<QString> TimecodeOverlayLayer::burnInTextAt(qint64 frame) const
{
    const Span* span = spanAt(frame);
    if (!span || !span->burnIn)
        return std::nullopt;
    const TimecodeBurnInSettings& s = *span->burnIn;
    // For a clip placed at 100 with source in-point 500, frame 130 counts as 530. The start offset
    // is added in either mode.
    const qint64 counted =
        s.showSourceTimecode ? frames::plus(span->sourceIn, frames::minus(frame, span->start)) : frame;
    return Timecode::format(frames::plus(counted, s.startOffset), s.format, m_rate);
}

std::optional<QString> TimecodeOverlayLayer::overlayTextAt(qint64 frame) const
{
    const Span* span = spanAt(frame);
    if (!span || !span->overlay)
        return std::nullopt;
    const TimecodeOverlayConfig& c = *span->overlay;
    // An override that is zero, negative or not finite is ignored in favour of the timeline's
    // rate.
    const RationalFrameRate countRate =
        c.frameRateOverride && std::isfinite(*c.frameRateOverride) && *c.frameRateOverride > 0
        ? RationalFrameRate::fromFramesPerSecond(*c.frameRateOverride)
        : m_rate;
    const TimecodeFormat clock = c.dropFrame ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf;
    const auto textOf = [&](TimecodeDisplayMode mode) -> QString {
        switch (mode) {
        case TimecodeDisplayMode::sequence:
            return Timecode::format(recount(frame, m_rate, countRate), clock, countRate);
        case TimecodeDisplayMode::source: {
            const qint64 source = frames::plus(span->sourceIn, frames::minus(frame, span->start));
            return Timecode::format(recount(source, m_rate, countRate), clock, countRate);
        }
        // Uses the timeline's rate, not the override: the override changes how frames are counted,
        // not how much time has passed.
        case TimecodeDisplayMode::elapsed: return elapsedText(frames::minus(frame, span->start), m_rate);
        // The moment was fixed when the layer was built, so the text is the same on every frame.
        case TimecodeDisplayMode::dateTime: return m_renderStart.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        case TimecodeDisplayMode::clipName: return span->clipName;
        case TimecodeDisplayMode::custom: return c.customText;
        }
        return {};
    };
    QString text = textOf(c.primaryMode);
    if (c.showSecondary && c.secondaryMode)
        text += QStringLiteral("  |  ") + textOf(*c.secondaryMode);
    return text;
}

void TimecodeOverlayLayer::paint(QPainter& painter, QSize frameSize, qint64 frame) const
{
    const Span* span = spanAt(frame);
    if (!span)
        return;
    // The overlay goes first, so a burn-in at the same position covers it.
    if (span->overlay) {
        if (const auto text = overlayTextAt(frame))
            TimecodeBurnInPainter::paintOverlay(painter, frameSize, *span->overlay, *text);
    }
    if (span->burnIn) {
        if (const auto text = burnInTextAt(frame))
            TimecodeBurnInPainter::paintBurnIn(painter, frameSize, *span->burnIn, *text);
    }
}

std::optional<RenderOverlay> timecodeRenderOverlay(const Timeline& timeline, TimecodeRenderTarget target)
{
    auto timecode = TimecodeOverlayLayer::forTimeline(timeline, target);
    if (!timecode)
        return std::nullopt;
    // Copies of the callback share this one layer instead of each copying its spans, and the last
    // copy frees it.
    auto layer = std::make_shared<const TimecodeOverlayLayer>(std::move(*timecode));
    return RenderOverlay{QStringLiteral("timecode"),
                         [layer](QPainter& painter, QSize size, qint64 frame) { layer->paint(painter, size, frame); },
                         {}};
}

void installTimecodeOverlay(VideoComposition& composition, TimecodeOverlayLayer layer,
                            std::function<qint64(MediaTime)> timelineFrameAt)
{
    // Calling an empty std::function would throw, so the layer's own time conversion is used
    // instead.
    if (!timelineFrameAt) {
        installTimecodeOverlay(composition, std::move(layer));
        return;
    }
    // The callback owns both the layer and the mapping, so neither depends on the caller's objects
    // staying alive, apart from what the mapping itself refers to.
    composition.overlays.append(
        [layer = std::move(layer), frameAt = std::move(timelineFrameAt)](
            QPainter& painter, QSize renderSize, MediaTime time) { layer.paint(painter, renderSize, frameAt(time)); });
}

void installTimecodeOverlay(VideoComposition& composition, TimecodeOverlayLayer layer)
{
    composition.overlays.append([layer = std::move(layer)](QPainter& painter, QSize renderSize, MediaTime time) {
        layer.paint(painter, renderSize, layer.frameAt(time));
    });
}

} // namespace oryn
