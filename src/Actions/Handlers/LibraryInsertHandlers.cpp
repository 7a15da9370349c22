/*
 * Places library items on the timeline at the playhead: subclips, rated media, sound effects and
 * music. Each insert reads the timeline once, settles the asset and the length in frames, builds a
 * clip and commits it by one of two routes. Subclip entries, rated media and sounds go through
 * AddClipCommand, while music and project subclips commit a before/after pair of timelines. Sound
 * and music also add their file to the media pool, and do so before the clip that refers to it is
 * committed. The success message comes after the commit.
 */
#include "Actions/Handlers/LibraryInsertHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Actions/Apply/PanelMediaPool.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/AssetFrames.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Models/Audio/MusicTrack.h"
#include "Core/Models/Audio/SoundDesignItem.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Subclip.h"
#include "Core/Models/Timeline/SubclipEntry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using EffectWriterShared::say;

/// Seconds as frames with the fraction cut toward zero.
std::optional<qint64> truncated(double seconds, double rate)
{
    // Rounding down alone would move negative times away from zero. At 25 fps, -0.5 s is -12.5
    // frames: rounding up gives -12, rounding down would give -13. For positive times down is
    // right: 0.99 s at 30 fps is 29.7, so 29.
    return frames::fromSeconds(seconds, rate, seconds < 0 ? frames::FrameRounding::up : frames::FrameRounding::down);
}

double atLeastOne(double rate)
{
    // A NaN rate also fails the comparison and becomes 1, so callers get a usable rate in every
    // case but infinity.
    return rate >= 1 ? rate : 1.0;
}

// Returns a copy of the first asset with this id, so the result does not depend on the project
// staying unchanged. A missing or empty id, or no open project, gives no value.
std::optional<MediaAsset> projectAsset(const EditorStore& store, const std::optional<QString>& id)
{
    if (!id || id->isEmpty() || !store.project())
        return std::nullopt;
    for (const MediaAsset& asset : store.project()->mediaAssets) {
        if (asset.id == *id)
            return asset;
    }
    return std::nullopt;
}

/// Adds the clip through the add-clip command (pictures to the packed storyline,
/// sound to the connected clips) and makes it the selection.
void addAndSelect(const PanelApplyContext& context, const Timeline& timeline, Clip clip, bool storyline)
{
    // The flag is set before the command is built, so the clip enters the timeline already marked
    // as selected and agrees with the selection set below.
    clip.selected = true;
    PanelApply::commitCommand(context, std::make_shared<const AddClipCommand>(timeline, clip, storyline));
    // Comes after the commit, so that the selection names a clip the timeline already holds.
    context.store.setSelectedClipIDs({clip.id});
}

/// A clip of an asset as the libraries place it: its type from the asset (sound
/// on lane −1, pictures and stills as video in the storyline).
Clip assetClip(const MediaAsset& asset, const QString& name, qint64 start, qint64 length)
{
    // Everything that is not audio is treated as a picture, and this one test settles clip type,
    // lane, role and connection frame together.
    const bool sound = asset.type == NLEMediaAssetType::audio;
    Clip clip =
        PanelClipDefaults::make(sound ? NLEClipType::audio : NLEClipType::video, name, start, length, sound ? -1 : 0);
    clip.assetId = asset.id;
    clip.editDetails().semanticRole = QStringLiteral("video");
    if (sound) {
        // Only sound is anchored to a frame, because only sound is placed among the connected
        // clips.
        clip.connectionFrame = start;
        clip.editDetails().semanticRole = QStringLiteral("dialogue");
    }
    return clip;
}

} // namespace

// Returns true only once the clip has been handed over for insertion; every refusal returns false
// and leaves the panel open.
bool LibraryInsertHandlers::insertSubclipEntry(const PanelApplyContext& context, const SubclipEntry& entry)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return false;
    // The entry carries just an asset id, so the media must already belong to the open project.
    const std::optional<MediaAsset> asset = projectAsset(context.store, entry.assetID);
    if (!asset) {
        say(context, QStringLiteral("Source media is not in this project."), WorkspaceActionTone::blocked);
        return false;
    }
    const double rate = atLeastOne(before->frameRate);
    const auto in = truncated(entry.inPointSeconds, rate);
    const auto out = truncated(entry.outPointSeconds, rate);
    // The length is cut from the difference in seconds, not taken from the two cut frames. From
    // 1.02 s to 2.0 s at 25 fps, in is 25 and out is 50, but the span is 24.5, so 24.
    const auto span = truncated(entry.outPointSeconds - entry.inPointSeconds, rate);
    // The sign is tested after cutting, so a tiny negative in point such as -0.01 s at 25 fps
    // becomes frame 0 and is accepted.
    if (!in || !out || !span || *in < 0) {
        say(context, QStringLiteral("The subclip's range is not a usable time."), WorkspaceActionTone::blocked);
        return false;
    }
    // A span shorter than one frame, such as 0.02 s at 25 fps, still gives a clip of one frame.
    Clip clip = assetClip(*asset, entry.name, context.store.playheadFrame(), std::max<qint64>(1, *span));
    clip.sourceInFrame = *in;
    clip.sourceOutFrame = *out;
    // The flag sends pictures to the storyline and sound to the connected clips, in line with the
    // lane assetClip() chose.
    addAndSelect(context, *before, clip, !ClipKind::isAudio(clip.type));
    say(context, QStringLiteral("Subclip '") + entry.name + QStringLiteral("' inserted."));
    PanelApply::close(context, QStringLiteral("showSubclipLibraryPanel"));
    return true;
}

void LibraryInsertHandlers::insertRatedMedia(const PanelApplyContext& context, const MediaAsset& asset)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const double rate = atLeastOne(before->frameRate);
    // An asset without a length of its own gets ten seconds at the timeline's rate, for example
    // 240 frames at 24 fps. The 300 applies only when that conversion gives no result.
    const qint64 length = asset.durationFrames > 0 ? asset.durationFrames : truncated(10.0, rate).value_or(300);
    Clip clip = assetClip(asset, asset.name, context.store.playheadFrame(), length);
    addAndSelect(context, *before, clip, !ClipKind::isAudio(clip.type));
    say(context, QStringLiteral("'") + asset.name + QStringLiteral("' inserted."));
    PanelApply::close(context, QStringLiteral("showClipRatingBrowser"));
}

void LibraryInsertHandlers::insertSound(const PanelApplyContext& context, const SoundDesignItem& item,
                                        const std::optional<MediaAsset>& file, double volume, double pitchSemitones,
                                        double reverb)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Checked before anything is built or added to the pool, so a refusal leaves both project and
    // timeline as they were.
    if (!file || file->id.isEmpty()) {
        say(context, QStringLiteral("No audio file for '") + item.name + QStringLiteral("'."),
            WorkspaceActionTone::blocked);
        return;
    }
    const qint64 playhead = context.store.playheadFrame();
    // The fraction is cut, and a duration that is too short or cannot be converted becomes one
    // frame.
    const qint64 length =
        std::max<qint64>(1, truncated(item.durationSeconds, atLeastOne(before->frameRate)).value_or(1));
    Clip clip = PanelClipDefaults::make(NLEClipType::audio, item.name, playhead, length, -1);
    clip.assetId = file->id;
    clip.connectionFrame = playhead;
    clip.editDetails().semanticRole = QStringLiteral("sfx");
    // Keeps the library item's name and category with the clip, where they survive a later
    // renaming of the clip.
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::soundDesignItem;
    effect.enabled = true;
    effect.parameters = {{QStringLiteral("name"), CodableValue(item.name)},
                         {QStringLiteral("category"), CodableValue(rawValue(item.category))}};
    clip.editDetails().effects.append(effect);
    // The finite test has to come first, because std::clamp hands a NaN straight back. A volume
    // that is not finite leaves the clip's default in place; 2.5 is stored as 2.0.
    if (std::isfinite(volume))
        clip.editDetails().audio.volume = std::clamp(volume, 0.0, 2.0);
    // No shift means no effect entry at all, so an unpitched sound carries no idle pitch effect.
    if (std::isfinite(pitchSemitones) && pitchSemitones != 0) {
        PitchShiftSettings pitch;
        pitch.enabled = true;
        // Limits the shift to one octave either way: 15 semitones become 12.
        pitch.semitones = std::clamp(pitchSemitones, -12.0, 12.0);
        Effect shift;
        shift.id = newUuidString();
        shift.type = EffectTypeName::pitchShift;
        // The settings are written whole as JSON text under a single parameter, so a reader has to
        // parse that text to get at the semitones.
        shift.parameters = {
            {QStringLiteral("settingsJSON"), CodableValue(QString::fromStdString(toJson(pitch).dump()))}};
        clip.editDetails().effects.append(shift);
    }
    // Zero, negative and non-finite amounts add no reverb. Above that the amount is the dry/wet
    // mix itself, capped at full: 0.3 stays 0.3 and 1.4 becomes 1.0.
    if (std::isfinite(reverb) && reverb > 0) {
        Effect room;
        room.id = newUuidString();
        room.type = EffectTypeName::audioReverb;
        room.parameters = {{QStringLiteral("dryWet"), CodableValue(std::min(reverb, 1.0))}};
        clip.editDetails().effects.append(room);
    }
    // Done before the commit, so the clip's asset id already has its media in the pool when the
    // clip appears.
    PanelMediaPool::add(context.store, *file);
    // Goes to the connected clips. Unlike addAndSelect(), this path does not set the store's
    // selection, and no panel is closed afterwards.
    PanelApply::commitCommand(context, std::make_shared<const AddClipCommand>(*before, clip, false));
    say(context, QStringLiteral("'") + item.name + QStringLiteral("' inserted."));
}

void LibraryInsertHandlers::insertMusic(const PanelApplyContext& context, const MusicTrack& track,
                                        const std::optional<MediaAsset>& file)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    if (!file || file->id.isEmpty()) {
        say(context, QStringLiteral("No audio file for '") + track.title + QStringLiteral("'."),
            WorkspaceActionTone::blocked);
        return;
    }
    const qint64 playhead = context.store.playheadFrame();
    // Uses the default rounding of fromSeconds() and the timeline's rate as it is, where the sound
    // insert cuts the fraction and raises the rate to at least 1. If no frame count results, the
    // clip is one frame long.
    const qint64 length =
        std::max<qint64>(1, frames::fromSeconds(track.durationSeconds, before->frameRate).value_or(1));
    // Music lies on lane -2, apart from the sound effects on lane -1.
    Clip clip = PanelClipDefaults::make(NLEClipType::audio, track.title, playhead, length, -2);
    clip.assetId = file->id;
    clip.connectionFrame = playhead;
    // Set by hand because this clip is appended to the connected list directly, without the
    // add-clip command.
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    clip.editDetails().semanticRole = QStringLiteral("music");
    PanelMediaPool::add(context.store, *file);
    Timeline after = *before;
    after.connectedClips.append(clip);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Music: ") + track.title, *before, after);
    say(context, QStringLiteral("'") + track.title + QStringLiteral("' inserted."));
    PanelApply::close(context, QStringLiteral("showMusicLibraryPanel"));
}

namespace {

/// The subclip's frames (its asset's own) as a clip whose source range counts the
/// timeline's frames; an asset not in the project keeps the frames as they are.
Clip subclipClip(const EditorStore& store, const Subclip& subclip, qint64 start, double timelineRate)
{
    qint64 in = subclip.sourceInFrame;
    qint64 out = subclip.sourceOutFrame;
    // Both ends are converted before the length is taken. For a 60 fps asset on a 30 fps timeline,
    // frames 120 to 300 become 60 to 150, a clip of 90 frames.
    if (const std::optional<MediaAsset> asset = projectAsset(store, subclip.parentAssetID)) {
        in = AssetFrames::toTimeline(in, *asset, timelineRate);
        out = AssetFrames::toTimeline(out, *asset, timelineRate);
    }
    // An empty or backward range still gives a clip of one frame.
    const qint64 length = std::max<qint64>(1, frames::minus(out, in));
    Clip clip = PanelClipDefaults::make(NLEClipType::video, subclip.name, start, length);
    clip.assetId = subclip.parentAssetID;
    clip.sourceInFrame = in;
    clip.sourceOutFrame = out;
    return clip;
}

} // namespace

void LibraryInsertHandlers::insertSubclips(const PanelApplyContext& context, const QList<Subclip>& subclips)
{
    // A single subclip takes the other method, so that its undo step and message carry its name
    // instead of a count. This happens before a snapshot is taken, since insertSubclip() reads the
    // timeline itself.
    if (subclips.size() == 1) {
        insertSubclip(context, subclips.first());
        return;
    }
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || subclips.isEmpty())
        return;
    Timeline after = *before;
    // Lays the clips end to end in list order: with the playhead at 100 and lengths of 50 and 30,
    // they start at 100 and 150, and a third would start at 180.
    qint64 start = context.store.playheadFrame();
    for (const Subclip& subclip : subclips) {
        const Clip clip = subclipClip(context.store, subclip, start, before->frameRate);
        after.primaryStoryline.append(clip);
        start = frames::plus(start, clip.durationFrames);
    }
    // One commit after the loop, so a single undo removes the whole batch.
    PanelApply::commitSnapshot(context, QStringLiteral("Insert ") + CountText::of(subclips.size(), u"Subclip"), *before,
                               after);
    say(context, CountText::of(subclips.size(), u"subclip") + QStringLiteral(" inserted."));
    PanelApply::close(context, QStringLiteral("showSubclipPanel"));
}

void LibraryInsertHandlers::insertSubclip(const PanelApplyContext& context, const Subclip& subclip)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const Clip clip = subclipClip(context.store, subclip, context.store.playheadFrame(), before->frameRate);
    Timeline after = *before;
    // Appended at the end of the list whatever its start frame; the playhead position is carried
    // by the clip itself.
    after.primaryStoryline.append(clip);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Subclip '") + subclip.name + QStringLiteral("'"),
                               *before, after);
    say(context, QStringLiteral("Subclip '") + subclip.name + QStringLiteral("' inserted."));
    PanelApply::close(context, QStringLiteral("showSubclipPanel"));
}

} // namespace oryn
