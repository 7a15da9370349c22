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
    // A name written as an id ("cross_dissolve") reads as the words it joins, a
    // fade to a colour is the catalogue's dip to it, and a spin its spin zoom.
    QString spoken = name;
    spoken.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (spoken.startsWith(QLatin1String("fade to color"), Qt::CaseInsensitive)
        || spoken.startsWith(QLatin1String("fade to colour"), Qt::CaseInsensitive))
        spoken = QStringLiteral("dip to color");
    if (spoken.compare(QLatin1String("spin"), Qt::CaseInsensitive) == 0)
        spoken = QStringLiteral("spin zoom");
    std::optional<TransitionEntry> entry = TransitionCatalogue::entry(name);
    for (const char* suffix : {"", "_left", "_in"}) {
        if (entry)
            break;
        const QString id = name + QLatin1String(suffix);
        const QString words = spoken + QString::fromLatin1(suffix).replace(QLatin1Char('_'), QLatin1Char(' '));
        for (const TransitionEntry& e : TransitionCatalogue::allTransitions()) {
            if (e.id.compare(id, Qt::CaseInsensitive) == 0 || e.name.compare(id, Qt::CaseInsensitive) == 0
                || e.name.compare(words, Qt::CaseInsensitive) == 0) {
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
