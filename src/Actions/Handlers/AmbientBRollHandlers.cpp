#include "Actions/Handlers/AmbientBRollHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelAssetLength.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Actions/Apply/PanelMediaPool.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/Handlers/LibrarySoundAsset.h"
#include "Core/Engine/Audio/AmbientMixRenderer.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/AI/BRollSuggestion.h"
#include "Core/Models/Audio/AmbientLayer.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QStringList>

#include <cmath>

namespace oryn {
namespace {

using EffectWriterShared::say;

double atLeastOne(double rate)
{
    return rate >= 1 ? rate : 1.0;
}

std::optional<Clip> brollClip(const BRollSuggestion& suggestion, double rate)
{
    const double f = atLeastOne(rate);
    const std::optional<qint64> start =
        frames::fromSeconds(suggestion.timelinePosition, f, frames::FrameRounding::down);
    if (!start || *start < 0)
        return std::nullopt;
    const qint64 fiveSeconds = frames::fromSeconds(5.0, f, frames::FrameRounding::down).value_or(150);
    const MediaAsset* asset = suggestion.suggestedClip ? &*suggestion.suggestedClip : nullptr;
    const qint64 length = asset && asset->durationFrames >= 1 ? asset->durationFrames : fiveSeconds;
    Clip clip = PanelClipDefaults::make(
        NLEClipType::video, asset ? asset->name : QStringLiteral("B-Roll: ") + suggestion.keyword, *start, length, 1);
    if (asset)
        clip.assetId = asset->id;
    clip.connectionFrame = *start;
    clip.editDetails().semanticRole = QStringLiteral("broll");
    return clip;
}

} // namespace

void AmbientBRollHandlers::insertAmbient(const PanelApplyContext& context, const QList<AmbientLayer>& layers,
                                         double masterVolume, const std::optional<MediaAsset>& mix)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const qint64 playhead = context.store.playheadFrame();
    qint64 length = frames::minus(before->durationFrames, playhead);
    if (length <= 0) {
        say(context, QStringLiteral("There is no room for ambience after the playhead: move it before the end."),
            WorkspaceActionTone::blocked);
        return;
    }
    if (!std::isfinite(masterVolume)) {
        say(context, QStringLiteral("The master volume is not a number."), WorkspaceActionTone::blocked);
        return;
    }
    if (!mix || mix->id.isEmpty()) {
        say(context, QStringLiteral("The ambience could not be made, so nothing was inserted."),
            WorkspaceActionTone::blocked);
        return;
    }
    if (const std::optional<qint64> made = PanelAssetLength::of(*mix, before->frameRate); made && *made > 0)
        length = std::min(length, *made);
    QStringList entries;
    for (const AmbientLayer& layer : layers)
        entries << rawValue(layer.preset) + u'@' + QString::asprintf("%.2f", layer.volume);
    Effect ambient;
    ambient.id = newUuidString();
    ambient.type = EffectTypeName::ambientSound;
    ambient.enabled = true;
    ambient.parameters = {
        {QStringLiteral("layers"), CodableValue(entries.join(u','))},
        {QStringLiteral("masterGain"), CodableValue(masterVolume)},
        {QStringLiteral("layerCount"), CodableValue(double(layers.size()))},
        {QStringLiteral("recipe"), CodableValue(AmbientMixRenderer::recipeText(layers, masterVolume))}};
    const QString first = layers.isEmpty() ? QStringLiteral("Room Tone") : rawValue(layers.first().preset);
    Clip clip = PanelClipDefaults::make(NLEClipType::audio, QStringLiteral("Ambient: ") + first, playhead, length, -1);
    clip.assetId = mix->id;
    clip.connectionFrame = playhead;
    clip.editDetails().semanticRole = QStringLiteral("ambient");
    clip.editDetails().effects.append(ambient);
    PanelMediaPool::add(context.store, *mix);

    Timeline after = *before;
    after.connectedClips.append(clip);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Ambient Sound"), *before, after);
    say(context, CountText::of(layers.size(), u"ambient layer") + QStringLiteral(" inserted."));
    PanelApply::close(context, QStringLiteral("showAmbientSoundPanel"));
}

void AmbientBRollHandlers::insertRoomTone(const PanelApplyContext& context, double seconds,
                                          const std::optional<MediaAsset>& take)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    if (!take || take->id.isEmpty()) {
        say(context, QStringLiteral("No input device."), WorkspaceActionTone::warning);
        return;
    }
    const qint64 asked = frames::fromSeconds(seconds, before->frameRate).value_or(0);
    const qint64 length = std::max<qint64>(1, PanelAssetLength::of(*take, before->frameRate).value_or(asked));
    const qint64 playhead = context.store.playheadFrame();
    Clip clip = PanelClipDefaults::make(NLEClipType::audio, QStringLiteral("Room Tone"), playhead, length, -1);
    clip.assetId = take->id;
    clip.connectionFrame = playhead;
    clip.editDetails().semanticRole = QStringLiteral("ambient");
    PanelMediaPool::add(context.store, *take);
    Timeline after = *before;
    after.connectedClips.append(clip);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Room Tone"), *before, after);
    say(context, QStringLiteral("Room tone recorded (") + QString::asprintf("%.1f", seconds) + QStringLiteral("s)."));
}

void AmbientBRollHandlers::insertRoomToneTake(const PanelApplyContext& context, const QString& path, double seconds,
                                              const QString& mediaFolder)
{
    MediaAsset take = LibrarySoundAsset::make(path, QStringLiteral("Room Tone"), seconds, mediaFolder,
                                              context.store.currentTimeline());
    take.audioChannels = 1;
    insertRoomTone(context, seconds, take);
}

void AmbientBRollHandlers::insertBRoll(const PanelApplyContext& context, const BRollSuggestion& suggestion)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const std::optional<Clip> clip = brollClip(suggestion, before->frameRate);
    if (!clip) {
        say(context,
            QStringLiteral("The suggestion for '") + suggestion.keyword + QStringLiteral("' has no usable time."),
            WorkspaceActionTone::blocked);
        return;
    }
    PanelApply::commitCommand(context, std::make_shared<const AddClipCommand>(*before, *clip, false));
    say(context, QStringLiteral("B-Roll '") + suggestion.keyword + QStringLiteral("' inserted."));
}

void AmbientBRollHandlers::insertAllBRoll(const PanelApplyContext& context, const QList<BRollSuggestion>& suggestions)
{
    const std::optional<Timeline> first = context.store.currentTimeline();
    if (!first)
        return;
    const double rate = first->frameRate;
    QList<Clip> clips;
    for (const BRollSuggestion& suggestion : suggestions) {
        const std::optional<Clip> clip = brollClip(suggestion, rate);
        if (!clip) {
            // Nothing partial: one unusable time refuses the whole list.
            say(context,
                QStringLiteral("The suggestion for '") + suggestion.keyword + QStringLiteral("' has no usable time."),
                WorkspaceActionTone::blocked);
            return;
        }
        clips.append(*clip);
    }
    context.store.beginTransaction();
    for (const Clip& clip : std::as_const(clips)) {
        if (const std::optional<Timeline> current = context.store.currentTimeline())
            context.store.execute(std::make_shared<const AddClipCommand>(*current, clip, false));
    }
    context.store.commitTransaction(QStringLiteral("Insert All B-Roll"), false);
    const qsizetype n = suggestions.size();
    say(context, CountText::of(n, u"B-Roll clip") + QStringLiteral(" inserted."));
    PanelApply::close(context, QStringLiteral("showSmartBRollPanel"));
}

void AmbientBRollHandlers::collectionSelected(const PanelApplyContext& context, const QString& name, qint64 clipCount)
{
    say(context,
        QStringLiteral("Collection '") + name + QStringLiteral("' selected (")
            + CountText::of(clipCount, u"matching clip") + QStringLiteral(")."),
        WorkspaceActionTone::info);
}

void AmbientBRollHandlers::exportJobQueued(const PanelApplyContext& context, const QString& jobName)
{
    say(context, QStringLiteral("Queued '") + jobName + QStringLiteral("' for export."));
}

} // namespace oryn
