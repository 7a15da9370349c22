#include "App/Editor/InspectorBatchHandlers.h"

#include "App/Editor/EditorSession.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipRatingCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>
#include <QPointer>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using CommandPtr = EditorStore::CommandPtr;

// Every selected id in a repeatable order; none (nothing to do) without a timeline
// or a selection.
std::optional<QStringList> selected(const PanelApplyContext& context)
{
    if (!context.store.currentTimeline())
        return std::nullopt;
    return PanelApply::target(context, PanelApply::Target::everySelected, false);
}

double gradeValue(const Clip& clip, const QString& key)
{
    const Effect* grade = DedicatedEffect::find(clip.details().effects, EffectTypeName::colorGrade);
    return grade ? CodableNumber::in(grade->parameters, key) : 0.0;
}

void batch(const PanelApplyContext& context, const QString& name, const EditorStore::ClipEdit& edit)
{
    if (const auto ids = selected(context))
        context.store.editClips(*ids, edit, name);
}

} // namespace

void InspectorBatchHandlers::handleBatchColorGrade(const PanelApplyContext& context, double exposure, double contrast,
                                                   double saturation)
{
    if (!std::isfinite(exposure) || !std::isfinite(contrast) || !std::isfinite(saturation))
        return;
    const auto ids = selected(context);
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!ids || !before)
        return;
    // One pass over one copy: a command per clip would copy the whole timeline
    // for each of a thousand selected clips.
    QHash<QString, std::pair<ClipList*, qsizetype>> where;
    Timeline after = *before;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (!where.contains(list->at(i).id))
                where.insert(list->at(i).id, {list, i});
        }
    }
    for (const QString& id : *ids) {
        const auto found = where.constFind(id);
        if (found == where.constEnd())
            continue;
        Clip& clip = (*found->first)[found->second];
        // The grade's other values stay as the clip has them (0 when it has none).
        const double kept[] = {gradeValue(clip, QStringLiteral("brightness")),
                               gradeValue(clip, QStringLiteral("highlights")),
                               gradeValue(clip, QStringLiteral("shadows")), gradeValue(clip, QStringLiteral("hue"))};
        Effect& grade = DedicatedEffect::findOrAdd(clip, EffectTypeName::colorGrade,
                                                   EffectTypeName::colorGrade.name() + QLatin1Char('_'));
        const std::pair<const char*, double> values[] = {
            {"exposure", exposure}, {"contrast", contrast},     {"brightness", kept[0]}, {"highlights", kept[1]},
            {"shadows", kept[2]},   {"saturation", saturation}, {"hue", kept[3]},
        };
        for (const auto& [key, value] : values)
            grade.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    }
    if (!(after == *before))
        PanelApply::commitSnapshot(context, QStringLiteral("Batch Color Grade"), *before, after);
    if (context.showStatus)
        context.showStatus(QStringLiteral("Color grade applied to ")
                               + CountText::of(context.store.selectedClipIDs().size(), u"clip") + QStringLiteral("."),
                           WorkspaceActionTone::success);
}

void InspectorBatchHandlers::handleBatchVolume(const PanelApplyContext& context, double volume)
{
    if (!std::isfinite(volume))
        return;
    batch(context, QStringLiteral("Batch Volume"), [&](const Timeline& t, const QString& id) -> CommandPtr {
        const Clip* clip = PanelApply::findClip(t, id);
        if (!clip)
            return nullptr;
        AudioSettings audio = clip->details().audio;
        audio.volume = volume;
        return std::make_shared<const UpdateClipAudioCommand>(t, id, audio);
    });
}

void InspectorBatchHandlers::handleBatchSpeed(const PanelApplyContext& context, double factor)
{
    const double percent = std::trunc(factor * 100.0);
    if (!std::isfinite(percent) || factor <= 0.0 || percent > double(std::numeric_limits<int>::max()))
        return;
    batch(context, QStringLiteral("Batch Speed %1%").arg(qint64(percent)),
          [&](const Timeline& t, const QString& id) -> CommandPtr {
              const Clip* clip = PanelApply::findClip(t, id);
              if (!clip)
                  return nullptr;
              return std::make_shared<const SetClipSpeedCommand>(t, id, factor,
                                                                 clip->details().reversed.value_or(false));
          });
}

void InspectorBatchHandlers::handleBatchRating(const PanelApplyContext& context, std::optional<qint64> rating)
{
    const QString name = rating ? QStringLiteral("Batch Rating: ") + CountText::of(*rating, u"Star")
                                : QStringLiteral("Batch Rating: cleared");
    batch(context, name, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const SetClipRatingCommand>(t, id, rating);
    });
}

void InspectorBatchHandlers::handleBatchColorLabel(const PanelApplyContext& context,
                                                   const std::optional<QString>& label)
{
    batch(context, QStringLiteral("Batch Color Label"), [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const SetClipColorLabelCommand>(t, id, label);
    });
}

BatchInspectorCallbacks InspectorBatchHandlers::valueCallbacks(EditorSession& session)
{
    const QPointer<EditorSession> weak(&session);
    const auto run = [weak](auto handler) {
        return [weak, handler](auto... values) {
            if (weak)
                handler(PanelApplyContext::forSession(*weak), values...);
        };
    };
    BatchInspectorCallbacks callbacks;
    callbacks.onBatchColorGrade = run(&InspectorBatchHandlers::handleBatchColorGrade);
    callbacks.onBatchVolume = run(&InspectorBatchHandlers::handleBatchVolume);
    callbacks.onBatchSpeed = run(&InspectorBatchHandlers::handleBatchSpeed);
    callbacks.onBatchRating = run(&InspectorBatchHandlers::handleBatchRating);
    callbacks.onBatchColorLabel = run(&InspectorBatchHandlers::handleBatchColorLabel);
    return callbacks;
}

} // namespace oryn
