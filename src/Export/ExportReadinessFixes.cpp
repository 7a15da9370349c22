#include "Export/ExportReadinessFixes.h"

#include "Core/Engine/Picture/VideoScaler.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/AssignmentRoles.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Video/ScalerConfig.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/EditorStore.h"
#include "Export/ExportReadinessPlan.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <cmath>

namespace oryn::ExportReadinessFixes {

namespace {

// The highest level a clip's sound takes (+24 dB).
constexpr double kMaxClipVolume = 16.0;

QString counted(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

template <class Change>
qsizetype eachClip(Timeline& timeline, Change change)
{
    qsizetype changed = 0;
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i)
            if (change((*list)[i]))
                ++changed;
    return changed;
}

/// Sets the clip's conform to fit: its first enabled conform effect, or a new one.
void fitInside(Clip& clip)
{
    QList<Effect>& effects = clip.editDetails().effects;
    for (Effect& effect : effects) {
        if (!effect.enabled || effect.type != EffectTypeName::spatialConform)
            continue;
        effect.parameters.insert(QStringLiteral("mode"), CodableValue(QStringLiteral("fit")));
        if (const auto stored = VideoScaler::configOf(effects)) {
            ScalerConfig config = *stored;
            config.conformMode = SpatialConformMode::fit;
            CodableValue encoded;
            if (fromJson(toJson(config), encoded))
                effect.parameters.insert(QStringLiteral("config"), encoded);
        }
        return;
    }
    Effect fit;
    fit.id = QStringLiteral("spatial_") + newUuidString();
    fit.type = EffectTypeName::spatialConform;
    fit.parameters.insert(QStringLiteral("mode"), CodableValue(QStringLiteral("fit")));
    effects.append(fit);
}

} // namespace

std::expected<QString, QString> normalize(EditorStore& store, double integratedLUFS, double targetLUFS)
{
    if (!std::isfinite(integratedLUFS) || integratedLUFS <= -70 || !std::isfinite(targetLUFS))
        return std::unexpected(QStringLiteral("A silent mix cannot be normalized."));
    const auto before = store.currentTimeline();
    if (!before)
        return std::unexpected(QStringLiteral("No timeline is open."));
    const double gain = std::pow(10.0, (targetLUFS - integratedLUFS) / 20.0);
    const QHash<QString, MediaAsset> assets = TimelinePlayerCache::indexAssets(store.mediaAssets());
    const QMap<QString, Timeline> nested = store.project()
        ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{})
        : QMap<QString, Timeline>{};
    const auto sounds = [&](const Clip& clip) {
        const auto found = clip.assetId ? assets.constFind(*clip.assetId) : assets.constEnd();
        return ExportReadinessPlan::carriesSound(clip, found != assets.constEnd() ? &*found : nullptr);
    };
    Timeline after = *before;
    bool bounded = false;
    const qsizetype changed = eachClip(after, [&](Clip& clip) {
        // A clip that nests a timeline is heard as its clips at its own volume: its
        // volume brings them to the level with the rest.
        bool heard = false;
        if (NestedTimelines::of(clip, nested)) {
            Timeline alone;
            alone.frameRate = before->frameRate;
            alone.primaryStoryline = {clip};
            NestedTimelines::forEachPlayedClip(alone, nested,
                                               [&](const Clip& inner, double) { heard = heard || sounds(inner); });
            heard = heard && !clip.disabled && !clip.details().audio.muted;
        } else {
            heard = sounds(clip);
        }
        if (!heard)
            return false;
        const double now = std::isfinite(clip.details().audio.volume) ? clip.details().audio.volume : 1.0;
        const double level = std::clamp(now * gain, 0.0, kMaxClipVolume);
        bounded = bounded || level != now * gain;
        if (level == now)
            return false;
        clip.editDetails().audio.volume = level;
        return true;
    });
    if (changed == 0)
        return std::unexpected(QStringLiteral("The clips are already at the target level."));
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Normalize Loudness"), *before, after, false));
    QString text = QStringLiteral("%1 changed by %2 dB.")
                       .arg(counted(changed, "clip", "clips"), QString::number(20.0 * std::log10(gain), 'f', 1));
    if (bounded)
        text += QStringLiteral(" Some clips reached their level limit.");
    return text;
}

std::expected<QString, QString> autoAssignRoles(EditorStore& store)
{
    const auto before = store.currentTimeline();
    if (!before)
        return std::unexpected(QStringLiteral("No timeline is open."));
    QHash<QString, NLEMediaAssetType> kinds;
    QHash<QString, bool> sounds;
    for (const MediaAsset& asset : store.mediaAssets()) {
        kinds.insert(asset.id, asset.type);
        sounds.insert(asset.id, asset.hasAudio.value_or(false));
    }
    Timeline after = *before;
    const qsizetype changed = eachClip(after, [&](Clip& clip) {
        if (CaptionLaneEdits::isCaptionEntry(clip) || clip.disabled || !clip.assetId || !kinds.contains(*clip.assetId)
            || !clip.details().audio.role.trimmed().isEmpty())
            return false;
        const NLEMediaAssetType kind = kinds.value(*clip.assetId);
        QString role;
        if (ClipKind::isAudio(clip.type) && kind == NLEMediaAssetType::audio)
            role = rawValue(AssignmentRoles::roleForName(clip.name)).toLower();
        else if (ClipKind::isAudio(clip.type) || (ClipKind::isVideo(clip.type) && sounds.value(*clip.assetId)))
            role = QStringLiteral("dialogue");
        else
            return false;
        if (role == u"mixed")
            role = QStringLiteral("dialogue");
        clip.editDetails().audio.role = role;
        return true;
    });
    if (changed == 0)
        return std::unexpected(QStringLiteral("Every clip with sound has a role."));
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Auto-Assign Roles"), *before, after, false));
    return counted(changed, "clip", "clips") + QStringLiteral(" given a role.");
}

std::expected<QString, QString> letterbox(EditorStore& store, const QStringList& clipIDs)
{
    const auto before = store.currentTimeline();
    if (!before)
        return std::unexpected(QStringLiteral("No timeline is open."));
    Timeline after = *before;
    const QSet<QString> wanted(clipIDs.begin(), clipIDs.end());
    const qsizetype changed = eachClip(after, [&](Clip& clip) {
        if (!wanted.contains(clip.id))
            return false;
        const Clip was = clip;
        fitInside(clip);
        return !(clip == was);
    });
    if (changed == 0)
        return std::unexpected(QStringLiteral("The clips already fit inside the frame."));
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Letterbox All"), *before, after, false));
    return counted(changed, "clip", "clips") + QStringLiteral(" letterboxed.");
}

} // namespace oryn::ExportReadinessFixes
