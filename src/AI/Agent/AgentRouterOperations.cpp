/*
 * Turns a typed command into a future of an apply part. The router's rule number picks the branch:
 * a named feature is rewritten and routed again, a plain edit becomes a fresh intent handed to the
 * prepare overload for its payload, and the rest answer with a report, a refusal or an apply part
 * of their own. Work falls into two stages: preparation may read the store early, while the apply
 * part runs later and works on the document. Helpers that edit directly read the current timeline
 * again, build a changed copy and execute it as one snapshot command.
 */
#include "AI/Agent/AgentCreatorOperations.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "AI/Agent/KeywordRouter.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Analysis/NearestFrame.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/InspiredEdit.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Uuid.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

// Free-text commands: the keyword router's rule decides which operation runs,
// or which report or refusal answers.

namespace oryn {
namespace {

using AgentResults::failure;
using AgentResults::ready;
using AgentResults::success;

// `respected` matters twice later: requestFor uses it to decide whether the analysed timeline
// carries protection marks, and appliedAs does the same for the timeline being edited.
AIEditIntent freshIntent(const QString& name, const QString& query, AIEditType::Payload payload, bool respected)
{
    AIEditIntent intent;
    intent.humanReadableName = name;
    intent.naturalLanguageQuery = query;
    intent.editType.payload = std::move(payload);
    intent.respectProtectedRegions = respected;
    return intent;
}

// The user's own query stands in as the command name, so the failure can be matched to what was
// typed.
QFuture<AgentApply> refusal(const QString& query, const QString& message)
{
    return ready(failure(message, query));
}

QFuture<AgentApply> noTimeline()
{
    return ready(failure(QStringLiteral("No active timeline.")));
}

// A report that changes nothing, worked out when its turn comes on the GUI thread.
QFuture<AgentApply> report(std::function<AIEditResult()> make)
{
    // The apply arguments are dropped here, so `make` must carry whatever it needs in its own
    // captures.
    return ready(AgentApply([make = std::move(make)](EditorStore&, const Timeline&) { return make(); }));
}

// Adds up the lengths of connected clips whose role is music and compares them with the timeline's
// length. With 450 music frames in 1800 the current share is 25; against a target of 30 the
// verdict asks for 5% more. Lengths are summed, not merged, so overlapping music counts twice.
AIEditResult musicPresence(const Timeline& timeline)
{
    const double target = LearningModuleStore::shared().resolveThresholds().musicPresenceTarget * 100.0;
    // Clamping before the cast matters because converting an out-of-range double to an integer is
    // undefined. A target that is not finite becomes 0, which any share meets.
    const qint64 targetPercent = std::isfinite(target) ? qint64(std::clamp(std::trunc(target), -1e9, 1e9)) : 0;
    qint64 music = 0;
    for (const Clip& clip : timeline.connectedClips) {
        if (clip.details().semanticRole == QStringLiteral("music"))
            music += std::max<qint64>(clip.durationFrames, 0);
    }
    const qint64 total = TimelineEngine::timelineDurationFrames(timeline);
    // An empty timeline reports 0 instead of dividing by zero. Truncation means 29.9% shows as 29
    // and still falls short of 30.
    const qint64 current = total < 1 ? 0 : qint64(std::trunc(double(music) / double(total) * 100.0));
    const QString verdict = current < targetPercent
        ? QString(QStringLiteral("Add ") + QString::number(targetPercent - current)
                  + QStringLiteral("% more background music to reach the style target."))
        : QString(QStringLiteral("Music coverage meets the creator style target (") + QString::number(current)
                  + QStringLiteral("% \u2265 ") + QString::number(targetPercent) + QStringLiteral("%)."));
    return success(QStringLiteral("Music Presence Check"),
                   QStringLiteral("Creator style targets ") + QString::number(targetPercent)
                       + QStringLiteral("% music presence; current: ") + QString::number(current)
                       + QStringLiteral("%. ") + verdict);
}

// Counts both curated and user profiles but features only curated ones, in library order and at
// most five of them.
AIEditResult librarySummary()
{
    const LocalCreatorStyleLibrary& library = LocalCreatorStyleLibrary::shared();
    const QList<ChannelStyleProfile> curated = library.curatedProfiles();
    QStringList featured;
    for (qsizetype i = 0; i < std::min<qsizetype>(curated.size(), 5); ++i)
        featured << curated[i].channelName;
    return success(QStringLiteral("Creator Style Library"),
                   QStringLiteral("Creator Style Library has ") + QString::number(curated.size())
                       + QStringLiteral(" curated + ") + QString::number(library.userProfiles().size())
                       + QStringLiteral(" custom profiles. Featured: ") + featured.join(QStringLiteral(", "))
                       + QStringLiteral(". Open via Ctrl+K \u2192 'creator style' or Settings \u2192 AI Behavior."));
}

QString plural(qint64 count, const char* noun)
{
    return CountText::of(count, QString::fromLatin1(noun));
}

// A marker at each scene start not marked yet, as one step.
AIEditResult chaptersAtScenes(EditorStore& store, const QString& query)
{
    // Reads the store when the step is applied, so markers added by earlier steps are seen and the
    // snapshot's "before" state is the true one.
    const auto current = store.currentTimeline();
    if (!current)
        return failure(QStringLiteral("No active timeline."));
    // Uses only the graph the store already holds; none is built here, so the command depends on
    // an earlier analysis.
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph || graph->scenes.isEmpty())
        return failure(
            QStringLiteral("No scene data available. Run 'Analyze Timeline' first to detect scene boundaries."), query);
    // The colour is what identifies a chapter marker. A marker of another colour on the same frame
    // does not stop a chapter from being added; changing this value would make existing chapters
    // go unrecognised and be added again.
    const QString chapterColor = QStringLiteral("blue");
    QSet<qint64> marked;
    for (const Marker& marker : current->markers) {
        if (marker.color == chapterColor)
            marked.insert(marker.frame);
    }
    Timeline after = *current;
    QList<QString> added;
    for (qsizetype i = 0; i < graph->scenes.size(); ++i) {
        const PerceptionScene& scene = graph->scenes[i];
        // A scene starting at frame 0 gets no marker, since nothing precedes it to separate.
        if (scene.startFrame <= 0 || marked.contains(scene.startFrame))
            continue;
        Marker marker;
        marker.id = newUuidString();
        marker.frame = scene.startFrame;
        // The number is the scene's position, not a count of markers added. When the first scene
        // starts at 0 and is skipped, the second one without a summary is still named "Chapter 2".
        marker.name = scene.summary.isEmpty() ? QStringLiteral("Chapter ") + QString::number(i + 1) : scene.summary;
        marker.color = chapterColor;
        // Recording the frame at once keeps two scenes with the same start from both adding a
        // marker.
        marked.insert(scene.startFrame);
        after.markers.append(marker);
        added << marker.id;
    }
    // Answers before any command is executed, so a repeated run leaves the timeline as it was.
    if (added.isEmpty())
        return success(query,
                       QStringLiteral("Chapter markers already exist at all scene boundaries; nothing was changed."));
    // New markers were appended at the end; sorting restores frame order, and its stability keeps
    // an existing marker ahead of a new one on the same frame.
    std::stable_sort(after.markers.begin(), after.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    const QString name = QStringLiteral("Generate Chapters");
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *current, after, true));
    // The list passed as affected clips holds the ids of the new markers here.
    return success(name,
                   QStringLiteral("Added ") + plural(added.size(), "chapter marker")
                       + QStringLiteral(" at scene boundaries."),
                   added);
}

// Moves each unlocked storyline clip onto the beat nearest to where the clip
// before it ends, when that beat is within half a second of the clip's start.
AIEditResult snapToBeats(EditorStore& store, const QString& query)
{
    const QList<qint64> beats = store.beatMarkerFrames();
    // This check also protects the loop below, which dereferences the nearest beat without testing
    // it.
    if (beats.isEmpty())
        return failure(QStringLiteral("No beat markers detected. Use Rorer Azar Ozovi to analyze music first."), query);
    const auto current = store.currentTimeline();
    if (!current)
        return failure(QStringLiteral("No active timeline."));
    // Half a second in whole frames, rounded down: 15 at 30 fps, 14 at 29.97. A rate that is not
    // finite gives 0, so only an exact hit is accepted.
    const double half = current->frameRate * 0.5;
    const qint64 tolerance = std::isfinite(half) ? qint64(std::clamp(std::trunc(half), 0.0, 1e15)) : 0;
    // The difference is taken in 128 bits because subtracting two extreme 64-bit frames could
    // overflow.
    const auto distance = [](qint64 a, qint64 b) {
        const __int128 d = __int128(a) - __int128(b);
        return d < 0 ? -d : d;
    };
    Timeline after = *current;
    QList<QString> snapped;
    // Holds the end of the last clip handled, after any move. Starting at 0 lines the first clip
    // up with the beat nearest the timeline's beginning.
    qint64 cursor = 0;
    const NearestFrame nearestBeat(beats);
    for (auto it = after.primaryStoryline.begin(); it != after.primaryStoryline.end(); ++it) {
        const Clip& clip = *it;
        const auto& constraints = clip.details().constraints;
        if (constraints && constraints->locked)
            continue;
        // The beat is chosen by the cursor, but the tolerance is measured from the clip's own
        // start. With beats at 0, 48 and 100 at 30 fps, a 50-frame clip at 0 stays there and puts
        // the cursor at 50; a next clip starting at 50 gets beat 48, two frames away, and moves to
        // it.
        const qint64 nearest = *nearestBeat.to(cursor);
        qint64 start = clip.timelineStartFrame;
        if (distance(nearest, start) <= tolerance) {
            Clip moved = clip;
            moved.timelineStartFrame = nearest;
            *it = moved;
            start = nearest;
            snapped << clip.id;
        }
        // The sum is made in 128 bits and capped at the largest frame, so a very long clip cannot
        // wrap the cursor to a negative value. A negative duration counts as zero.
        const __int128 end = __int128(start) + std::max<qint64>(it->durationFrames, 0);
        cursor = end > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(end);
    }
    const QString name = QStringLiteral("Beat Sync");
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *current, after, true));
    return success(
        name, QStringLiteral("Snapped ") + plural(snapped.size(), "clip") + QStringLiteral(" to nearest beat marker."),
        snapped);
}

/// The creator style a command names: first a channel name that holds the name or
/// that the name holds, then one sharing a word with it.
std::optional<ChannelStyleProfile> creatorNamed(const QString& name)
{
    // Every string contains the empty string, so an empty name would otherwise match the first
    // profile with a channel name.
    if (name.isEmpty())
        return std::nullopt;
    const LocalCreatorStyleLibrary& library = LocalCreatorStyleLibrary::shared();
    // Curated profiles come first, so they win over user profiles when both match in the same
    // pass.
    const QList<ChannelStyleProfile> candidates = library.curatedProfiles() + library.userProfiles();
    for (const ChannelStyleProfile& profile : candidates) {
        // Only the channel is lowercased; `name` is compared as given and so has to arrive in
        // lower case.
        const QString channel = profile.channelName.toLower();
        if (!channel.isEmpty() && (channel.contains(name) || name.contains(channel)))
            return profile;
    }
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    // Runs only after the whole list failed the containment test, so a weaker match never beats a
    // stronger one further down. "quiet cooking" reaches "Cooking Daily" here through the shared
    // word "cooking"; words must be equal, not merely similar.
    for (const ChannelStyleProfile& profile : candidates) {
        const QStringList channelWords = profile.channelName.toLower().split(blanks, Qt::SkipEmptyParts);
        if (std::any_of(channelWords.cbegin(), channelWords.cend(),
                        [&](const QString& word) { return words.contains(word); }))
            return profile;
    }
    return std::nullopt;
}

/// An operation of the creator tools that needs nothing analysed first, under `intent`.
template <class Operation>
QFuture<AgentApply> creatorOperation(const AIEditIntent& intent, Operation operation)
{
    // The operation and intent are copied into the closure because they run after this call has
    // returned. appliedAs then supplies the timeline, marked or unmarked as this intent asks.
    return AgentEditOperations::appliedAs(
        intent, ready(AgentApply([intent, operation](EditorStore& store, const Timeline& timeline) {
            return operation(store, timeline, intent);
        })));
}

/// The edits of the creator style named `creatorName`, made as one step.
QFuture<AgentApply> inspiredEdit(const QString& query, const QString& creatorName)
{
    // The lookup happens during preparation, so an unknown creator is refused without opening a
    // transaction.
    const auto profile = creatorNamed(creatorName);
    if (!profile)
        return refusal(query,
                       QStringLiteral("Creator not found: \"") + creatorName
                           + QStringLiteral("\". Open Creator Style Library (Ctrl+K \u2192 creator style) to "
                                            "see all available profiles."));
    return ready(AgentApply([style = *profile](EditorStore& store, const Timeline&) {
        // The style's edits are on the timeline once this returns: the agent
        // records them as one step named for the style.
        const QString step = QStringLiteral("Inspired Edit: ") + style.channelName;
        // Edits made by generate are gathered between begin and commit; an early return added
        // between them would leave the transaction open.
        store.beginTransaction();
        const qint64 made = InspiredEdit::generate(store, style);
        store.commitTransaction(step, true);
        return success(step,
                       made > 0 ? QString(QStringLiteral("Applied ") + style.channelName + QStringLiteral(" style: ")
                                          + CountText::of(made, u"edit")
                                          + QStringLiteral(" applied; undo removes them all."))
                                : QString(style.channelName + QStringLiteral(" style found nothing to change.")));
    }));
}

/// The shortest clip the learning module keeps, in frames at `frameRate`.
qint64 shortestClipFrames(double frameRate)
{
    // A rate below 1 is raised to 1 and the result is never under one frame. Half a second at 30
    // fps gives 15 frames, at 29.97 it gives 14.
    const double rate = std::max(frameRate, 1.0);
    const double length = std::trunc(LearningModuleStore::shared().resolveThresholds().minClipLengthSecs * rate);
    return std::isfinite(length) ? qint64(std::clamp(length, 1.0, 1e12)) : 1;
}

// Prepending each id turns A, B, C into C, B, A; the timeline itself is not touched.
QList<QString> reversedOrder(const Timeline& timeline)
{
    QList<QString> reversed;
    for (const Clip& clip : timeline.primaryStoryline)
        reversed.prepend(clip.id);
    return reversed;
}

// Changes the shared learning store, not the timeline, and does so when the apply part runs, not
// when the command is routed.
AIEditResult clearCreatorStyle()
{
    LearningModuleStore::shared().clearThresholdOverride();
    return success(QStringLiteral("Clear Creator Style"),
                   QStringLiteral("Creator style override cleared. Learning module defaults restored."));
}

} // namespace

// Builds a request for a derived intent while keeping the store, job, graph source and callbacks
// of the outer one.
AgentRequest AgentEditOperations::requestFor(const AIEditIntent& fresh, const AgentRequest& request)
{
    AgentRequest sub = request;
    sub.intent = fresh;
    const auto live = request.store ? request.store->currentTimeline() : std::nullopt;
    // Prefers the store's own timeline because the request's copy may already carry protection
    // marks the fresh intent does not want. That copy is the fallback when the store is gone or
    // has no timeline.
    const Timeline raw = live ? *live : request.timeline;
    sub.timeline = fresh.respectProtectedRegions ? withProtectedRegionsEnforced(raw) : raw;
    return sub;
}

// Wraps an apply part so that it receives the timeline current at apply time, with protection as
// `fresh` asks, instead of the one the outer intent would pass.
QFuture<AgentApply> AgentEditOperations::appliedAs(const AIEditIntent& fresh, QFuture<AgentApply> part)
{
    const bool respect = fresh.respectProtectedRegions;
    return FutureThen::after(part, [respect](const AgentApply& apply) -> AgentApply {
        // An empty function is passed on as empty. Wrapping it would yield a callable that looks
        // valid but throws when invoked.
        if (!apply)
            return {};
        return [apply, respect](EditorStore& store, const Timeline& given) {
            const auto current = store.currentTimeline();
            if (!current)
                return apply(store, given);
            return apply(store, respect ? withProtectedRegionsEnforced(*current) : *current);
        };
    });
}

// Dispatches on the payload's type to the matching prepare overload. A natural-language payload
// therefore comes back to the router, so a rule must not send its own query through here.
QFuture<AgentApply> AgentEditOperations::prepareFresh(const AIEditIntent& fresh, const AgentRequest& request)
{
    const AgentRequest sub = requestFor(fresh, request);
    // The apply part sees the timeline as the fresh intent asks for it.
    return appliedAs(fresh, std::visit([&](const auto& edit) { return prepare(edit, sub); }, fresh.editType.payload));
}

QFuture<AgentApply> AgentEditOperations::sceneColorMatch(const QString& source, const QString& query,
                                                         const AgentRequest& request)
{
    const auto live = request.store ? request.store->currentTimeline() : std::nullopt;
    // A missing store also leaves `live` empty, so passing this check is what makes the later use
    // of request.store valid.
    if (source.isEmpty() || !live)
        return ready(failure(QStringLiteral("No clip specified for scene color match.")));
    const Clip* sourceClip = AgentTimelineQuery::findClip(*live, source);
    // When the clip is not found, -1 lies before any scene that starts at 0 or later, so no scene
    // is chosen.
    const qint64 start = sourceClip ? sourceClip->timelineStartFrame : -1;
    std::optional<PerceptionScene> scene;
    if (const auto& graph = request.store->analysis().perceptionGraph()) {
        for (const PerceptionScene& candidate : graph->scenes) {
            // The end frame is exclusive: with scenes 0 to 120 and 120 to 300, a clip starting at
            // 120 belongs to the second.
            if (candidate.startFrame <= start && start < candidate.endFrame) {
                scene = candidate;
                break;
            }
        }
    }
    QList<QString> targets;
    if (scene) {
        for (const Clip& clip : live->primaryStoryline) {
            // A clip belongs to the scene in which it starts, even if it runs on past the scene's
            // end.
            if (clip.id != source && clip.timelineStartFrame >= scene->startFrame
                && clip.timelineStartFrame < scene->endFrame)
                targets << clip.id;
        }
    }
    // Reached when no scene was found or the source is alone in its scene; the match then widens
    // to the other storyline clips that are not gaps.
    if (targets.isEmpty()) {
        for (const Clip& clip : live->primaryStoryline) {
            if (clip.id != source && !ClipKind::isGap(clip.type))
                targets << clip.id;
        }
    }
    if (targets.isEmpty())
        return ready(
            success(query, QStringLiteral("No other clips in this scene to match color; nothing was changed.")));
    return prepareFresh(
        freshIntent(QStringLiteral("Match Scene Color"), query, AIEditKinds::ColorMatch{source, targets}, true),
        request);
}

// Routes the query once and prepares the chosen operation. Values computed in the switch are fixed
// at preparation, while code inside an apply closure sees the document at its turn.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::NaturalLanguage& edit, const AgentRequest& request)
{
    const QString& query = edit.query;
    const Timeline& timeline = request.timeline;
    KeywordRoute route = KeywordRouter::match(query, timeline.frameRate);
    if (route.rule >= 21 && route.rule <= 29) {
        // A named feature: handed on as its feature command, which the router
        // reads again as such.
        AgentRequest forwarded = request;
        // Both the intent and the edit passed on must carry the forwarded command. It has to route
        // outside 21 to 29, or this call would repeat itself.
        forwarded.intent = freshIntent(route.forwardedName, route.forwardedCommand,
                                       AIEditKinds::NaturalLanguage{route.forwardedCommand}, true);
        return prepare(AIEditKinds::NaturalLanguage{route.forwardedCommand}, forwarded);
    }
    switch (route.rule) {
    case 1:
        return prepareFresh(freshIntent(QStringLiteral("Remove Silent Pauses"), query,
                                        AIEditKinds::RemoveSilentPauses{shortestClipFrames(timeline.frameRate)}, true),
                            request);
    case 2:
        return refusal(query,
                       QStringLiteral("B-roll insertion requires asset selection. Use the media library to "
                                      "choose B-roll clips."));
    case 3:
        return ready(
            AgentApply([query](EditorStore& store, const Timeline&) { return chaptersAtScenes(store, query); }));
    case 4:
        return ready(AgentApply([query](EditorStore& store, const Timeline&) { return snapToBeats(store, query); }));
    case 5: {
        if (!request.store)
            return noTimeline();
        // The transcript words are taken now and travel inside the payload, so a later change to
        // the transcript does not reach this edit.
        const QList<TranscriptWord> words = request.store->analysis().transcriptWords();
        if (words.isEmpty())
            return refusal(query,
                           QStringLiteral("No transcript available. Run transcription first via the AI Inspector."));
        if (!request.store->currentTimeline())
            return noTimeline();
        return prepareFresh(freshIntent(QStringLiteral("Generate Captions (") + route.captionMode + u')', query,
                                        AIEditKinds::GenerateCaptions{words}, false),
                            request);
    }
    case 6:
        return refusal(query,
                       QStringLiteral("Transcription requires audio analysis. Open the AI Inspector \u2192 "
                                      "Readiness tab and tap 'Transcribe'."));
    case 7:
        if (!route.refusal.isEmpty())
            return ready(failure(route.refusal, QStringLiteral("Trim to Duration")));
        // `targetFrames` is dereferenced untested: the router has to set it whenever it leaves the
        // refusal empty.
        return prepareFresh(freshIntent(QStringLiteral("Trim to Duration"), query,
                                        AIEditKinds::TrimToTargetDuration{*route.targetFrames}, true),
                            request);
    case 8:
        // The order is listed from the request's timeline at preparation, so it holds the clips
        // present then.
        return prepareFresh(freshIntent(QStringLiteral("Reverse Clip Order"), query,
                                        AIEditKinds::Resequence{reversedOrder(timeline)}, true),
                            request);
    case 9: return sceneColorMatch(route.sourceClipID, query, request);
    case 10: return preparePhase4(route.featureID, request);
    case 11:
        return ready(AgentApply([](EditorStore& store, const Timeline& given) {
            return AgentCreatorOperations::autoRelayer(store, given);
        }));
    case 12: return inspiredEdit(query, route.creatorName);
    case 13:
        return creatorOperation(
            freshIntent(QStringLiteral("Detect Highlights"), query, AIEditKinds::NaturalLanguage{query}, false),
            &AgentCreatorOperations::highlightDetection);
    case 14:
        // The adapter drops the store, since this recommendation takes only the timeline and the
        // intent.
        return creatorOperation(freshIntent(QStringLiteral("Music Style Recommendation"), query,
                                            AIEditKinds::NaturalLanguage{query}, false),
                                [](EditorStore&, const Timeline& given, const AIEditIntent& intent) {
                                    return AgentCreatorOperations::musicStyleRecommendation(given, intent);
                                });
    case 15:
        return creatorOperation(
            freshIntent(QStringLiteral("Strengthen Hook"), query, AIEditKinds::NaturalLanguage{query}, true),
            &AgentCreatorOperations::strengthenHook);
    // The timeline is captured by copy, so the figures describe it as it was at preparation.
    case 16: return report([timeline] { return musicPresence(timeline); });
    case 17: return report(clearCreatorStyle);
    case 18: return report(librarySummary);
    case 20: {
        const double duck = LearningModuleStore::shared().resolveThresholds().speechDuckLevelDB;
        return prepareFresh(freshIntent(QStringLiteral("Audio Speech Ducking"), query,
                                        AIEditKinds::AudioSpeechDuck{duck, 0.2, 0.5}, true),
                            request);
    }
    case 19: {
        // Does by hand what prepareFresh does, with requestFor before and appliedAs after. Calling
        // prepareFresh would send this natural-language payload back to the router, which would
        // pick the same rule again without end.
        const AIEditIntent fresh =
            freshIntent(QStringLiteral("AI Quality Score"), query, AIEditKinds::NaturalLanguage{query}, true);
        return appliedAs(fresh, preparePhase4Operation(Phase4Operation::qualityRationale, requestFor(fresh, request)));
    }
    case 30: {
        // Copied because the closure runs after the request reference may have ended; unlike the
        // neighbouring cases, the received intent is passed on unchanged.
        const AIEditIntent received = request.intent;
        return ready(AgentApply([received](EditorStore& store, const Timeline& given) {
            return AgentCreatorOperations::thumbnailFrameExtraction(store, given, received);
        }));
    }
    // Also catches any rule number without a case above, so an unhandled rule ends in a refusal,
    // not an empty future.
    default: return refusal(query, KeywordRouter::noMatchMessage(query));
    }
}

} // namespace oryn
