/*
 * Reads and writes the parameters of one effect type on a clip, where a settings record is kept as
 * JSON text. Reading and writing both take the first effect of the type, so what `write` stores is
 * what `stored` finds next. A write edits a copy of the current timeline and hands the copies from
 * before and after to the store as one command.
 */
#include "Core/Store/Audio/ClipEffectRecordEdits.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QUuid>

namespace oryn::ClipEffectRecordEdits {

Stored stored(const Clip& clip, EffectType type)
{
    Stored out;
    for (const Effect& effect : clip.details().effects) {
        if (effect.type != type)
            continue;
        out.present = true;
        const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
        // The effect counts as present even without a record. The same holds for a value that is
        // no string or does not parse.
        if (it == effect.parameters.constEnd())
            return out;
        if (const QString* text = it->asString())
            if (auto parsed = parseJson(text->toUtf8()))
                out.record = std::move(*parsed);
        return out;
    }
    return out;
}

Stored stored(const EditorStore& store, const QString& clipID, EffectType type)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    // The pointer refers into the local snapshot, which outlives the call below; the result holds
    // only copies.
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    return clip ? stored(*clip, type) : Stored{};
}

bool write(EditorStore& store, const QString& clipID, EffectType type, const QMap<QString, CodableValue>& parameters,
           const QString& name, const QString& mergeKey)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || !findClip(*before, clipID))
        return false;
    Timeline after = *before;
    mutateClip(after, clipID, [&](Clip& clip) {
        QList<Effect>& effects = clip.editDetails().effects;
        for (Effect& effect : effects) {
            if (effect.type == type) {
                // Parameters missing from the new map are dropped, so callers pass the full set.
                effect.parameters = parameters;
                return;
            }
        }
        Effect effect;
        effect.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        effect.type = type;
        effect.parameters = parameters;
        effects.append(effect);
    });
    // Writing the values already stored leaves the timelines equal and adds no undo step.
    if (after == *before)
        return false;
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *before, after, false), mergeKey);
    return true;
}

} // namespace oryn::ClipEffectRecordEdits
