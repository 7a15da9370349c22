/*
 * Turns the creative settings of an export into volume ramps, a caption layout, a wash colour and
 * a picture transform. makeAudioMix takes its full volume from audioLevel, and paintOverlay draws
 * what colorWash and captionLayout return. An empty optional means there is nothing to apply, so
 * that step can be left out. Nothing is kept between calls.
 */
#include "Export/ExportTreatments.h"

#include "Export/ExportLogging.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn::ExportTreatments {

namespace {
// Fades in seconds and depth offsets up to this size count as none.
constexpr double kZero = 0.0001;
}

std::optional<float> audioLevel(const std::optional<ExportCreativeSettings>& creative)
{
    if (!creative || !creative->audio.enabled)
        return std::nullopt;
    const auto& a = creative->audio;
    float level =
        a.mode == ExportAudioLevelMode::reduced ? (a.headroom ? 0.9215f : 0.95f) : (a.headroom ? 0.97f : 1.0f);
    if (a.limit)
        level = std::min(level, 1.0f);
    // Attenuation scales whatever level the mode and headroom gave: reduced with headroom is
    // 0.9215, and attenuated 0.9215 * 0.86, about 0.79.
    if (a.attenuate)
        level *= 0.86f;
    return std::clamp(level, 0.0f, 1.0f);
}

std::optional<AudioMix> makeAudioMix(int trackCount, const QList<ExportAudioSegmentPlan>& plans,
                                     const std::optional<ExportCreativeSettings>& creative, MediaTime totalDuration)
{
    // Written as a negated comparison so that a duration that is not a number is turned away along
    // with zero and negative ones.
    if (!(totalDuration.seconds() > 0.0))
        return std::nullopt;
    const bool fades = std::any_of(plans.begin(), plans.end(), [](const ExportAudioSegmentPlan& p) {
        return p.transitionIn.seconds() > kZero || p.transitionOut.seconds() > kZero;
    });
    const std::optional<float> creativeLevel = audioLevel(creative);
    if (!fades && !creativeLevel)
        return std::nullopt;
    const float level = creativeLevel.value_or(1.0f);
    AudioMix mix;
    // Plans whose track index is outside this range are ignored, and a track without plans gets no
    // parameters.
    for (int t = 0; t < std::min(trackCount, 2); ++t) {
        QList<ExportAudioSegmentPlan> mine;
        for (const auto& p : plans)
            if (p.trackIndex == t)
                mine.append(p);
        if (mine.isEmpty())
            continue;
        // The automation below is laid down segment by segment, so the segments must come in time
        // order; equal starts keep the order of the plans.
        std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        AudioMixInputParameters params;
        params.trackIndex = t;
        params.volume.setValue(0.0f, MediaTime::zero());
        for (const auto& p : mine) {
            const double s = p.start.seconds(), dur = p.duration.seconds();
            const double tin = p.transitionIn.seconds(), tout = p.transitionOut.seconds();
            if (tin > kZero)
                params.volume.setRamp(0.0f, level, p.start, p.transitionIn);
            else
                params.volume.setValue(level, p.start);
            if (tout > kZero) {
                // The fade-out ends with the segment. A segment at 10 s lasting 5 s with 1 s fades
                // rises from 10 to 11, holds from 11 and falls from 14 to 15.
                const double f = s + dur - tout;
                // The hold point is set just when there is time between the fades. With 3 s fades
                // in that 5 s segment they overlap (13 is not before 12), so it is left out.
                if (s + tin < f)
                    params.volume.setValue(level, MediaTime::fromSeconds(s + tin));
                params.volume.setRamp(level, 0.0f, MediaTime::fromSeconds(f), p.transitionOut);
            } else {
                params.volume.setValue(level, MediaTime::fromSeconds(s + dur));
            }
        }
        mix.inputParameters.append(params);
    }
    if (mix.inputParameters.isEmpty())
        return std::nullopt;
    return mix;
}

std::optional<CaptionLayout> captionLayout(const ExportCaptionSettings& settings, QSizeF size)
{
    if (!settings.enabled)
        return std::nullopt;
    const QString text = settings.text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const double w = size.width(), h = size.height();
    CaptionLayout layout;
    layout.text = text;
    // Sized from the shorter side, so portrait and landscape frames of the same dimensions get the
    // same text. At 1920x1080 that is 59.4, held to 56, which makes the box 112 high.
    layout.fontSize = std::clamp(std::min(w, h) * 0.055, 20.0, 56.0);
    const double boxH = std::max(2 * layout.fontSize, 70.0);
    const double boxW = std::max(0.86 * w, 200.0);
    double bottom = 0; // lower edge, measured from the bottom
    switch (settings.position) {
    case ExportCaptionPosition::bottom: bottom = std::max(0.14 * h, 28.0); break;
    case ExportCaptionPosition::center: bottom = (h - boxH) / 2; break;
    case ExportCaptionPosition::top: bottom = h - boxH - std::max(0.06 * h, 34.0); break;
    }
    // QRectF counts y downwards, so the bottom-based edge is flipped here. For a bottom caption at
    // 1920x1080, bottom is 151.2 and the box starts at y = 1080 - 151.2 - 112 = 816.8.
    layout.box = QRectF((w - boxW) / 2, h - bottom - boxH, boxW, boxH);
    switch (settings.style) {
    case ExportCaptionStyle::boxed:
        layout.textColor = QColor::fromRgbF(1, 1, 1, 1);
        layout.boxColor = QColor::fromRgbF(0, 0, 0, 0.48f);
        break;
    case ExportCaptionStyle::soft:
        layout.textColor = QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1);
        layout.boxColor = QColor::fromRgbF(0.05f, 0.05f, 0.05f, 0.28f);
        break;
    case ExportCaptionStyle::highlight:
        layout.textColor = QColor::fromRgbF(0.05f, 0.05f, 0.05f, 1);
        layout.boxColor = QColor::fromRgbF(0.98f, 0.83f, 0.23f, 0.94f);
        break;
    }
    return layout;
}

std::optional<QColor> colorWash(const ExportAutoColorSettings& settings)
{
    if (!settings.enabled || !(settings.intensity > 0.001))
        return std::nullopt;
    const double strength = std::min(settings.intensity, 1.0);
    QColor c;
    switch (settings.look) {
    case ExportColorLook::cream: c = QColor::fromRgbF(0.97f, 0.92f, 0.80f); break;
    case ExportColorLook::cool: c = QColor::fromRgbF(0.56f, 0.72f, 0.98f); break;
    case ExportColorLook::amber: c = QColor::fromRgbF(0.95f, 0.64f, 0.35f); break;
    }
    // Opacity runs from just above 0.04 to 0.26 at full intensity; an intensity of 0.5 gives 0.15.
    c.setAlphaF(float(0.04 + 0.22 * strength));
    return c;
}

void paintOverlay(QPainter& painter, QSizeF size, const ExportCreativeSettings& creative)
{
    if (const auto wash = colorWash(creative.autoColor))
        painter.fillRect(QRectF(QPointF(0, 0), size), *wash);
    const auto caption = captionLayout(creative.captions, size);
    if (!caption)
        return;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qCWarning(lcExport) << "No GUI application: the caption cannot be drawn";
        return;
    }
    // The font, pen, render hint and clip set below must not leak into the caller's later drawing,
    // hence the matching restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(caption->box, 9, 9);
    painter.fillPath(rounded, caption->boxColor);
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setBold(true);
    font.setPixelSize(int(std::lround(caption->fontSize)));
    painter.setFont(font);
    // Text too long for the box is cut at its rounded edge instead of running over the picture.
    painter.setClipPath(rounded);
    // A soft drop shadow one unit down, then the text.
    painter.setPen(QColor(0, 0, 0, int(0.35 * 255)));
    painter.drawText(caption->box.translated(0, 1), Qt::AlignCenter | Qt::TextWordWrap, caption->text);
    painter.setPen(caption->textColor);
    painter.drawText(caption->box, Qt::AlignCenter | Qt::TextWordWrap, caption->text);
    painter.restore();
}

QTransform applyProDepthTransform(const QTransform& base, QSizeF renderSize,
                                  const std::optional<ExportProDepthSettings>& settings)
{
    if (!settings)
        return base;
    const double z = std::clamp(settings->zoom, 1.0, 1.35);
    const double ox = std::clamp(settings->offsetX, -1.0, 1.0);
    const double oy = std::clamp(settings->offsetY, -1.0, 1.0);
    if (std::abs(ox) <= kZero && std::abs(oy) <= kZero && z <= 1.0001)
        return base;
    const double w = renderSize.width(), h = renderSize.height();
    QTransform push;
    // The shift is at most the overhang the zoom creates, so a picture that fills the frame still
    // covers it. At width 1920, zoom 1.2 and offsetX 1, each side overhangs by 192 and the shift
    // is 192, putting the left edge at 0. At zoom 1 the offsets move nothing.
    push.translate(ox * (z - 1) * w / 2, oy * (z - 1) * h / 2);
    // QTransform applies the latest call to a point first: the centre moves to the origin, the
    // scale acts there, the centre moves back, and the shift above comes last. Reordering these
    // calls changes the result.
    push.translate(w / 2, h / 2);
    push.scale(z, z);
    push.translate(-w / 2, -h / 2);
    // In Qt the left factor acts first, so the picture is placed by `base` before the zoom.
    return base * push;
}

} // namespace oryn::ExportTreatments
