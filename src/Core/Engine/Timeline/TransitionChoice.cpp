#include "Core/Engine/Timeline/TransitionChoice.h"

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/TransitionCatalogue.h"

namespace oryn {

TransitionChoice TransitionChoice::of(const QString& type, qint64 durationFrames)
{
    const QString name = type.trimmed();
    if (name.compare(QLatin1String("cut"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return {true, std::nullopt};
    // A push, slide or wipe without a direction moves the way text reads: the
    // incoming picture enters from the right. A zoom or iris without one opens.
    std::optional<TransitionEntry> entry = TransitionCatalogue::entry(name);
    for (const char* suffix : {"", "_left", "_in"}) {
        if (entry)
            break;
        const QString id = name + QLatin1String(suffix);
        for (const TransitionEntry& e : TransitionCatalogue::allTransitions()) {
            if (e.id.compare(id, Qt::CaseInsensitive) == 0 || e.name.compare(id, Qt::CaseInsensitive) == 0) {
                entry = e;
                break;
            }
        }
    }
    if (!entry)
        return {};
    TransitionEffect transition;
    transition.type = entry->id;
    transition.durationFrames = durationFrames;
    transition.parameters.insert(QStringLiteral("label"), CodableValue(entry->name));
    return {true, transition};
}

} // namespace oryn
