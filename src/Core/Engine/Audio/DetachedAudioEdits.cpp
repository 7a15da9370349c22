/*
 * Finds audio clips that belong to a picture whose sound was detached, lists them, and edits them.
 * The link is not stored: it is worked out afresh on each call from asset, start frame and the
 * picture's flag. Each edit checks that link, changes a copy of the timeline and returns it, or
 * returns nothing when the edit doesn't apply.
 */
#include "Core/Engine/Audio/DetachedAudioEdits.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <cmath>

namespace oryn::DetachedAudioEdits {

namespace {

// Looks through the primary storyline before the connected clips and returns the first match. The
// pointer refers into the given timeline, so it is valid only as long as that timeline's lists are
// unchanged. Moving either clip to another start frame breaks the match.
const Clip* pictureOf(const Timeline& timeline, const Clip& audio)
{
    if (!ClipKind::isAudio(audio.type) || !audio.assetId)
        return nullptr;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (ClipKind::isVideo(clip.type) && clip.details().audioDetached.value_or(false)
                && clip.assetId == audio.assetId && clip.timelineStartFrame == audio.timelineStartFrame)
                return &clip;
        }
    }
    return nullptr;
}

// Gives null for an unknown id as well as for a clip without a matching picture, so callers need
// just one test.
const Clip* detachedAudio(const Timeline& timeline, const QString& id)
{
    const Clip* clip = findClip(timeline, id);
    return clip && pictureOf(timeline, *clip) ? clip : nullptr;
}

} // namespace

QList<DetachedTrack> tracks(const Timeline& timeline)
{
    QList<DetachedTrack> result;
    for (const Clip& clip : timeline.connectedClips) {
        const Clip* picture = pictureOf(timeline, clip);
        if (!picture)
            continue;
        DetachedTrack t;
        t.id = clip.id;
        t.name = clip.name;
        t.parentClip = picture->id;
        t.role = clip.details().audio.role;
        t.startFrame = clip.timelineStartFrame;
        t.durationFrames = clip.durationFrames;
        const double v = clip.details().audio.volume;
        // A linear 1 gives 0 dB and 0.5 about -6 dB. Zero, negative and non-finite volumes have no
        // usable logarithm and show as -96, the lowest level the volume edit accepts.
        t.volume = v > 0 && std::isfinite(v) ? 20 * std::log10(v) : -96;
        t.enabled = !clip.disabled;
        result.append(t);
    }
    return result;
}

std::optional<Timeline> reattach(const Timeline& timeline, const QString& audioClipId)
{
    const Clip* audio = detachedAudio(timeline, audioClipId);
    if (!audio)
        return std::nullopt;
    const QString pictureId = pictureOf(timeline, *audio)->id;
    const AudioSettings sound = audio->details().audio;
    Timeline result = timeline;
    mutateClip(result, pictureId, [&](Clip& clip) {
        // Clearing the flag ends the link, and the detached clip's whole audio settings replace
        // those of the picture.
        clip.editDetails().audioDetached.reset();
        clip.editDetails().audio = sound;
    });
    result.connectedClips.removeIf([&](const Clip& c) { return c.id == audioClipId; });
    return result;
}

std::optional<Timeline> setEnabled(const Timeline& timeline, const QString& audioClipId, bool enabled)
{
    const Clip* audio = detachedAudio(timeline, audioClipId);
    // Asking for the state the clip already has returns nothing, so no unchanged copy is made.
    if (!audio || audio->disabled == !enabled)
        return std::nullopt;
    Timeline result = timeline;
    mutateClip(result, audioClipId, [&](Clip& clip) { clip.disabled = !enabled; });
    return result;
}

std::optional<Timeline> setVolumeDB(const Timeline& timeline, const QString& audioClipId, double volumeDB)
{
    const Clip* audio = detachedAudio(timeline, audioClipId);
    if (!audio || !std::isfinite(volumeDB))
        return std::nullopt;
    // The level is held in range before conversion: 20 dB becomes 12 dB, a factor of about 3.98,
    // and -96 dB gives about 0.000016, so the stored volume stays above zero.
    const double linear = std::pow(10.0, std::clamp(volumeDB, -96.0, 12.0) / 20.0);
    Timeline result = timeline;
    mutateClip(result, audioClipId, [&](Clip& clip) { clip.editDetails().audio.volume = linear; });
    return result;
}

} // namespace oryn::DetachedAudioEdits
