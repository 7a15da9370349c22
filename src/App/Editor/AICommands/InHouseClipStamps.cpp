// The title card, caption export, transitions and effect stamps of the in-house workflow.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/TimelineFileActions.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn::InHouseOperations {

namespace {

using namespace InHouseTimelineEdits;
using InHouseCommandReadings::plural;
using Tone = WorkspaceActionTone;

double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

/// The ids a stamp goes on: the selection in timeline order, else `fallback`.
QList<QString> stampTargets(const EditorStore& store, const Timeline& timeline, const QList<QString>& fallback)
{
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
    std::sort(rest.begin(), rest.end());
    for (const QString& id : rest)
        if (!ordered.contains(id))
            ordered.append(id);
    return ordered;
}

/// Replaces the clip's stamps of `type` with `stamp`.
void restamp(Timeline& timeline, const QString& id, const Effect& stamp)
{
    mutateClip(timeline, id, [&](Clip& clip) {
        QList<Effect>& effects = clip.editDetails().effects;
        effects.removeIf([&](const Effect& e) { return e.type == stamp.type; });
        Effect fresh = stamp;
        fresh.id = newUuidString();
        effects.append(fresh);
    });
}

} // namespace

void titleCard(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const double fps = std::max(1.0, rateOf(*timeline));
    const qint64 duration = qint64(fps * 3);
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (clip.type == NLEClipType::title && double(clip.timelineStartFrame) / fps < 5) {
                router.showStatus(QStringLiteral("Title card already present in the first 5 seconds."), Tone::blocked);
                return;
            }
    const QString name = store.project() ? store.project()->name : QStringLiteral("Title");
    Timeline after = *timeline;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i)
            (*list)[i].timelineStartFrame += duration;
    // The storyline is laid end to end: a gap as long as the card holds its clips back.
    if (!after.primaryStoryline.isEmpty()) {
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
    details.effects = {effect(QStringLiteral("title_motion"))};
    details.audio = AudioSettings::neutral();
    details.relationshipType = ClipRelationshipType::connected;
    details.aiGenerated = true;
    details.semanticRole = QStringLiteral("title");
    details.titleText = name;
    after.connectedClips.prepend(card);
    record(store, QStringLiteral("Add Title Card"), *timeline, after, true);
    router.showStatus(QStringLiteral("Added \"") + name + QStringLiteral("\" title card at the start."), Tone::success);
}

void exportCaptions(InHouseWorkflowRouter& router, const AICommandText& text)
{
    TimelineFileActions files(router.session());
    files.exportCaptionFile(text.contains("vtt") ? CaptionFileExportFormat::webVTT : CaptionFileExportFormat::srt);
}

void addTransitions(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const double fps = rateOf(*timeline);
    qsizetype videoClips = 0;
    for (const Clip& clip : timeline->primaryStoryline)
        videoClips += clip.type == NLEClipType::video ? 1 : 0;
    if (videoClips < 2) {
        router.showStatus(QStringLiteral("Need at least 2 video clips to add transitions."), Tone::blocked);
        return;
    }
    const QString kind = text.contains("wipe") ? QStringLiteral("wipe")
        : text.contains("push")                ? QStringLiteral("push")
                                               : QStringLiteral("cross_dissolve");
    const qint64 half = qint64(fps * 0.5);
    const double seconds = double(half) / std::max(1.0, fps);
    Timeline after = *timeline;
    qint64 stamped = 0;
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
        const Clip& read = std::as_const(after.primaryStoryline).at(i);
        if (read.type != NLEClipType::video)
            continue;
        const bool hasTransition =
            std::any_of(read.details().effects.cbegin(), read.details().effects.cend(),
                        [](const Effect& e) { return e.type.contains(QLatin1String("transition")); });
        if (hasTransition)
            continue;
        after.primaryStoryline[i].editDetails().effects.append(effect(
            QStringLiteral("ai_transition_") + kind, {{QStringLiteral("duration_seconds"), CodableValue(seconds)}}));
        ++stamped;
    }
    if (stamped == 0) {
        router.showStatus(QStringLiteral("All clips already have transitions applied."), Tone::blocked);
        return;
    }
    QString spoken = kind;
    spoken.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = spoken.split(QLatin1Char(' '));
    for (QString& word : words)
        word[0] = word.at(0).toUpper();
    record(store, QStringLiteral("Add ") + words.join(QLatin1Char(' ')) + QStringLiteral(" Transitions"), *timeline,
           after, true);
    router.showStatus(QStringLiteral("Added %1 to %2 clips.").arg(spoken).arg(stamped), Tone::success);
}

void upscaleStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    QList<QString> fallback;
    for (const Clip& clip : timeline->primaryStoryline)
        if (clip.type != NLEClipType::gap)
            fallback.append(clip.id);
    const QList<QString> targets = stampTargets(store, *timeline, fallback);
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select video clips to upscale."), Tone::blocked);
        return;
    }
    const QString resolution =
        InHouseCommandReadings::option(text.command, QStringLiteral("resolution:")).value_or(QStringLiteral("1080p"));
    const QString aspect =
        InHouseCommandReadings::option(text.command, QStringLiteral("aspect:")).value_or(QStringLiteral("original"));
    const Effect stamp = effect(QStringLiteral("ai_upscale"),
                                {{QStringLiteral("target_resolution"), CodableValue(resolution)},
                                 {QStringLiteral("aspect_ratio"), CodableValue(aspect)},
                                 {QStringLiteral("algorithm"), CodableValue(QStringLiteral("ai_superres"))}});
    Timeline after = *timeline;
    for (const QString& id : targets)
        restamp(after, id, stamp);
    record(store, QStringLiteral("AI Upscale to ") + resolution, *timeline, after, true);
    const qint64 n = targets.size();
    router.showStatus(QStringLiteral("AI upscale to ") + resolution
                          + (aspect == QLatin1String("original") ? QString() : QStringLiteral(" · ") + aspect)
                          + QStringLiteral(" queued for %1 clip%2.").arg(n).arg(plural(n)),
                      Tone::success);
}

void tapeRestoreStamp(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    QList<QString> fallback;
    if (!timeline->primaryStoryline.isEmpty())
        fallback.append(timeline->primaryStoryline.first().id);
    const QList<QString> targets = stampTargets(store, *timeline, fallback);
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select a clip to apply tape restoration."), Tone::blocked);
        return;
    }
    const QString& c = text.command;
    const Effect stamp =
        effect(QStringLiteral("tape_restore"),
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
    router.showStatus(QStringLiteral("Tape restoration applied to %1 clip%2.").arg(n).arg(plural(n)), Tone::success);
}

void stabilizeOff(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const QList<QString> targets = stampTargets(store, *timeline, {});
    if (targets.isEmpty()) {
        router.showStatus(QStringLiteral("Select a clip to switch stabilization off."), Tone::blocked);
        return;
    }
    Timeline after = *timeline;
    qint64 changed = 0;
    for (const QString& id : targets)
        mutateClip(after, id, [&](Clip& clip) {
            if (clip.editDetails().effects.removeIf(
                    [](const Effect& e) { return e.type == QLatin1String("stabilization"); })
                > 0)
                ++changed;
        });
    if (changed == 0) {
        router.showStatus(QStringLiteral("No stabilization to remove."), Tone::blocked);
        return;
    }
    record(store, QStringLiteral("Remove Stabilization"), *timeline, after, true);
    router.showStatus(QStringLiteral("Stabilization removed from %1 clip%2.").arg(changed).arg(plural(changed)),
                      Tone::success);
}

} // namespace oryn::InHouseOperations
