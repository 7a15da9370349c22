#include "Actions/Apply/DualSystemSyncApply.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Core/Engine/Audio/ClipSoundShift.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Models/Audio/DualSyncCandidate.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <cmath>

namespace oryn::DualSystemSyncApply {

namespace {

void say(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone)
{
    if (context.showStatus)
        context.showStatus(message, tone);
}

} // namespace

Timeline withSyncedSound(const Timeline& timeline, const QList<DualSyncCandidate>& candidates, bool muteCamera,
                         qsizetype* added, const QHash<QString, qint64>& recordingFrames)
{
    Timeline after = timeline;
    const double fps = timeline.frameRate > 0 && std::isfinite(timeline.frameRate) ? timeline.frameRate : 30.0;
    qint64 lowest = 0;
    for (const Clip& clip : timeline.connectedClips) {
        if (ClipKind::isAudio(clip.type))
            lowest = std::min(lowest, clip.layerIndex);
    }
    qsizetype count = 0;
    QList<Clip> sound;
    const auto syncClip = [&](Clip& picture) {
        if (!ClipKind::isVideo(picture.type) || !picture.assetId || picture.durationFrames <= 0)
            return;
        for (const DualSyncCandidate& c : candidates) {
            if (c.status != DualSyncCandidate::SyncStatus::synced || c.videoAssetID != *picture.assetId
                || c.audioAssetID.isEmpty() || !std::isfinite(c.offsetSeconds))
                continue;
            // The recording's second at the clip's first frame.
            double at = double(picture.sourceInFrame) / fps - c.offsetSeconds;
            qint64 start = picture.timelineStartFrame;
            qint64 length = picture.durationFrames;
            if (at < 0) {
                const qint64 late = qint64(std::ceil(-at * fps - 1e-9));
                start += late;
                length -= late;
                at += double(late) / fps;
            }
            if (length <= 0)
                continue;
            const qint64 sourceIn = qint64(std::floor(at * fps + 1e-9));
            // The sound clip plays no frame past the recording's end: a clip longer
            // than what is left of the recording ends where the recording does.
            if (const auto known = recordingFrames.constFind(c.audioAssetID); known != recordingFrames.cend()) {
                length = std::min(length, *known - sourceIn);
                if (length <= 0)
                    continue;
            }
            const double remainder = at - double(sourceIn) / fps;
            Clip clip = PanelClipDefaults::make(NLEClipType::audio, c.audioFileName, start, length, lowest - 1);
            clip.assetId = c.audioAssetID;
            clip.sourceInFrame = sourceIn;
            clip.sourceOutFrame = sourceIn + length;
            clip.parentClipId = picture.id;
            clip.connectionFrame = start;
            clip.editDetails().audio.role = QStringLiteral("dialogue");
            if (std::abs(remainder) > 1e-9) {
                // Read the part of a frame later: the sound comes that much earlier.
                PanelApply::append(clip, ClipSoundShift::kEffectType,
                                   {{QStringLiteral("offsetMs"), CodableValue(-remainder * 1000.0)},
                                    {QStringLiteral("channelDelaysJSON"), CodableValue(QStringLiteral("[]"))}},
                                   PanelApply::effectID({}, clip.id));
            }
            PanelApply::append(picture, EffectTypeName::dualSystemSync,
                               {{QStringLiteral("syncOffsetMs"), CodableValue(c.offsetSeconds * 1000.0)},
                                {QStringLiteral("audioFile"), CodableValue(c.audioFileName)},
                                {QStringLiteral("confidence"), CodableValue(c.confidence)},
                                {QStringLiteral("audioClipID"), CodableValue(clip.id)}},
                               PanelApply::effectID({}, picture.id));
            if (muteCamera)
                picture.editDetails().audio.muted = true;
            sound.append(clip);
            ++count;
            break;
        }
    };
    for (Clip& clip : after.primaryStoryline)
        syncClip(clip);
    for (Clip& clip : after.connectedClips)
        syncClip(clip);
    for (const Clip& clip : sound)
        after.connectedClips.append(clip);
    if (added)
        *added = count;
    return after;
}

void apply(const PanelApplyContext& context, const QList<DualSyncCandidate>& candidates, bool muteCamera)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    qsizetype n = 0;
    const SourceRangeInvariant::MediaLengths lengths =
        SourceRangeInvariant::lengthsOf(context.store.mediaAssets(), before->frameRate);
    const Timeline after = withSyncedSound(*before, candidates, muteCamera, &n, lengths);
    if (n == 0) {
        const bool anyPicture = withSyncedSound(*before, candidates, muteCamera, &n) != *before;
        say(context,
            anyPicture ? QStringLiteral("Nothing was synced: each synced recording ends before the moment of its "
                                        "picture that the timeline shows.")
                       : QStringLiteral("No clip on the timeline uses a synced picture."),
            WorkspaceActionTone::blocked);
        return;
    }
    // The message follows what the store recorded: a refused edit says why, not
    // that the sync was applied.
    QString refused;
    const QMetaObject::Connection watch =
        QObject::connect(&context.store, &EditorStore::editRefused,
                         [&refused](const QString&, const QString& reason) { refused = reason; });
    const qsizetype steps = context.store.undoStack().size();
    const QString count = CountText::of(n, u"clip");
    PanelApply::commitSnapshot(context, QStringLiteral("Dual-System Sync (") + count + u')', *before, after);
    QObject::disconnect(watch);
    if (context.store.undoStack().size() != steps + 1) {
        say(context,
            refused.isEmpty() ? QStringLiteral("The sync could not be applied, so nothing was changed.") : refused,
            WorkspaceActionTone::blocked);
        return;
    }
    say(context, QStringLiteral("Dual-system sync applied to ") + count + u'.', WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showDualSystemSyncPanel"));
}

} // namespace oryn::DualSystemSyncApply
