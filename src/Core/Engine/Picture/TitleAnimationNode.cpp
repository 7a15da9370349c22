/*
 * Draws a title clip at one frame with its text parts moved, faded, turned or blurred separately.
 * The clip overload reads the stored settings and turns frame numbers into seconds; the animator
 * overload renders the still title once, cuts it into parts, asks the TitleAnimator for each
 * part's state and paints the pieces onto a transparent picture. Text is laid out only for the
 * still, so motion never reflows it. Where nothing moves, the still itself is returned.
 */
#include "Core/Engine/Picture/TitleAnimationNode.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TitleAnimator.h"
#include "Core/Engine/Picture/TransitionPixels.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace oryn::TitleAnimationNode {

namespace {

Q_LOGGING_CATEGORY(lcTitleAnimation, "oryn.picture.titles")

std::optional<TitleAnimationSettings> settingsOf(const Clip& clip)
{
    const Effect* effect = EffectNodeRegistry::firstEnabled(clip.details().effects, EffectTypeName::titleAnimation);
    if (!effect)
        return std::nullopt;
    // A missing parameter and one that holds something other than text both end as a null pointer,
    // and so as a still title.
    const auto it = effect->parameters.constFind(QStringLiteral("settingsJSON"));
    const QString* text = it != effect->parameters.cend() ? std::get_if<QString>(&it->value) : nullptr;
    if (!text)
        return std::nullopt;
    const auto json = parseJson(text->toUtf8());
    TitleAnimationSettings settings;
    if (!json || !fromJson(*json, settings)) {
        qCInfo(lcTitleAnimation) << "title animation of clip" << clip.id << "cannot be read; the title stands still";
        return std::nullopt;
    }
    return settings;
}

// One part of the title, cut from the still picture, drawn as its state says.
void drawUnit(QPainter& painter, const QImage& still, const QRectF& rect, const TitleUnitState& s, double height)
{
    // An invisible part costs no copy or blur, and the transform below never gets a scale of zero.
    if (s.opacity <= 0 || s.scale <= 0)
        return;
    // Rounded outward to whole pixels so that no edge of a glyph is cut off, then kept inside the
    // picture.
    const QRect source = rect.toAlignedRect().intersected(still.rect());
    if (source.isEmpty())
        return;
    QImage piece = still.copy(source);
    // This branch ignores offset, scale, rotation and jitter. That holds as long as
    // TitleAnimator::motion pairs blur with opacity alone; a preset that also moves a blurred part
    // needs the transform here too.
    if (s.blur > 0) {
        // Room around the part for the blur to spread into.
        const int pad = int(std::ceil(s.blur * height * 2));
        QImage padded = WorkingFrame::transparent(piece.size() + QSize(2 * pad, 2 * pad));
        // The temporary painter ends with this statement, before the blur reads the picture.
        QPainter(&padded).drawImage(QPoint(pad, pad), piece);
        piece = TransitionPixels::blur(padded, s.blur * height);
        painter.save();
        painter.setOpacity(s.opacity);
        // Shifted back by the padding, so the part stays in its place. A blur of 0.02 at height
        // 1080 is a radius of 21.6 pixels, with a padding of 44.
        painter.drawImage(source.topLeft() - QPoint(pad, pad), piece);
        painter.restore();
        return;
    }
    // Neighbouring slices move in opposite directions: jitter 0.01 at height 1080 shifts them by
    // 11 and −11 pixels.
    if (s.jitter != 0)
        piece = TransitionPixels::slicesShifted(
            piece, 4, [&](int slice) { return int(std::lround(s.jitter * height * (slice % 2 == 0 ? 1 : -1))); });
    const QPointF centre = QRectF(source).center();
    // Reads from the last call to the first: the part's centre goes to the origin, is scaled and
    // turned there, then goes back with the offset added. Each part thus turns about its own
    // centre, not the title's.
    QTransform t;
    t.translate(centre.x() + s.dx * height, centre.y() + s.dy * height);
    t.rotate(s.rotation);
    t.scale(s.scale, s.scale);
    t.translate(-centre.x(), -centre.y());
    painter.save();
    painter.setOpacity(s.opacity);
    painter.setTransform(t);
    painter.drawImage(source.topLeft(), piece);
    painter.restore();
}

} // namespace

QImage draw(const TitleAnimator& animator, const QString& text, const TitleStyle& style, const NodeContext& context,
            double seconds, double clipSeconds)
{
    const QImage still = LayerNodes::title(text, style, context);
    if (still.isNull() || text.isEmpty())
        return still;
    QList<QRectF> units;
    if (const std::optional<TitleUnitKind> kind = animator.units()) {
        // Longer texts move in larger parts.
        for (TitleUnitKind k : {TitleUnitKind::character, TitleUnitKind::word, TitleUnitKind::line}) {
            if (k == TitleUnitKind::character && *kind != k)
                continue;
            if (k == TitleUnitKind::word && *kind == TitleUnitKind::line)
                continue;
            // One more than the limit is enough to tell that a split is too fine. A text of 900
            // characters in 150 words fails as characters and is then moved as words.
            units = LayerNodes::titleUnits(text, style, context, k, kMaxUnits + 1);
            if (units.size() <= kMaxUnits)
                break;
            units.clear();
        }
    }
    // Reached when the animator splits nothing or even the lines are too many: the whole title is
    // one part.
    if (units.isEmpty())
        units = {QRectF(still.rect())};
    QList<TitleUnitState> states;
    states.reserve(units.size());
    // The states are gathered before any painting, because a single moving part means that all
    // parts must be redrawn.
    bool resting = true;
    for (qsizetype i = 0; i < units.size(); ++i) {
        states.append(animator.stateAt(i, units.size(), seconds, clipSeconds));
        resting = resting && states.last().atRest();
    }
    if (resting)
        return still;
    QImage out = WorkingFrame::transparent(still.size());
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < units.size(); ++i)
        drawUnit(painter, still, units[i], states[i], context.frameSize.height());
    return out;
}

QImage draw(const Clip& clip, const QString& text, const TitleStyle& style, const NodeContext& context)
{
    const std::optional<TitleAnimationSettings> settings = settingsOf(clip);
    if (!settings)
        return LayerNodes::title(text, style, context);
    // An unusable frame rate falls back to 30, so frame 45 then counts as 1.5 seconds.
    const double rate = context.frameRate > 0 && std::isfinite(context.frameRate) ? context.frameRate : 30.0;
    return draw(TitleAnimator::of(*settings), text, style, context, double(context.clipFrame) / rate,
                double(context.clipDurationFrames) / rate);
}

} // namespace oryn::TitleAnimationNode
