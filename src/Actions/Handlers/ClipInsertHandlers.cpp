/*
 * Inserts freeze frames, generator clips and recorded voiceovers into the current timeline. Each
 * insert reads the timeline from the store, builds a clip, commits the change against the timeline
 * it read, and then reports it. The freeze frame takes the longest path: it settles the start and
 * length, picks the source frame to hold, places the clip, moves later clips along, and finally
 * adds dissolves to whichever clips ended up beside it. That order matters, because the ripple and
 * the dissolves both work from the freeze's position in the list.
 */
#include "Actions/Handlers/ClipInsertHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Actions/Apply/PanelMediaPool.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Animation/FreezeFrameConfig.h"
#include "Core/Models/Animation/GeneratorClipTemplate.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using EffectWriterShared::say;

/// The source frame the freeze holds.
qint64 heldFrame(const Clip& source, const FreezeFrameConfig& config, qint64 playhead, double rate)
{
    const qint64 first = source.sourceInFrame;
    // The last frame is inclusive: a source in point of 100 and a duration of 50 give 149. The
    // lower bound keeps an empty clip from yielding a frame before its in point.
    const qint64 last = frames::atLeast(frames::plus(first, source.durationFrames - 1), first);
    // Turns an offset from the clip's start into a source frame inside the clip. With frames 100
    // to 149, an offset of 20 gives 120, and a playhead well past the clip still gives 149.
    const auto within = [&](qint64 offset) { return std::clamp(frames::plus(first, offset), first, last); };
    switch (config.source) {
    case FreezeFrameConfig::FrameSource::clipStart: return first;
    case FreezeFrameConfig::FrameSource::atPlayhead: return within(frames::minus(playhead, source.timelineStartFrame));
    // The detected time is counted from the clip's in point. When it is absent or cannot be
    // converted to frames, the last frame is held instead.
    case FreezeFrameConfig::FrameSource::aiBestFrame:
        if (config.detectedBestFrameSeconds)
            if (const auto offset = frames::fromSeconds(*config.detectedBestFrameSeconds, rate))
                return within(*offset);
        return last;
    case FreezeFrameConfig::FrameSource::clipEnd: return last;
    }
    return last;
}

void sortByStart(ClipList& clips)
{
    // A stable sort keeps clips that share a start in their existing order, which the inserts
    // below rely on when a freeze sits at the same start as its neighbour.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

/// Puts `clip` into the sorted storyline before every clip that starts where it
/// does (`first`) or after them.
void place(ClipList& storyline, const Clip& clip, bool first)
{
    sortByStart(storyline);
    // Both searches need the list sorted by start. With starts 0, 100, 100, 200 and a clip at 100,
    // the first search gives index 1 and the second index 3.
    const auto at = first ? std::lower_bound(storyline.cbegin(), storyline.cend(), clip.timelineStartFrame,
                                             [](const Clip& c, qint64 f) { return c.timelineStartFrame < f; })
                          : std::upper_bound(storyline.cbegin(), storyline.cend(), clip.timelineStartFrame,
                                             [](qint64 f, const Clip& c) { return f < c.timelineStartFrame; });
    storyline.insert(at - storyline.cbegin(), clip);
}

/// Puts `clip` right after the storyline clip `sourceID`, at that clip's own end:
/// not after a neighbour that starts where the source ends. A source off the
/// storyline (a connected clip) places it among the clips by its start.
void placeAfter(ClipList& storyline, const Clip& clip, const QString& sourceID)
{
    sortByStart(storyline);
    // Goes by id rather than by start, since until the ripple runs the new clip and the next
    // neighbour can share the same start frame.
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        if (std::as_const(storyline).at(i).id == sourceID) {
            storyline.insert(i + 1, clip);
            return;
        }
    }
    place(storyline, clip, true);
}

/// An insert's ripple: every storyline clip after `id` in the list moves later by
/// `length`, and so do the connected clips of a moved clip `before` did not hold
/// (the right part of a cut), which `followParents` cannot follow from before.
Timeline rippledAfter(const Timeline& before, Timeline timeline, const QString& id, qint64 length)
{
    // Ids present before the insert; a storyline clip outside this set was made by the insert
    // itself.
    QSet<QString> known;
    for (const Clip& clip : before.primaryStoryline)
        known.insert(clip.id);
    bool behind = false;
    QSet<QString> madeAndMoved;
    for (Clip& clip : timeline.primaryStoryline) {
        // Tested before the flag is updated below, so the inserted clip stays put and only the
        // clips after it move. This goes by list order, not by start, so the clip must already be
        // in its final place. If the id is not in the list, nothing moves.
        if (behind) {
            clip.timelineStartFrame = frames::plus(clip.timelineStartFrame, length);
            if (!known.contains(clip.id))
                madeAndMoved.insert(clip.id);
        }
        behind = behind || clip.id == id;
    }
    for (Clip& child : timeline.connectedClips) {
        // Children of clips that existed before are left to followParents, which has both
        // timelines to compare; moving them here as well would shift them twice.
        if (!child.parentClipId || !madeAndMoved.contains(*child.parentClipId))
            continue;
        child.timelineStartFrame = frames::plus(child.timelineStartFrame, length);
        // The connection point moves by the same length as the child, so its offset from the
        // child's start is unchanged.
        if (child.connectionFrame)
            child.connectionFrame = frames::plus(*child.connectionFrame, length);
    }
    return TimelineEngine::followParents(before, std::move(timeline));
}

/// Cuts the storyline clip that holds `frame` strictly inside in two; the left part
/// keeps its id, the right gets a new one, and children follow the half they are on.
void cutAt(Timeline& timeline, qint64 frame)
{
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        const Clip& clip = std::as_const(timeline.primaryStoryline).at(i);
        // Both comparisons are strict, so a frame on a clip's edge cuts nothing and neither half
        // can be empty.
        if (!(clip.timelineStartFrame < frame && frame < frames::endOf(clip)))
            continue;
        // A clip at 200 lasting 100 frames from source frame 10, cut at 240, has a head of 40. The
        // left part covers 200 to 240 and source 10 to 50; the right starts at 240 with 60 frames
        // left, from source frame 50, and keeps the old source out point.
        const qint64 head = frame - clip.timelineStartFrame;
        Clip right = clip;
        right.id = newUuidString();
        right.timelineStartFrame = frame;
        right.durationFrames = clip.durationFrames - head;
        right.sourceInFrame = frames::plus(clip.sourceInFrame, head);
        // The id is copied because the insert below can move the list's storage, after which the
        // reference to the clip is no longer valid. For the same reason the left half is finished
        // before the insert.
        const QString leftID = clip.id;
        Clip& left = timeline.primaryStoryline[i];
        left.durationFrames = head;
        left.sourceOutFrame = frames::plus(left.sourceInFrame, head);
        timeline.primaryStoryline.insert(i + 1, right);
        // Runs once both halves are in place, and needs both ids and the cut frame to decide which
        // half each child belongs to.
        TimelineEngine::reattachSplitChildren(timeline.connectedClips, leftID, leftID, right.id, frame);
        return;
    }
}

/// A cross dissolve of `seconds` at the cut where `outgoing` meets `incoming`,
/// at most half of either clip; none for no time.
std::optional<TransitionEffect> dissolveAt(const Clip& outgoing, const Clip& incoming, double seconds, double rate)
{
    const std::optional<qint64> wanted = frames::fromSeconds(seconds, rate);
    if (!wanted || *wanted <= 0)
        return std::nullopt;
    // One second at 30 fps between clips of 40 and 100 frames gives the smallest of 30, 20 and 50,
    // so 20 frames. A one-frame clip halves to zero and gets no dissolve.
    const qint64 length = std::min({*wanted, outgoing.durationFrames / 2, incoming.durationFrames / 2});
    if (length <= 0)
        return std::nullopt;
    TransitionEffect dissolve;
    dissolve.type = QStringLiteral("crossfade");
    dissolve.durationFrames = length;
    dissolve.alignment = QStringLiteral("centered");
    return dissolve;
}

/// The dissolves into and out of the freeze `id`, with the storyline clips on
/// either side of it.
void addDissolves(ClipList& storyline, const QString& id, const FreezeFrameConfig& config, double rate)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < storyline.size() && at < 0; ++i)
        if (std::as_const(storyline).at(i).id == id)
            at = i;
    if (at < 0)
        return;
    // Works on a copy of the freeze, because writing through the list below may give it new
    // storage.
    const Clip freeze = std::as_const(storyline).at(at);
    // A dissolve is stored as the out transition of the earlier clip at the cut: the one into the
    // freeze goes on the clip before it, the one out of it on the freeze itself. A dissolve into
    // the freeze replaces an out transition that clip already had; with no usable length the old
    // one stays.
    if (at > 0)
        if (const auto in = dissolveAt(std::as_const(storyline).at(at - 1), freeze, config.dissolveInSeconds, rate))
            storyline[at - 1].editDetails().transitionOut = *in;
    if (at + 1 < storyline.size())
        if (const auto out = dissolveAt(freeze, std::as_const(storyline).at(at + 1), config.dissolveOutSeconds, rate))
            storyline[at].editDetails().transitionOut = *out;
}

/// The slow zoom over the held picture: from full size to `amount`.
Effect subtleZoom(double amount)
{
    Effect zoom;
    zoom.id = newUuidString();
    zoom.type = EffectTypeName::kenBurns;
    zoom.enabled = true;
    // The end scale stays between 1.0 and 2.0, so the zoom never shrinks the picture, and is
    // written in percent: 1.05 becomes 105. Finiteness is checked first because a clamp lets NaN
    // through.
    const double end = std::isfinite(amount) ? std::clamp(amount, 1.0, 2.0) : 1.05;
    const std::pair<const char*, double> values[] = {{"startScale", 100.0}, {"endScale", end * 100.0},
                                                     {"startX", 0.0},       {"startY", 0.0},
                                                     {"endX", 0.0},         {"endY", 0.0}};
    for (const auto& [key, value] : values)
        zoom.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    return zoom;
}

} // namespace

// Does nothing without a timeline or a selected clip that can be found in it. Blocked cases return
// before the timeline is copied for editing, so the commit near the end is the one point where it
// changes.
void ClipInsertHandlers::insertFreezeFrame(const PanelApplyContext& context, const FreezeFrameConfig& config)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || context.selectedClipID.isEmpty())
        return;
    const Clip* found = PanelApply::findClip(*before, context.selectedClipID);
    if (!found)
        return;
    // A copy taken before any edit, so the held frame and the placement refer to the clip as it
    // was before a cut at the playhead.
    const Clip source = *found;
    const qint64 playhead = context.store.playheadFrame();
    using Position = FreezeFrameConfig::InsertPosition;

    qint64 length = 0;
    qint64 start = 0;
    // Replacing a range takes its length from the marks and ignores the configured duration: In at
    // 100 and Out at 160 give a freeze of 60 frames starting at 100. Equal or reversed marks are
    // refused, as they leave no length.
    if (config.insertPosition == Position::replaceRange) {
        const auto in = context.store.inPoint();
        const auto out = context.store.outPoint();
        if (!in || !out || *out <= *in) {
            say(context, QStringLiteral("Mark an In and an Out point to replace first."), WorkspaceActionTone::blocked);
            return;
        }
        start = *in;
        length = *out - *in;
    } else {
        const std::optional<qint64> frames = frames::fromSeconds(config.durationSeconds, before->frameRate);
        if (!frames) {
            say(context, QStringLiteral("The freeze length is not a usable time."), WorkspaceActionTone::blocked);
            return;
        }
        // A duration that rounds to zero frames still gives a one-frame clip.
        length = std::max<qint64>(1, *frames);
        switch (config.insertPosition) {
        case Position::before: start = source.timelineStartFrame; break;
        case Position::atPlayhead: start = playhead; break;
        case Position::after:
        case Position::replaceRange: start = frames::endOf(source); break;
        }
    }

    // Measured against the uncut source clip, because the cut at the playhead shortens the left
    // half and would change the range the frame is limited to.
    const qint64 held = heldFrame(source, config, playhead, before->frameRate);
    Clip freeze = PanelClipDefaults::make(NLEClipType::video, QStringLiteral("Freeze — ") + source.name, start, length,
                                          source.layerIndex);
    freeze.assetId = source.assetId;
    freeze.sourceInFrame = held;
    // The source range begins at the held frame and is as long as the clip: held frame 149 with 60
    // frames gives 149 to 209. The speed of zero is set separately below.
    freeze.sourceOutFrame = frames::plus(held, length);
    freeze.editDetails().transform = source.details().transform;
    freeze.editDetails().audio = source.details().audio;
    freeze.editDetails().speed = 0.0;
    if (config.addZoomEffect)
        freeze.editDetails().effects.append(subtleZoom(config.zoomAmount));

    Timeline after = *before;
    switch (config.insertPosition) {
    case Position::after: placeAfter(after.primaryStoryline, freeze, source.id); break;
    case Position::before: place(after.primaryStoryline, freeze, true); break;
    case Position::atPlayhead:
        // The cut comes first, so that the right half starts at the playhead; the freeze then goes
        // in ahead of it, and the ripple pushes that half later. With the playhead on a clip's
        // edge no cut is made, and the freeze goes before the clip starting there.
        cutAt(after, start);
        place(after.primaryStoryline, freeze, true);
        break;
    case Position::replaceRange: after = TimelineEngine::overwriteRange(after, freeze, start); break;
    }
    // Overwriting a range fills time that is already there, so later clips stay where they are;
    // the other positions add time and must push them along.
    if (config.insertPosition != Position::replaceRange)
        after = rippledAfter(*before, std::move(after), freeze.id, length);
    // Comes last because it needs the final neighbours and their lengths: after a cut, half of
    // each part limits the dissolve, not half of the whole clip.
    addDissolves(after.primaryStoryline, freeze.id, config, before->frameRate);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Freeze Frame"), *before, after);
    say(context,
        QStringLiteral("Freeze frame inserted (") + QString::asprintf("%.1f", config.durationSeconds)
            + QStringLiteral("s)."));
}

void ClipInsertHandlers::insertGenerator(const PanelApplyContext& context, const GeneratorClipTemplate& generator)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Ten seconds, rounded down: 29.97 fps gives 299 frames. A rate below 1 is raised to 1, and
    // 300 frames stand in if the conversion fails.
    const qint64 length =
        frames::fromSeconds(10.0, std::max(before->frameRate, 1.0), frames::FrameRounding::down).value_or(300);
    const Clip clip = generatorClip(generator, context.store.playheadFrame(), length);
    // The flag is true for picture generators, which sit on layer 0, and false for the tone, which
    // goes to layer −1.
    PanelApply::commitCommand(context, std::make_shared<const AddClipCommand>(*before, clip, clip.layerIndex == 0));
    // Selected after the commit, once the clip is in the timeline.
    context.store.setSelectedClipIDs({clip.id});
    say(context, generator.name + QStringLiteral(" clip inserted."));
}

Clip ClipInsertHandlers::generatorClip(const GeneratorClipTemplate& generator, qint64 start, qint64 length)
{
    // This one id decides the clip's type, layer, role and effect together, so those choices must
    // stay in step.
    const bool tone = generator.id == QStringLiteral("gen_1khz");
    Clip clip = PanelClipDefaults::make(tone ? NLEClipType::audio : NLEClipType::generated, generator.name, start,
                                        length, tone ? -1 : 0);
    clip.selected = true;
    clip.editDetails().semanticRole = tone ? QStringLiteral("sfx") : QStringLiteral("video");
    Effect effect;
    effect.id = newUuidString();
    effect.enabled = true;
    // A solid takes this branch only when its template has a colour; without one it falls through
    // to the lookup by name below, and its effect gets no colour parameters.
    if (generator.id == EffectTypeName::genSolid.name() && generator.color) {
        effect.type = EffectTypeName::solidColor;
        effect.parameters = {{QStringLiteral("r"), CodableValue(generator.color->r)},
                             {QStringLiteral("g"), CodableValue(generator.color->g)},
                             {QStringLiteral("b"), CodableValue(generator.color->b)}};
    } else if (tone) {
        effect.type = EffectTypeName::toneGenerator;
        effect.parameters = {{QStringLiteral("frequency"), CodableValue(1000.0)},
                             {QStringLiteral("amplitude"), CodableValue(0.5)}};
    } else if (const auto type = EffectTypeName::named(generator.id)) {
        effect.type = *type;
    } else {
        return clip; // a template that names no generator has nothing to draw
    }
    clip.editDetails().effects.append(effect);
    return clip;
}

void ClipInsertHandlers::insertVoiceover(const PanelApplyContext& context, const QString& path, qint64 startFrame,
                                         const QString& role, std::optional<double> seconds)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const QFileInfo file(path);
    // A missing, zero or negative length is treated like a failed conversion: the file is refused
    // as unreadable before the media or the timeline changes.
    const std::optional<qint64> measured =
        seconds && *seconds > 0 ? frames::fromSeconds(*seconds, before->frameRate) : std::nullopt;
    if (!measured) {
        say(context, QStringLiteral("'") + file.fileName() + QStringLiteral("' could not be read as audio."),
            WorkspaceActionTone::blocked);
        return;
    }
    // A recording shorter than one frame still gets a one-frame clip.
    const qint64 length = std::max<qint64>(1, *measured);

    MediaAsset asset;
    asset.id = newUuidString();
    asset.filePath = path;
    asset.name = file.completeBaseName();
    asset.type = NLEMediaAssetType::audio;
    asset.durationFrames = length;
    asset.frameRate = before->frameRate;
    asset.hasAudio = true;

    // Finds a layer below every connected audio clip, so the voiceover shares a layer with none of
    // them. Starting from 0 gives −1 when there are none; audio on −1 and −2 gives −3.
    qint64 lowest = 0;
    for (const Clip& clip : before->connectedClips) {
        if (ClipKind::isAudio(clip.type))
            lowest = std::min(lowest, clip.layerIndex);
    }
    // Zero or a negative start means "at the playhead", so a caller cannot ask for frame 0
    // explicitly.
    const qint64 start = startFrame > 0 ? startFrame : context.store.playheadFrame();
    Clip voice =
        PanelClipDefaults::make(NLEClipType::audio, asset.name, start, length, std::min<qint64>(lowest - 1, -1));
    voice.assetId = asset.id;
    voice.editDetails().semanticRole = role;

    // The asset joins the media before the timeline is committed, so the clip's asset id already
    // has an entry to refer to. It is not part of the before and after timelines passed to the
    // commit.
    PanelMediaPool::add(context.store, asset);
    Timeline after = *before;
    after.connectedClips.append(voice);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert Voiceover"), *before, after);
    context.store.setSelectedClipIDs({voice.id});
    say(context, QStringLiteral("Voiceover inserted."));
}

} // namespace oryn
