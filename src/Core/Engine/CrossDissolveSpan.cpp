/*
 * Decides whether a cut carries a cross dissolve and how its seconds are shared between the two
 * sides. The first step reads the clips and yields a transition with a length in frames; the
 * second takes a length already in seconds, so the caller converts in between.
 */
#include "Core/Engine/CrossDissolveSpan.h"

#include "Core/Models/Clip.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

bool isCrossDissolve(const QString& type)
{
    // "crossfade" is what the editor's own commands write; the browser's transition
    // templates write "Transition:" followed by the template's name.
    return type == QLatin1String("crossfade") || type == QLatin1String("dissolve")
        || type == QLatin1String("Transition:Cross Dissolve");
}

} // namespace

std::optional<TransitionEffect> CrossDissolveSpan::between(const Clip& outgoing, const Clip& incoming)
{
    // A transition on the outgoing clip settles the matter even when it is a wipe: the result is
    // then none, and the incoming clip's effects are not consulted.
    if (outgoing.details().transitionOut)
        return isCrossDissolve(outgoing.details().transitionOut->type) ? outgoing.details().transitionOut
                                                                       : std::nullopt;
    for (const Effect& effect : incoming.details().effects) {
        if (!effect.enabled || effect.type != QLatin1String("transition"))
            continue;
        const auto style = effect.parameters.constFind(QStringLiteral("style"));
        const auto frames = effect.parameters.constFind(QStringLiteral("duration_frames"));
        // The first enabled transition effect decides alone. If it is incomplete or of another
        // style, the search ends without trying later effects.
        if (style == effect.parameters.cend() || frames == effect.parameters.cend())
            return std::nullopt;
        const QString* name = std::get_if<QString>(&style->value);
        double length = 0;
        if (const double* d = std::get_if<double>(&frames->value))
            length = *d;
        else if (const qint64* n = std::get_if<qint64>(&frames->value))
            length = double(*n);
        // The finite check comes first because NaN would pass both range comparisons. The bounds
        // also keep the rounding below within qint64; 12.5 frames become 13.
        if (!name || !std::isfinite(length) || length < 1 || length > 1e6 || !isCrossDissolve(*name))
            return std::nullopt;
        TransitionEffect transition;
        transition.type = *name;
        transition.durationFrames = qint64(std::llround(length));
        return transition;
    }
    return std::nullopt;
}

CrossDissolveSpan CrossDissolveSpan::split(const TransitionEffect& transition, double length, double roomBefore,
                                           double roomAfter)
{
    CrossDissolveSpan span;
    if (!std::isfinite(length) || length <= 0)
        return span;
    span.length = length;
    roomBefore = std::isfinite(roomBefore) ? std::max(0.0, roomBefore) : 0.0;
    roomAfter = std::isfinite(roomAfter) ? std::max(0.0, roomAfter) : 0.0;
    // Any alignment other than the two named below counts as centred.
    double before = length / 2;
    if (transition.alignment == QLatin1String("start_on_cut"))
        before = 0;
    else if (transition.alignment == QLatin1String("end_on_cut"))
        before = length;
    double after = length - before;
    // Each side's shortfall is offered to the other, then capped by that side's room. A centred 2
    // s dissolve with 0.25 s before and 5 s after is 0.75 s short before, giving 0.25 and 1.75.
    // With only 1.2 s after, it gives 0.25 and 1.2, while `length` stays 2.
    const double shortAfter = std::max(0.0, after - roomAfter);
    const double shortBefore = std::max(0.0, before - roomBefore);
    span.after = std::min(after + shortBefore, roomAfter);
    span.before = std::min(before + shortAfter, roomBefore);
    return span;
}

} // namespace oryn
