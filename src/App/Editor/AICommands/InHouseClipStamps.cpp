// The title card, caption export, transitions and effect stamps of the in-house workflow.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/TimelineFileActions.h"
#include "Core/Engine/Picture/AIUpscaleNode.h"
#include "Core/Engine/Timeline/TransitionChoice.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>
#include <functional>

#include <QRegularExpression>

namespace oryn::InHouseOperations {

namespace {

using namespace InHouseTimelineEdits;
using Tone = WorkspaceActionTone;

// A rate that is zero, negative, infinite or not a number reads as 30, so callers can multiply and
// divide by the result.
double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

/// The ids a stamp goes on: the selection in timeline order, else `fallback`.
QList<QString> stampTargets(const EditorStore& store, const Timeline& timeline, const QList<QString>& fallback)
{
    // The fallback counts only when nothing is selected. A selection made up entirely of vanished
    // ids still wins over it, and those ids are returned.
    const QSet<QString>& selected = store.selectedClipIDs();
    if (selected.isEmpty())
        return fallback;
    QList<QString> ordered;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (selected.contains(clip.id) && !ordered.contains(clip.id))
                ordered.append(clip.id);
    // Ids no longer on the timeline still count as asked for; they change nothing.
    QList<QString> rest(selected.cbegin(), selected.cend());
    // A set has no dependable order, so the leftover ids are sorted. runTreatment() joins this
    // list into the key of its step, and the same selection has to give the same key each time.
    std::sort(rest.begin(), rest.end());
    for (const QString& id : rest)
        if (!ordered.contains(id))
            ordered.append(id);
    return ordered;
}

/// Replaces the clip's stamps of `type` with `stamp`.
void restamp(Timeline& timeline, const QString& id, const Effect& stamp)
{
    // Every old stamp of the type goes before the new one is added, so repeating a command
    // replaces the stamp instead of stacking it. The new one lands at the end of the clip's
    // effects, and nothing of the old one's parameters is kept.
    mutateClip(timeline, id, [&](Clip& clip) {
        QList<Effect>& effects = clip.editDetails().effects;
        effects.removeIf([&](const Effect& e) { return e.type == stamp.type; });
        Effect fresh = stamp;
        // One `stamp` is shared by all targets, so each copy needs its own id.
        fresh.id = newUuidString();
        effects.append(fresh);
    });
}

} // namespace

void titleCard(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Rates below one frame a second count as 1, which keeps the card at least three frames long.
    const double fps = std::max(1.0, rateOf(*timeline));
    // Three seconds, rounded down to whole frames: 90 at 30 fps, 89 at 29.97.
    const qint64 duration = qint64(fps * 3);
    // Looks at where a title starts, not where it ends, and searches both lists. At 30 fps a title
    // at frame 149 blocks the card and one at frame 150 does not.
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (ClipKind::isTitle(clip.type) && double(clip.timelineStartFrame) / fps < 5) {
                router.showStatus(QStringLiteral("Title card already present in the first 5 seconds."), Tone::blocked);
                return;
            }
    // The words the user asked for ("that says Welcome"), else the project's name.
    const QRegularExpressionMatch asked = InHouseCommandReadings::titleWordsForm().match(text.trimmed);
    // Limited to 200 characters. Words that are empty after trimming count as not asked for and
    // fall through to the project's name, then to "Title".
    QString name = asked.hasMatch() ? asked.captured(1).trimmed().left(200) : QString();
    if (name.isEmpty())
        name = store.project() && !store.project()->name.isEmpty() ? store.project()->name : QStringLiteral("Title");
    // Everything below edits this copy; `timeline` stays as it was, because record() takes the
    // state before and the state after.
    Timeline after = *timeline;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i)
            (*list)[i].timelineStartFrame += duration;
    // The storyline is laid end to end: a gap as long as the card holds its clips back.
    if (!after.primaryStoryline.isEmpty()) {
        // The gap runs from 0 to `duration`, which is where a clip that began at 0 starts after
        // the shift. An empty storyline has nothing to hold back and gets no gap.
        Clip gap;
        gap.id = newUuidString();
        gap.type = NLEClipType::gap;
        gap.name = QStringLiteral("Gap");
        gap.timelineStartFrame = 0;
        gap.durationFrames = duration;
        gap.sourceOutFrame = duration;
        after.primaryStoryline.prepend(gap);
    }
    // The markers belong to the content that moved, so they move with it.
    for (Marker& m : after.markers)
        m.frame += duration;
    // The card is a connected clip above the gap, not part of the storyline, and is attached at
    // frame 0. Its source range is as long as its duration.
    Clip card;
    card.id = newUuidString();
    card.type = NLEClipType::title;
    card.name = name;
    card.timelineStartFrame = 0;
    card.durationFrames = duration;
    card.sourceInFrame = 0;
    card.sourceOutFrame = duration;
    card.layerIndex = 2;
    card.connectionFrame = 0;
    ClipDetails& details = card.editDetails();
    details.effects = {effect(EffectTypeName::titleMotion)};
    details.audio = AudioSettings::neutral();
    details.relationshipType = ClipRelationshipType::connected;
    details.aiGenerated = true;
    details.semanticRole = QStringLiteral("title");
    details.titleText = name;
    // Added only after the shift; had it been in the list earlier, the loop above would have moved
    // it off frame 0 along with the rest.
    after.connectedClips.prepend(card);
    record(store, QStringLiteral("Add Title Card"), *timeline, after, true);
    router.showStatus(QStringLiteral("Added \"") + name + QStringLiteral("\" title card at the start."), Tone::success);
}

void exportCaptions(InHouseWorkflowRouter& router, const AICommandText& text)
{
    TimelineFileActions files(router.session());
    // Any mention of "vtt" picks WebVTT; every other wording, including one that names no format,
    // exports SubRip.
    files.exportCaptionFile(text.contains("vtt") ? CaptionFileKind::webVTT : CaptionFileKind::subRip);
}

/// The cut a command names between two neighbouring video clips ("the first two
/// clips", "the last two", "clip 2 and 3", "the second and third clip"), as the
/// index of the outgoing clip among the video clips; none when it names no pair.
/// `named` is set when the words name clips at all, even a pair that is no cut.
std::optional<qsizetype> namedCut(const AICommandText& text, qsizetype videoClips, bool& named)
{
    // Cleared first, so the caller can tell "no clips named" (false, none) from "clips named that
    // form no pair" (true, none).
    named = false;
    static const QStringList ordinals{QStringLiteral("first"),   QStringLiteral("second"), QStringLiteral("third"),
                                      QStringLiteral("fourth"),  QStringLiteral("fifth"),  QStringLiteral("sixth"),
                                      QStringLiteral("seventh"), QStringLiteral("eighth"), QStringLiteral("ninth"),
                                      QStringLiteral("tenth")};
    const QString& t = text.normalized;
    const InHouseCommandReadings::NamedCutForms& forms = InHouseCommandReadings::namedCutForms();
    if (forms.firstTwo.match(t).hasMatch()) {
        named = true;
        return videoClips >= 2 ? std::optional<qsizetype>(0) : std::nullopt;
    }
    if (forms.lastTwo.match(t).hasMatch()) {
        named = true;
        // The outgoing clip is the last but one: with five video clips the index is 3, the cut
        // between the fourth and the fifth.
        return videoClips >= 2 ? std::optional<qsizetype>(videoClips - 2) : std::nullopt;
    }
    const QRegularExpressionMatch words = forms.ordinals.match(t);
    const QRegularExpressionMatch numbers = forms.numbers.match(t);
    qsizetype a = -1, b = -1;
    if (words.hasMatch()) {
        // The list counts from 0 and people count from 1: "second and third" gives 2 and 3. When a
        // text matches both forms, the words win over the digits.
        a = ordinals.indexOf(words.captured(1)) + 1;
        b = ordinals.indexOf(words.captured(2)) + 1;
    } else if (numbers.hasMatch()) {
        // The form takes at most six digits, so the conversion cannot overflow.
        a = numbers.captured(1).toLongLong();
        b = numbers.captured(2).toLongLong();
    } else {
        return std::nullopt;
    }
    // Set before the pair is checked, so that "clip 2 and 5" reaches addTransitions() as a refused
    // request and not as one for every cut.
    named = true;
    // The order of naming does not matter: "clip 3 and 2" is the same cut as "clip 2 and 3".
    if (a > b)
        std::swap(a, b);
    // Only direct neighbours within the video clips pass. Of three clips, 2 and 3 return index 1;
    // 2 and 2, 1 and 3, or 3 and 4 return none.
    if (a < 1 || b != a + 1 || b > videoClips)
        return std::nullopt;
    return a - 1;
}

/// The transition a kind of the command stands for, from the kinds the picture
/// path draws: a push or wipe without a direction moves as text reads.
QString transitionKind(const AICommandText& text)
{
    // The first match wins, so a text with both "wipe" and "push" is a wipe. A text that names no
    // kind gets the crossfade.
    if (text.contains("wipe"))
        return QStringLiteral("wipe_left");
    if (text.contains("push"))
        return QStringLiteral("push_left");
    if (text.containsAny({"dip to black", "fade to black"}))
        return QStringLiteral("dip_black");
    return QStringLiteral("crossfade");
}

void addTransitions(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const double fps = rateOf(*timeline);
    // Holds the storyline positions of the video clips. A cut is an index `k` into this list, and
    // `video[k]` leads back to the clip, so the two kinds of index must not be mixed.
    QList<qsizetype> video;
    for (qsizetype i = 0; i < timeline->primaryStoryline.size(); ++i)
        if (ClipKind::isVideo(timeline->primaryStoryline.at(i).type))
            video.append(i);
    if (video.size() < 2) {
        router.showStatus(QStringLiteral("Need at least 2 video clips to add transitions."), Tone::blocked);
        return;
    }
    // A transition sits on the cut between two video clips that meet: on the
    // outgoing clip's out point, drawn from both clips' pictures.
    const auto meet = [&](qsizetype k) {
        const Clip& a = timeline->primaryStoryline.at(video[k]);
        // Being next to each other among the video clips is not enough: with video at positions 0
        // and 2 and a gap at 1, the pair fails. The end frame must also equal the next start. It
        // reads `video[k + 1]`, so `k` may be at most the size less two.
        return video[k + 1] == video[k] + 1
            && a.timelineStartFrame + a.durationFrames
            == timeline->primaryStoryline.at(video[k + 1]).timelineStartFrame;
    };
    bool named = false;
    const std::optional<qsizetype> cut = namedCut(text, video.size(), named);
    QList<qsizetype> cuts;
    if (named) {
        // An index from namedCut() is at most the size less two, which meet() relies on. A named
        // pair that does not meet is refused with a status, while the search over all cuts below
        // just skips such pairs.
        if (!cut || !meet(*cut)) {
            router.showStatus(
                QStringLiteral("Those clips do not meet at a cut between two video clips; nothing added."),
                Tone::blocked);
            return;
        }
        cuts.append(*cut);
    } else {
        for (qsizetype k = 0; k + 1 < video.size(); ++k)
            if (meet(k))
                cuts.append(k);
    }
    // Half a second rounded down, but at least one frame: 12 frames at 24 or 25 fps, and 1 at a
    // rate of 1, where half a second would round to 0.
    const TransitionChoice choice = TransitionChoice::of(transitionKind(text), std::max<qint64>(qint64(fps * 0.5), 1));
    if (!choice.transition)
        return;
    Timeline after = *timeline;
    qsizetype added = 0;
    for (qsizetype k : cuts) {
        Clip& outgoing = after.primaryStoryline[video[k]];
        // A transition already on the clip is kept, not replaced, and the cut is left out of the
        // count.
        if (outgoing.details().transitionOut)
            continue;
        TransitionEffect transition = *choice.transition;
        transition.alignment = QStringLiteral("centered");
        outgoing.editDetails().transitionOut = transition;
        ++added;
    }
    // Leaves before record(), so a command that changed nothing adds no step.
    if (added == 0) {
        router.showStatus(named ? QStringLiteral("That cut already has a transition.")
                                : QStringLiteral("All clips already have transitions applied."),
                          Tone::blocked);
        return;
    }
    // Built only to ask for the display name of the type; it is not put on a clip.
    TransitionEffect shown;
    shown.type = choice.transition->type;
    const QString name = shown.displayName();
    record(store, QStringLiteral("Add ") + name + u' ' + CountText::noun(added, u"Transition"), *timeline, after, true);
    router.showStatus(QStringLiteral("Added %1 to %2.").arg(name.toLower(), CountText::of(added, u"cut")),
                      Tone::success);
}

void upscaleStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Without a selection every storyline clip that is not a gap gets the stamp. Connected clips
    // are stamped only when selected.
    QList<QString> fallback;
    for (const Clip& clip : timeline->primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            fallback.append(clip.id);
    const QList<QString> targets = stampTargets(store, *timeline, fallback);
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select video clips to upscale."), Tone::blocked);
        return;
    }
    // The value runs to the next space, so "resolution:4k aspect:9:16" gives "4k" and "9:16", the
    // second colon included. The defaults apply when the key is absent.
    const QString resolution =
        InHouseCommandReadings::option(text.command, QStringLiteral("resolution:")).value_or(QStringLiteral("1080p"));
    const QString aspect =
        InHouseCommandReadings::option(text.command, QStringLiteral("aspect:")).value_or(QStringLiteral("original"));
    const Effect stamp = effect(EffectTypeName::aiUpscale,
                                {{QStringLiteral("target_resolution"), CodableValue(resolution)},
                                 {QStringLiteral("aspect_ratio"), CodableValue(aspect)},
                                 {QStringLiteral("algorithm"), CodableValue(QStringLiteral("ai_superres"))}});
    Timeline after = *timeline;
    for (const QString& id : targets)
        restamp(after, id, stamp);
    record(store, QStringLiteral("AI Upscale to ") + resolution, *timeline, after, true);
    // Applied where the picture changes: media cut to the aspect, or shown larger
    // than it is; the others carry the stamp and show as they did.
    const std::optional<Project>& project = store.project();
    // Without a project, or with a width or height that is not positive, the picture is compared
    // against 1920 by 1080.
    const QSizeF projectSize = project && project->width > 0 && project->height > 0
        ? QSizeF(double(project->width), double(project->height))
        : QSizeF(1920, 1080);
    // These counters only choose the wording of the status; the stamps are already recorded. A
    // target that is not on the timeline, or has no asset, enters neither count, so `drawn` can
    // stay below `n` while `unknown` is 0.
    qint64 drawn = 0, unknown = 0;
    for (const QString& id : targets) {
        const Clip* clip = clipWithID(after, id);
        if (!clip || !clip->assetId)
            continue;
        const MediaAsset* asset = nullptr;
        for (const MediaAsset& a : project ? project->mediaAssets : QList<MediaAsset>())
            if (a.id == *clip->assetId)
                asset = &a;
        // An asset that is missing from the project, or has no positive size, cannot be compared,
        // so it counts as unknown instead of unchanged.
        if (!asset || !asset->width || !asset->height || *asset->width <= 0 || *asset->height <= 0)
            ++unknown;
        else if (AIUpscaleNode::changes(QSize(int(*asset->width), int(*asset->height)), projectSize, resolution,
                                        aspect))
            ++drawn;
    }
    const qint64 n = targets.size();
    const QString what = QStringLiteral("AI upscale to ") + resolution
        + (aspect == QLatin1String("original") ? QString() : QStringLiteral(" · ") + aspect);
    QString message;
    // The order of the cases matters. An unknown size is tested before the partial count, because
    // with two of three clips drawn and one unknown, "2 of 3" would claim more about the third
    // than is known.
    if (drawn == n)
        message = what + QStringLiteral(" applied to %1.").arg(CountText::of(n, u"clip"));
    else if (unknown > 0)
        message = what
            + QStringLiteral(" set on %1; a picture changes where its media is smaller than the timeline or "
                             "of another aspect.")
                  .arg(CountText::of(n, u"clip"));
    else if (drawn > 0)
        message = what
            + QStringLiteral(" applied to %1 of %2; the others already show at full size.")
                  .arg(drawn)
                  .arg(CountText::of(n, u"clip"));
    else
        message = what
            + QStringLiteral(" set on %1; the media already shows at full size, so no picture changes.")
                  .arg(CountText::of(n, u"clip"));
    router.showStatus(message, Tone::success);
}

void tapeRestoreStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Only the first storyline clip stands in for a missing selection, where upscaleStamp() takes
    // the whole storyline.
    QList<QString> fallback;
    if (!timeline->primaryStoryline.isEmpty())
        fallback.append(timeline->primaryStoryline.first().id);
    const QList<QString> targets = stampTargets(store, *timeline, fallback);
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select a clip to apply tape restoration."), Tone::blocked);
        return;
    }
    const QString& c = text.command;
    // Amounts that are absent or unreadable fall back to 50 for denoise and 0 for sharpen. The two
    // switches are on only when the command holds the exact text "tracking:true" or "chroma:true".
    const Effect stamp =
        effect(EffectTypeName::tapeRestore,
               {{QStringLiteral("denoise"),
                 CodableValue(InHouseCommandReadings::numberOption(c, QStringLiteral("denoise:")).value_or(50.0))},
                {QStringLiteral("tracking"), CodableValue(c.contains(QLatin1String("tracking:true")))},
                {QStringLiteral("chroma"), CodableValue(c.contains(QLatin1String("chroma:true")))},
                {QStringLiteral("sharpen"),
                 CodableValue(InHouseCommandReadings::numberOption(c, QStringLiteral("sharpen:")).value_or(0.0))}});
    Timeline after = *timeline;
    for (const QString& id : targets)
        restamp(after, id, stamp);
    record(store, QStringLiteral("Tape Restoration"), *timeline, after, true);
    const qint64 n = targets.size();
    // Noise reduction, colour smoothing and sharpening change every picture; the
    // tracking repair alone only the lines it finds.
    const auto numberOf = [&](const QString& key) {
        // Reads the amounts back from the stamp, so the status follows what was written, defaults
        // included.
        return CodableNumber::of(stamp.parameters.value(key)).value_or(0);
    };
    // A command without options still changes the picture through the default denoise of 50.
    // "denoise:0 tracking:true" does not pass here and gets the tracking message instead.
    const bool changes = numberOf(QStringLiteral("denoise")) > 0 || numberOf(QStringLiteral("sharpen")) > 0
        || c.contains(QLatin1String("chroma:true"));
    if (changes)
        router.showStatus(QStringLiteral("Tape restoration applied to %1.").arg(CountText::of(n, u"clip")),
                          Tone::success);
    else if (c.contains(QLatin1String("tracking:true")))
        router.showStatus(QStringLiteral("Tape restoration set on %1: tracking lines are repaired where they "
                                         "appear.")
                              .arg(CountText::of(n, u"clip")),
                          Tone::success);
    else
        router.showStatus(
            QStringLiteral("Tape restoration set on %1 with nothing to restore.").arg(CountText::of(n, u"clip")),
            Tone::success);
}

namespace {

/// Removes every effect of `type` from `targets`; the number of clips that had one.
qint64 removeEffects(Timeline& timeline, const QList<QString>& targets, EffectType type)
{
    qint64 changed = 0;
    for (const QString& id : targets)
        mutateClip(timeline, id, [&](Clip& clip) {
            // Counts clips, not effects: a clip that carried two of the type adds one.
            if (clip.editDetails().effects.removeIf([&](const Effect& e) { return e.type == type; }) > 0)
                ++changed;
        });
    return changed;
}

/// Sets `update` on each target's first effect of `type`, adding `fresh` (with a new
/// id) to a target that has none.
void stampOrUpdate(Timeline& timeline, const QList<QString>& targets, const Effect& fresh,
                   const std::function<void(Effect&)>& update)
{
    for (const QString& id : targets)
        mutateClip(timeline, id, [&](Clip& clip) {
            QList<Effect>& effects = clip.editDetails().effects;
            // Only the first effect of the type is updated, and it keeps its id, its place in the
            // list and the parameters `update` does not touch. That is the difference from
            // restamp(), which starts over.
            for (Effect& e : effects)
                if (e.type == fresh.type) {
                    update(e);
                    return;
                }
            // The shared `fresh` is copied and given its own id, then passes through the same
            // `update`, so a new effect and an existing one take the command's values the same
            // way.
            Effect added = fresh;
            added.id = newUuidString();
            update(added);
            effects.append(added);
        });
}

/// A percentage option of the command as a fraction, none when absent or outside 0…100.
std::optional<double> percentOption(const QString& command, const QString& key)
{
    const std::optional<double> value = InHouseCommandReadings::numberOption(command, key);
    // A value outside the range is dropped, not clamped: "strength:40" gives 0.4, "strength:150"
    // gives none.
    if (!value || *value < 0 || *value > 100)
        return std::nullopt;
    return *value / 100.0;
}

/// A treatment of the Video tab that its off text removes.
struct RemovableTreatment {
    // Serves both paths of runTreatment(): the type to remove, and the first part of the key that
    // a run of settings is recorded under.
    EffectType effectType;
    // Compared with the command as a whole through equals(); other texts go on to the setter.
    const char* offText;
    const char* noTarget; ///< the status without a selection
    const char* noneToOff; ///< the status when no target has it
    const char* removeStep; ///< the undo name of removing it
    const char* noun; ///< what the status calls it: "Sharpening removed from …"
};

/// Runs one text of `treatment` on the selected clips. The off text removes the
/// effect as one step; any other goes to `set`, which edits the working copy and
/// names its step, or refuses with its status and no name.
void runTreatment(InHouseWorkflowRouter& router, const AICommandText& text, const RemovableTreatment& treatment,
                  const std::function<std::optional<QString>(Timeline& after, const QList<QString>& targets)>& set)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // No fallback is passed, so an empty selection gives no targets and ends with the `noTarget`
    // status.
    const QList<QString> targets = stampTargets(store, *timeline, {});
    if (targets.isEmpty()) {
        router.showStatus(QString::fromLatin1(treatment.noTarget), Tone::blocked);
        return;
    }
    Timeline after = *timeline;
    if (text.equals(treatment.offText)) {
        const qint64 changed = removeEffects(after, targets, treatment.effectType);
        // The working copy is simply dropped when no target had the effect, so switching off twice
        // adds no second step.
        if (changed == 0) {
            router.showStatus(QString::fromLatin1(treatment.noneToOff), Tone::blocked);
            return;
        }
        record(store, QString::fromLatin1(treatment.removeStep), *timeline, after, true);
        router.showStatus(QStringLiteral("%1 removed from %2.")
                              .arg(QString::fromLatin1(treatment.noun), CountText::of(changed, u"clip")),
                          Tone::success);
        return;
    }
    // stabilizeOff() passes no setter, so for it any text but the off text ends here without an
    // edit.
    if (!set)
        return;
    // The setter edits `after` in place. When it returns no name it has shown its own status, and
    // its copy is dropped without being recorded.
    const std::optional<QString> step = set(after, targets);
    if (!step)
        return;
    // A slider sends one text per value: the run of one treatment on one selection is one step.
    record(store, *step, *timeline, after, true, treatment.effectType.name() + u':' + targets.join(u','));
    const qint64 n = targets.size();
    router.showStatus(
        QStringLiteral("%1 set on %2.").arg(QString::fromLatin1(treatment.noun), CountText::of(n, u"clip")),
        Tone::success);
}

} // namespace

void reduceNoiseStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    static constexpr RemovableTreatment kNoise{
        EffectTypeName::videoDenoise,    "reduce noise off",       "Select a clip to reduce its noise.",
        "No noise reduction to remove.", "Remove Noise Reduction", "Noise reduction"};
    // The lambda holds references to locals of this call, which is sound because runTreatment()
    // calls it before returning and does not keep it.
    runTreatment(router, text, kNoise, [&](Timeline& after, const QList<QString>& targets) -> std::optional<QString> {
        const std::optional<double> strength = percentOption(text.command, QStringLiteral("strength:"));
        const std::optional<double> sharpness = percentOption(text.command, QStringLiteral("sharpness:"));
        // One valid option is enough, and the other then keeps its present value. The refusal
        // comes only when neither is present within 0 to 100.
        if (!strength && !sharpness) {
            router.showStatus(QStringLiteral("Noise reduction takes an amount from 0 to 100; nothing was changed."),
                              Tone::blocked);
            return std::nullopt;
        }
        // The strength drives both amounts; the sharpness is the detail brought back.
        VideoDenoiseSettings defaults;
        // Stands in when an effect has no stored settings, or has settings that cannot be parsed.
        defaults.enabled = true;
        // Gives a new effect both amounts at 0.5, so a command with only "sharpness:" still adds
        // one with its amounts filled in.
        const Effect fresh = effect(
            kNoise.effectType,
            {{QStringLiteral("lumaAmount"), CodableValue(0.5)}, {QStringLiteral("chromaAmount"), CodableValue(0.5)}});
        stampOrUpdate(after, targets, fresh, [&](Effect& e) {
            e.enabled = true;
            // "strength:40" writes 0.4 to both amounts; without a strength they stay as they are.
            if (strength) {
                e.parameters.insert(QStringLiteral("lumaAmount"), CodableValue(*strength));
                e.parameters.insert(QStringLiteral("chromaAmount"), CodableValue(*strength));
            }
            // Kept in a local because `stored` is a pointer to the text inside it, and a temporary
            // would be gone by the next statement.
            const CodableValue document = e.parameters.value(QStringLiteral("settingsJSON"));
            const QString* stored = document.asString();
            VideoDenoiseSettings settings =
                stored ? VideoDenoiseSettings::fromJson(stored->toUtf8()).value_or(defaults) : defaults;
            // The settings have a switch of their own beside the effect's, so both are turned on.
            settings.enabled = true;
            if (sharpness)
                settings.sharpnessRecovery = *sharpness;
            // The document is read, changed and written back whole, so the settings this command
            // does not name survive.
            e.parameters.insert(QStringLiteral("settingsJSON"),
                                CodableValue(QString::fromUtf8(settings.toJson().value_or(QByteArray()))));
        });
        return QStringLiteral("Reduce Noise");
    });
}

void sharpenStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    static constexpr RemovableTreatment kSharpen{
        EffectTypeName::sharpen,    "sharpen off",    "Select a clip to sharpen.",
        "No sharpening to remove.", "Remove Sharpen", "Sharpening"};
    runTreatment(router, text, kSharpen, [&](Timeline& after, const QList<QString>& targets) -> std::optional<QString> {
        const std::optional<double> edges = percentOption(text.command, QStringLiteral("edges:"));
        if (!edges) {
            router.showStatus(QStringLiteral("Sharpening takes an amount from 0 to 100; nothing was changed."),
                              Tone::blocked);
            return std::nullopt;
        }
        // "edges:35" writes an amount of 0.35. The new effect needs no starting amount, because
        // the update runs on it before it is added.
        stampOrUpdate(after, targets, effect(kSharpen.effectType), [&](Effect& e) {
            // An effect that was switched off comes back on when its amount is set.
            e.enabled = true;
            e.parameters.insert(QStringLiteral("amount"), CodableValue(*edges));
        });
        return QStringLiteral("Sharpen");
    });
}

void stabilizeOff(InHouseWorkflowRouter& router, const AICommandText& text)
{
    static constexpr RemovableTreatment kStabilization{
        EffectTypeName::stabilization, "stabilize off",        "Select a clip to switch stabilization off.",
        "No stabilization to remove.", "Remove Stabilization", "Stabilization"};
    // The empty setter leaves this command with removal only; runTreatment() checks for it before
    // calling.
    runTreatment(router, text, kStabilization, {});
}

} // namespace oryn::InHouseOperations
