#include "Core/Engine/Timeline/TransitionSpan.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {

// Defined beside the transition nodes, which sit above this folder: the sound's
// crossfades and the picture's transitions follow the same rule without this
// folder depending on the picture engine's headers.
namespace TransitionNodes {
bool draws(const QString& type);
} // namespace TransitionNodes

namespace {

Q_LOGGING_CATEGORY(lcTransitionSpan, "oryn.transitions")

// Only a type some transition node draws is laid over the cut; any other plays
// as a cut, picture and sound alike, with one log line per type.
bool drawn(const QString& type)
{
    if (TransitionNodes::draws(type))
        return true;
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    if (logged.size() < 256 && !logged.contains(type)) {
        logged.insert(type);
        qCInfo(lcTransitionSpan) << "transition type" << type.left(80) << "is not drawn; it plays as a cut";
    }
    return false;
}

} // namespace

std::optional<TransitionEffect> TransitionSpan::between(const Clip& outgoing, const Clip* incoming)
{
    if (const auto& own = outgoing.details().transitionOut) {
        if (own->type.isEmpty() || own->type == QLatin1String(TransitionEffect::kRemoveType) || own->durationFrames < 1
            || !drawn(own->type))
            return std::nullopt;
        return own;
    }
    if (!incoming)
        return std::nullopt;
    for (const Effect& effect : incoming->details().effects) {
        if (!effect.enabled || effect.type != EffectTypeName::transition)
            continue;
        const auto style = effect.parameters.constFind(QStringLiteral("style"));
        const auto frames = effect.parameters.constFind(QStringLiteral("duration_frames"));
        if (style == effect.parameters.cend() || frames == effect.parameters.cend())
            return std::nullopt;
        const QString* name = std::get_if<QString>(&style->value);
        double length = 0;
        if (const double* d = std::get_if<double>(&frames->value))
            length = *d;
        else if (const qint64* n = std::get_if<qint64>(&frames->value))
            length = double(*n);
        if (!name || name->isEmpty() || !std::isfinite(length) || length < 1 || length > 1e6 || !drawn(*name))
            return std::nullopt;
        TransitionEffect transition;
        transition.type = *name;
        transition.durationFrames = qint64(std::llround(length));
        return transition;
    }
    return std::nullopt;
}

TransitionSpan TransitionSpan::split(const TransitionEffect& transition, double length, double roomBefore,
                                     double roomAfter)
{
    TransitionSpan span;
    if (!std::isfinite(length) || length <= 0)
        return span;
    span.length = length;
    roomBefore = std::isnan(roomBefore) ? 0.0 : std::max(0.0, roomBefore);
    roomAfter = std::isnan(roomAfter) ? 0.0 : std::max(0.0, roomAfter);
    // Centred on the cut: a whole length splits into whole halves, the odd frame
    // falling after the cut, where the outgoing clip plays on. Rounding each half
    // on its own would make an odd length one frame longer than it is.
    double before = std::floor(length / 2);
    if (transition.alignment == QLatin1String("start_on_cut"))
        before = 0;
    else if (transition.alignment == QLatin1String("end_on_cut"))
        before = length;
    double after = length - before;
    const double shortAfter = std::max(0.0, after - roomAfter);
    const double shortBefore = std::max(0.0, before - roomBefore);
    span.after = std::min(after + shortBefore, roomAfter);
    span.before = std::min(before + shortAfter, roomBefore);
    // The rest holds an edge frame: first where the aligned split wanted more
    // before the cut than the media gave, then after it.
    const double missing = std::max(0.0, length - span.before - span.after);
    span.heldBefore = std::min(missing, std::max(0.0, before - span.before));
    span.heldAfter = missing - span.heldBefore;
    return span;
}

} // namespace oryn
