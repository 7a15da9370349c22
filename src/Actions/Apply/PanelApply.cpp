#include "Actions/Apply/PanelApply.h"

#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace oryn {
namespace {

template <class List>
qsizetype indexOf(const List& clips, const QString& id)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (clips.at(i).id == id)
            return i;
    }
    return -1;
}

Effect newEffect(EffectType type, const PanelApply::Parameters& parameters, const QString& id)
{
    Effect effect;
    effect.id = id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = parameters;
    return effect;
}

std::optional<CodableValue> plainEntry(const Json& value)
{
    if (value.is_string())
        return CodableValue(QString::fromStdString(value.get<std::string>()));
    if (value.is_boolean())
        return CodableValue(value.get<bool>() ? 1.0 : 0.0);
    if (value.is_number())
        return CodableValue(value.get<double>());
    return std::nullopt;
}

// Encoding and reading back, as the handlers' settings records go through it: a
// value that cannot be written (a non-finite number) fails the whole form.
std::optional<Json> roundTrip(const Json& value)
{
    const auto bytes = encodeJson(value);
    if (!bytes)
        return std::nullopt;
    auto read = parseJson(*bytes);
    if (!read)
        return std::nullopt;
    return std::move(*read);
}

PanelApply::Parameters objectParameters(const Json& object)
{
    PanelApply::Parameters parameters;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto entry = plainEntry(it.value()))
            parameters.insert(QString::fromStdString(it.key()), std::move(*entry));
    }
    return parameters;
}

} // namespace

QString PanelApply::selectClipFirst()
{
    return QStringLiteral("Select a clip first.");
}

QString PanelApply::clipGone()
{
    return QStringLiteral("That clip is no longer in the timeline.");
}

QString PanelApply::nothingChanged(const QString& why)
{
    return QStringLiteral("Nothing was changed: ") + why + u'.';
}

QString PanelApply::clipKindPhrase(NLEClipType type)
{
    switch (type) {
    case NLEClipType::title: return QStringLiteral("a title");
    case NLEClipType::gap: return QStringLiteral("a gap");
    case NLEClipType::generator: return QStringLiteral("a generator");
    case NLEClipType::audio:
    case NLEClipType::adjustment: return QStringLiteral("an ") + rawValue(type) + QStringLiteral(" clip");
    case NLEClipType::video:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated: break;
    }
    return QStringLiteral("a ") + rawValue(type) + QStringLiteral(" clip");
}

std::function<QString()> PanelApply::whyNoClipChangedLater(std::function<PanelApplyContext()> apply,
                                                           QList<NLEClipType> kinds, QString kindsText,
                                                           QString otherwise)
{
    return [apply = std::move(apply), kinds = std::move(kinds), kindsText = std::move(kindsText),
            otherwise = std::move(otherwise)]() -> QString {
        return apply ? whyNoClipChanged(apply(), kinds, kindsText, otherwise) : QString();
    };
}

QString PanelApply::whyNoClipChanged(const PanelApplyContext& context, const QList<NLEClipType>& kinds,
                                     const QString& kindsText, const QString& otherwise)
{
    if (context.selectedClipID.isEmpty())
        return QStringLiteral("no clip is selected");
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, context.selectedClipID) : nullptr;
    if (!clip)
        return QStringLiteral("the selected clip is no longer in the timeline");
    if (!kinds.contains(clip->type))
        return QStringLiteral("the selected clip is ") + clipKindPhrase(clip->type) + QStringLiteral(", and ")
            + kindsText;
    return otherwise;
}

std::optional<QString> PanelApply::refusalForClip(const PanelApplyContext& context, const QString& clipID)
{
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (clipID.isEmpty() || !timeline)
        return selectClipFirst();
    if (!findClip(*timeline, clipID))
        return clipGone();
    return std::nullopt;
}

std::optional<QStringList> PanelApply::target(const PanelApplyContext& context, Target rule, bool refuseAloud)
{
    QStringList selection = context.store.selectedClipIDs().values();
    std::sort(selection.begin(), selection.end());
    const auto refuse = [&]() -> std::optional<QStringList> {
        if (refuseAloud && context.showStatus)
            context.showStatus(selectClipFirst(), WorkspaceActionTone::blocked);
        return std::nullopt;
    };
    switch (rule) {
    case Target::inspectorClip:
        if (context.selectedClipID.isEmpty())
            return std::nullopt;
        return QStringList{context.selectedClipID};
    case Target::selectionElseInspector:
        if (!selection.isEmpty())
            return QStringList{selection.first()};
        if (!context.selectedClipID.isEmpty())
            return QStringList{context.selectedClipID};
        return refuse();
    case Target::selectionOnly:
        if (!selection.isEmpty())
            return QStringList{selection.first()};
        return refuse();
    case Target::everySelected:
        if (selection.isEmpty())
            return std::nullopt;
        return selection;
    }
    return std::nullopt;
}

Clip* PanelApply::findClip(Timeline& timeline, const QString& id)
{
    if (const qsizetype i = indexOf(std::as_const(timeline.primaryStoryline), id); i >= 0)
        return &timeline.primaryStoryline[i];
    if (const qsizetype i = indexOf(std::as_const(timeline.connectedClips), id); i >= 0)
        return &timeline.connectedClips[i];
    return nullptr;
}

const Clip* PanelApply::findClip(const Timeline& timeline, const QString& id)
{
    if (const qsizetype i = indexOf(timeline.primaryStoryline, id); i >= 0)
        return &timeline.primaryStoryline.at(i);
    if (const qsizetype i = indexOf(timeline.connectedClips, id); i >= 0)
        return &timeline.connectedClips.at(i);
    return nullptr;
}

QString PanelApply::effectID(const QString& prefix, const QString& clipID)
{
    return prefix.isEmpty() ? newUuidString() : prefix + clipID;
}

void PanelApply::upsert(Clip& clip, EffectType type, const Parameters& parameters, const QString& id)
{
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.type == type) {
            for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                effect.parameters.insert(it.key(), it.value());
            return;
        }
    }
    clip.editDetails().effects.append(newEffect(type, parameters, id));
}

void PanelApply::upsertWhole(Clip& clip, EffectType type, const Parameters& parameters, const QString& id)
{
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.type == type) {
            effect.parameters = parameters;
            return;
        }
    }
    clip.editDetails().effects.append(newEffect(type, parameters, id));
}

void PanelApply::replaceType(Clip& clip, const QList<EffectType>& types, const std::optional<Parameters>& parameters,
                             const QString& id)
{
    clip.editDetails().effects.removeIf([&](const Effect& effect) { return types.contains(effect.type); });
    if (parameters && !types.isEmpty())
        clip.editDetails().effects.append(newEffect(types.first(), *parameters, id));
}

void PanelApply::append(Clip& clip, EffectType type, const Parameters& parameters, const QString& id)
{
    clip.editDetails().effects.append(newEffect(type, parameters, id));
}

bool PanelApply::replaceByID(Clip& clip, const Effect& effect)
{
    for (Effect& existing : clip.editDetails().effects) {
        if (existing.id == effect.id) {
            existing = effect;
            return true;
        }
    }
    return false;
}

bool PanelApply::removeByID(Clip& clip, const QString& effectID)
{
    return clip.editDetails().effects.removeIf([&](const Effect& effect) { return effect.id == effectID; }) > 0;
}

bool PanelApply::setEnabledByID(Clip& clip, const QString& effectID, bool enabled)
{
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.id == effectID) {
            effect.enabled = enabled;
            return true;
        }
    }
    return false;
}

std::optional<PanelApply::Parameters> PanelApply::plainValue(const Json& record)
{
    const std::optional<Json> read = roundTrip(record);
    if (!read || !read->is_object())
        return std::nullopt;
    return objectParameters(*read);
}

std::optional<CodableValue> PanelApply::plainValueList(const Json& records)
{
    const std::optional<Json> read = roundTrip(records);
    if (!read || !read->is_array())
        return std::nullopt;
    CodableValue::Array list;
    for (const Json& element : *read) {
        if (element.is_object())
            list.append(CodableValue(objectParameters(element)));
    }
    return CodableValue(std::move(list));
}

QString PanelApply::jsonText(const Json& value, const QString& fallback)
{
    const auto bytes = encodeJson(value);
    return bytes ? QString::fromUtf8(*bytes) : fallback;
}

void PanelApply::commitSnapshot(const PanelApplyContext& context, const QString& name, const Timeline& before,
                                const Timeline& after, bool isAIGenerated, const QString& mergeKey)
{
    context.store.execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, isAIGenerated),
                          mergeKey);
}

void PanelApply::commitCommand(const PanelApplyContext& context, const CommandPtr& command)
{
    context.store.execute(command);
}

void PanelApply::commitBatch(const PanelApplyContext& context, const QStringList& ids, const QString& name,
                             const std::function<CommandPtr(const Timeline&, const QString&)>& build)
{
    context.store.beginTransaction();
    for (const QString& id : ids) {
        if (const std::optional<Timeline> current = context.store.currentTimeline())
            context.store.execute(build(*current, id));
    }
    context.store.commitTransaction(name, false);
}

void PanelApply::close(const PanelApplyContext& context, const QString& flag)
{
    if (context.closePanel && !flag.isEmpty())
        context.closePanel(flag);
}

void PanelApply::forwardThenClose(const PanelApplyContext& context, const QString& flag,
                                  const std::function<void()>& handler)
{
    if (handler)
        handler();
    close(context, flag);
}

PanelApply::EditOutcome PanelApply::editClips(const PanelApplyContext& context, const ClipEdit& edit)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    const bool saysSelectFirst = edit.target == Target::selectionElseInspector || edit.target == Target::selectionOnly;
    if (!before) {
        if (saysSelectFirst && context.showStatus)
            context.showStatus(selectClipFirst(), WorkspaceActionTone::blocked);
        return EditOutcome::noTimeline;
    }
    std::optional<QStringList> ids = target(context, edit.target);
    if (!ids)
        return EditOutcome::noTarget;
    // Looked up through one index: a search per selected clip costs N² over a long selection.
    Timeline lookup = *before;
    const TimelineClipIndex present(lookup);
    ids->removeIf([&](const QString& id) { return present.peek(id) == nullptr; });
    if (ids->isEmpty()) {
        if (context.showStatus)
            context.showStatus(clipGone(), WorkspaceActionTone::blocked);
        return EditOutcome::clipGone;
    }

    // The store may refuse the edit (a value that is not finite, an effect nothing
    // draws): then its reason is what the user reads, not the edit's message.
    QString refused;
    const QMetaObject::Connection watch =
        QObject::connect(&context.store, &EditorStore::editRefused,
                         [&refused](const QString&, const QString& reason) { refused = reason; });
    const auto changed = [&](const Timeline& timeline, const QString& id) {
        Timeline after = timeline;
        if (Clip* clip = findClip(after, id); clip && edit.change)
            edit.change(*clip);
        return after;
    };
    if (edit.target == Target::everySelected) {
        // Every selected clip changes in one working copy, found through one index:
        // one snapshot for the set, in a transaction of the edit's name (one step).
        Timeline after = *before;
        TimelineClipIndex index(after);
        for (const QString& id : std::as_const(*ids))
            if (Clip* clip = index.find(id); clip && edit.change)
                edit.change(*clip);
        context.store.beginTransaction();
        commitSnapshot(context, edit.undoName, *before, after, edit.isAIGenerated);
        context.store.commitTransaction(edit.undoName, false);
    } else {
        commitSnapshot(context, edit.undoName, *before, changed(*before, ids->first()), edit.isAIGenerated,
                       edit.mergeKey);
    }
    QObject::disconnect(watch);
    if (!refused.isEmpty()) {
        if (context.showStatus)
            context.showStatus(refused, WorkspaceActionTone::blocked);
        return EditOutcome::refused;
    }
    if (!edit.message.isEmpty() && context.showStatus)
        context.showStatus(edit.message, edit.tone);
    close(context, edit.closeFlag);
    return EditOutcome::committed;
}

} // namespace oryn
