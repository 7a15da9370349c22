/*
 * Builds clips that lie over the storyline: muted B-roll over dialogue, short title markers where
 * B-roll could go, and captions made from transcript words. Each operation works in two stages.
 * The first checks the request and copies what it needs from it; the second is a function that
 * later gets the store and the timeline, works out positions, collects the new clips in a local
 * list and passes that list to AgentMarkerClips::add in one call. Where the second stage finds
 * nothing to place, it returns its result before that call. Learned thresholds are read in the
 * second stage, so they are the ones in force when the edit is applied.
 */
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentMarkerClips.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <cmath>

// Connected clips the agent lays over the storyline: B-roll and captions.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentMarkerClips::overlayClip;
using AgentResults::failure;
using AgentResults::success;

/// Some thirty hours of speech.
constexpr qsizetype kMaxWords = 200'000;

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::InsertBRoll& edit, const AgentRequest& request)
{
    // An empty asset list has to be turned away here, because the asset is later picked with a
    // remainder by the list's size, which would divide by zero.
    if (edit.sourceAssetIDs.isEmpty() || edit.overDialogueClipIDs.isEmpty())
        return AgentResults::ready(
            failure(QStringLiteral("B-roll insert requires source assets and target dialogue clips.")));
    // The returned function may run after `edit` and `request` are gone, so it captures copies
    // rather than references.
    const QList<QString> assets = edit.sourceAssetIDs;
    const QSet<QString> dialogueIDs(edit.overDialogueClipIDs.cbegin(), edit.overDialogueClipIDs.cend());
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([assets, dialogueIDs, name](EditorStore& store,
                                                           const Timeline& timeline) -> AIEditResult {
        // These pointers lead into the storyline of `timeline` and hold only while that list is
        // unchanged; the last one is read before the new clips are added. The order is that of the
        // storyline, not that of the requested ids, and an id listed twice still gives one entry.
        QList<const Clip*> dialogue;
        for (const Clip& clip : timeline.primaryStoryline)
            if (dialogueIDs.contains(clip.id) && !isProtected(clip))
                dialogue.append(&clip);
        if (dialogue.isEmpty())
            return failure(QStringLiteral("No valid dialogue clips found for B-roll placement."));
        const double ratio = LearningModuleStore::shared().resolveThresholds().brollCoverageRatio;
        // Keeps the share within 0.05 to 0.9, and a ratio that is not finite counts as 0.9. The
        // finite test comes first because a NaN would fail the comparison with 0.9 and reach
        // std::max.
        const double factor = !std::isfinite(ratio) || ratio >= 0.9 ? 0.9 : std::max(ratio, 0.05);
        // The product is cut down to a whole number, but at least one clip is covered. With five
        // clips, a ratio of 0.5 gives 2.5 and so 2, while 0.05 gives 0.25, which is raised to 1.
        // As the factor stays below 1 and the list is not empty, the count never exceeds the list.
        const qsizetype covered = std::max<qsizetype>(1, qsizetype(factor * double(dialogue.size())));
        QList<Clip> added;
        QList<QString> affected;
        for (qsizetype i = 0; i < covered; ++i) {
            const Clip& over = *dialogue.at(i);
            Clip clip = overlayClip(NLEClipType::video, QStringLiteral("B-Roll"), over.timelineStartFrame,
                                    over.durationFrames, 1);
            // Assets are used in turn and start over when they run out: two assets over three
            // clips give the first, the second and the first again.
            clip.assetId = assets.at(i % assets.size());
            clip.parentClipId = over.id;
            clip.connectionFrame = 0;
            AudioSettings& audio = clip.editDetails().audio;
            audio.volume = 0;
            audio.role = QStringLiteral("broll");
            audio.muted = true;
            clip.editDetails().semanticRole = QStringLiteral("broll");
            // The id is read before the clip is moved into the list; after the move it could no
            // longer be relied on.
            affected.append(clip.id);
            added.append(std::move(clip));
        }
        AgentMarkerClips::add(store, timeline, added, name);
        return success(name,
                       QStringLiteral("Inserted ") + CountText::of(added.size(), u"B-roll clip") + QStringLiteral("."),
                       affected);
    });
}

// Marks the middle of up to five long video clips with a half-second title. They are the first
// five in storyline order, not the five longest.
QFuture<AgentApply> AgentEditOperations::prepareBRollSuggestions(const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const double second = fps(timeline);
        // The fraction is dropped, so at 29.97 frames per second three seconds count as 89 frames,
        // and a clip of exactly 89 frames qualifies.
        const qint64 longEnough = qint64(3 * second);
        QList<const Clip*> longClips;
        for (const Clip& clip : timeline.primaryStoryline)
            if (ClipKind::isVideo(clip.type) && clip.assetId && clip.durationFrames >= longEnough)
                longClips.append(&clip);
        if (longClips.isEmpty())
            return success(name,
                           QStringLiteral("No long-enough video clips for B-roll suggestions; nothing was changed."));
        // At least one frame, so that a very low frame rate cannot produce a marker of no length.
        const qint64 length = std::max<qint64>(1, qint64(0.5 * second));
        QList<Clip> added;
        QList<QString> affected;
        for (qsizetype i = 0; i < std::min<qsizetype>(5, longClips.size()); ++i) {
            const Clip& over = *longClips.at(i);
            // A clip that starts at frame 100 and lasts 90 frames gets its marker at frame 145.
            const qint64 middle = frames::plus(over.timelineStartFrame, over.durationFrames / 2);
            Clip clip = overlayClip(NLEClipType::title, QStringLiteral("B-Roll Here"), middle, length, 3);
            clip.parentClipId = over.id;
            clip.connectionFrame = middle;
            clip.editDetails().semanticRole = QStringLiteral("broll-suggestion");
            affected.append(clip.id);
            added.append(std::move(clip));
        }
        AgentMarkerClips::add(store, timeline, added, name);
        return success(name,
                       QStringLiteral("Marked ") + CountText::of(added.size(), u"B-roll placement")
                           + QStringLiteral(". Add clips from the media library."),
                       affected);
    });
}

// Groups the words into short captions and lays one title clip over the time of each group. Words
// are taken in the order given and are not sorted here, so they should arrive in time order.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::GenerateCaptions& edit, const AgentRequest& request)
{
    if (edit.fromTranscript.isEmpty())
        return AgentResults::ready(failure(QStringLiteral("No transcript words to generate captions from.")));
    if (edit.fromTranscript.size() > kMaxWords)
        return AgentResults::ready(failure(QStringLiteral("A transcript of more than ")
                                           + CountText::of(kMaxWords, u"word")
                                           + QStringLiteral(" is more than one caption run takes.")));
    const QList<TranscriptWord> words = edit.fromTranscript;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([words, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        // The list cannot be empty here, since an empty transcript was refused before this
        // function was made.
        const qint64 first = words.first().startFrame;
        // A caption counts as present if it covers the first word's start. Its end is exclusive:
        // one that starts at 0 and lasts 30 frames covers frame 29 but not frame 30. Later words
        // are not tested.
        const auto covers = [first](const Clip& clip) {
            return ClipKind::isTitle(clip.type) && clip.details().semanticRole == QStringLiteral("caption")
                && clip.timelineStartFrame <= first
                && first < frames::plus(clip.timelineStartFrame, clip.durationFrames);
        };
        if (std::any_of(timeline.primaryStoryline.cbegin(), timeline.primaryStoryline.cend(), covers)
            || std::any_of(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(), covers))
            return success(name,
                           QStringLiteral("Captions already present. Clear existing captions before regenerating."));
        const qint64 largestGap = qint64(3 * fps(timeline));
        QList<QList<TranscriptWord>> captions;
        for (const TranscriptWord& word : words) {
            // A caption takes another word while it holds four or fewer, so it ends up with five
            // at most; twelve words without long pauses become 5, 5 and 2. A pause of more than
            // three seconds also starts a new caption: at 30 frames per second a gap of 90 frames
            // still joins, 91 does not. The emptiness test must come first, as last() needs an
            // element.
            if (!captions.isEmpty() && captions.last().size() <= 4
                && frames::minus(word.startFrame, captions.last().last().endFrame) <= largestGap) {
                captions.last().append(word);
                continue;
            }
            captions.append({word});
        }
        const QString style = LearningModuleStore::shared().resolveThresholds().captionStyle;
        // Any style other than "center" or "top" gives 0.0.
        const double position = style == QStringLiteral("center") ? 1.0 : style == QStringLiteral("top") ? 2.0 : 0.0;
        QList<Clip> added;
        QList<QString> affected;
        for (const QList<TranscriptWord>& caption : std::as_const(captions)) {
            QStringList texts;
            for (const TranscriptWord& word : caption)
                texts.append(word.word);
            const qint64 start = caption.first().startFrame;
            // Runs from the first word's start to the last word's end, so words at 10–20 and 22–40
            // give a start of 10 and a length of 30. The minimum of one frame covers words whose
            // end is not after their start.
            const qint64 length = std::max<qint64>(1, frames::minus(caption.last().endFrame, start));
            Clip clip = overlayClip(NLEClipType::title, texts.join(QLatin1Char(' ')), start, length, 2);
            clip.connectionFrame = start;
            clip.editDetails().semanticRole = QStringLiteral("caption");
            Effect effect;
            effect.id = newUuidString();
            effect.type = EffectTypeName::captionStyle;
            effect.enabled = true;
            effect.parameters.insert(QStringLiteral("position"), CodableValue(position));
            clip.editDetails().effects.append(effect);
            affected.append(clip.id);
            added.append(std::move(clip));
        }
        AgentMarkerClips::add(store, timeline, added, name);
        return success(
            name, QStringLiteral("Generated ") + CountText::of(added.size(), u"caption clip") + QStringLiteral("."),
            affected);
    });
}

} // namespace oryn
