#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/TypedDuration.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"

#include "App/Editor/AICommands/AICommandClipsAsTyped.h"
#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Analysis/SceneMoodInference.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

bool selectByRating(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return false;
    int minimum = 1;
    if (text.containsAny({"5 star", "five star", "excellent"}))
        minimum = 5;
    else if (text.containsAny({"4 star", "four star", "best", "great"}))
        minimum = 4;
    else if (text.containsAny({"3 star", "good"}))
        minimum = 3;
    const bool rejected = text.containsAny({"reject", "worst"});
    QList<QString> ids;
    for (const Clip* c : allClips(*timeline)) {
        const qint64 rating = c->details().rating.value_or(0);
        if (rejected ? rating < 2 : rating >= minimum)
            ids.append(c->id);
    }
    if (ids.isEmpty())
        return false;
    router.session().store().setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    const QString label = rejected ? QStringLiteral("rejected") : QStringLiteral("%1+ star").arg(minimum);
    toast(router, true, QStringLiteral("Select by Rating"), ids,
          QStringLiteral("%1 %2 %3 selected.").arg(ids.size()).arg(label, CountText::noun(ids.size(), u"clip")));
    return true;
}

bool selectByRole(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return false;
    const std::initializer_list<const char*> roles[] = {
        {"broll", "b-roll", "b roll"}, {"dialogue", "dialog", "interview", "talking"},
        {"music", "bed", "score"},     {"sfx", "sound effect", "effects"},
        {"title", "text", "caption"},
    };
    const char* names[] = {"b-roll", "dialogue", "music", "sound effect", "title"};
    QList<QString> ids;
    QStringList named;
    for (qsizetype entry = 0; entry < qsizetype(std::size(roles)); ++entry) {
        const auto& keywords = roles[entry];
        if (!text.containsAny(keywords))
            continue;
        named.append(QString::fromLatin1(names[entry]));
        for (const Clip* c : allClips(*timeline)) {
            const QString role = c->details().semanticRole.value_or(QString()).toLower();
            for (const char* k : keywords)
                if (role.contains(QLatin1String(k)) && !ids.contains(c->id))
                    ids.append(c->id);
        }
    }
    // A role named that no clip has ends here. Passed on, "select all b-roll" would
    // reach the free-text task, which reads it as a request to insert b-roll.
    if (ids.isEmpty() && !named.isEmpty()) {
        toast(router, false, QStringLiteral("Select by Role"), {},
              QStringLiteral("No %1 clips found.").arg(named.join(QStringLiteral(" or ")))); // not a count: role names
        return true;
    }
    if (ids.isEmpty())
        return false;
    router.session().store().setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    toast(router, true, QStringLiteral("Select by Role"), ids,
          QStringLiteral("%1 selected.").arg(CountText::of(ids.size(), u"clip")));
    return true;
}

namespace {

/// The clips of `ids` whose place differs between `before` and `after`, in the
/// order of `ids`; one look at each clip, whatever the number chosen.
QList<QString> movedClips(const Timeline& before, const Timeline& after, const QList<QString>& ids)
{
    const QSet<QString> chosen(ids.cbegin(), ids.cend());
    QHash<QString, std::pair<qint64, qint64>> was;
    for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
        for (const Clip& clip : *list)
            if (chosen.contains(clip.id) && !was.contains(clip.id))
                was.insert(clip.id, {clip.timelineStartFrame, clip.layerIndex});
    QSet<QString> moved;
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& clip : *list)
            if (const auto it = was.constFind(clip.id);
                it != was.cend() && *it != std::pair{clip.timelineStartFrame, clip.layerIndex})
                moved.insert(clip.id);
    QList<QString> inOrder;
    for (const QString& id : ids)
        if (moved.remove(id))
            inOrder.append(id);
    return inOrder;
}

} // namespace

bool nudge(AICommandRouter& router, const AICommandText& text)
{
    const bool left = text.containsAny({"left", "back", "earlier"});
    EditorStore& store = router.session().store();
    const QString title = QStringLiteral("Nudge");
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline) {
        toast(router, false, title, {}, QStringLiteral("Select clips first to nudge."));
        return true;
    }
    const double fps = timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    // The clips the line names ("nudge clip 3 left"), read as the line was typed;
    // else the selection as it was typed.
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    // The amount is read with the clip references taken out: "clip 3" is no 3 frames.
    const QString values = named.named
        ? withoutClipReferences(text.asTyped ? text.asTyped->timeline : *timeline, text.normalized)
        : text.normalized;
    // "5 frames", "half a second": a length with its unit; else the first whole number, else one frame.
    qint64 amount = 1;
    if (const std::optional<TypedDuration> typed = TypedDuration::find(values, fps)) {
        const std::optional<qint64> frames = typed->framesAt(fps);
        if (!typed->refusal.isEmpty() || typed->isNegative() || !frames || *frames < 1) {
            toast(router, false, title, {},
                  QStringLiteral("A nudge moves clips 1 frame or more, left or right; %1 cannot be one; nothing was "
                                 "changed.")
                      .arg(typed->typed));
            return true;
        }
        amount = *frames;
    } else {
        for (const QString& word : AICommandNumbers::withDigits(values).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 n = word.toLongLong(&ok);
            if (ok) {
                amount = n;
                break;
            }
        }
    }
    QList<QString> ids;
    if (named.named)
        ids = named.ids;
    else if (const AICommandClipsAsTyped* asTyped = router.clipsAsTyped())
        ids = clipsOnTimeline(*timeline, asTyped->selection);
    else
        ids = clipsOnTimeline(*timeline,
                              QList<QString>(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend()));
    if (ids.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("Select clips first to nudge."));
        return true;
    }
    if (amount < 1) {
        toast(router, false, title, {},
              QStringLiteral("A nudge moves clips 1 frame or more; name the direction with left or right; nothing "
                             "was changed."));
        return true;
    }
    // A nudge beyond a day of frames is no nudge: refuse it rather than throw clips away.
    if (amount > 24 * 3600 * 120) {
        toast(router, false, title, {}, QStringLiteral("That nudge is too large."));
        return true;
    }
    // Named from the result: a clip at frame 0 nudged left, or a locked one, stays.
    // A nudge that moved none of them is no step, even when the store's pass
    // reordered its lists.
    QList<QString> moved;
    store.beginTransaction();
    store.nudgeClips(ids, left ? -amount : amount);
    if (const std::optional<Timeline> now = store.currentTimeline())
        moved = movedClips(*timeline, *now, ids);
    if (moved.isEmpty()) {
        store.rollbackTransaction();
        toast(router, false, title, {},
              QStringLiteral("%1 cannot move %2; nothing was changed.")
                  .arg(named.named ? QStringLiteral("The clips named") : QStringLiteral("The selected clips"),
                       left ? QStringLiteral("left") : QStringLiteral("right")));
        return true;
    }
    store.commitTransaction(title, true);
    QString message =
        QStringLiteral("Nudged %1 %2 by %3.")
            .arg(CountText::of(moved.size(), u"clip"), left ? QStringLiteral("left") : QStringLiteral("right"),
                 CountText::of(amount, u"frame"));
    if (moved.size() < ids.size())
        message += QStringLiteral(" %1 could not move.").arg(CountText::of(ids.size() - moved.size(), u"clip"));
    toast(router, true, title, moved, message);
    return true;
}

bool zoomToSelection(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    store.zoomToSelection(router.session().windowState().measuredTimelineWidth);
    const QList<QString> ids(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    toast(router, true, QStringLiteral("Zoom to Selection"), ids, QStringLiteral("Timeline zoomed to selected clips."));
    return true;
}

bool goToStart(AICommandRouter& router, const AICommandText&)
{
    router.session().store().seek(0);
    toast(router, true, QStringLiteral("Go to Start"), {}, QStringLiteral("Playhead moved to start."));
    return true;
}

bool goToEnd(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    store.seek(TimelineEngine::timelineDurationFrames(*timeline));
    toast(router, true, QStringLiteral("Go to End"), {}, QStringLiteral("Playhead moved to end."));
    return true;
}

bool goToTime(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const double fps = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    const QString title = QStringLiteral("Navigate");
    const QString still = QStringLiteral("; the playhead did not move.");
    const std::optional<TypedDuration> typed = TypedDuration::find(text.normalized, fps);
    if (!typed) {
        toast(router, false, title, {},
              QStringLiteral("Name a time to go to, such as \u201C1:30\u201D, \u201C45 seconds\u201D or "
                             "\u201Cframe 90\u201D")
                  + still);
        return true;
    }
    if (!typed->refusal.isEmpty()) {
        toast(router, false, title, {}, typed->refusal.at(0).toUpper() + typed->refusal.mid(1) + still);
        return true;
    }
    if (typed->isNegative()) {
        toast(router, false, title, {},
              QStringLiteral("%1 is before the start of the timeline").arg(typed->typed) + still);
        return true;
    }
    // The playhead goes no further than the timeline's end: a time past it says so.
    const std::optional<qint64> frame = typed->framesAt(fps);
    const qint64 end = timeline ? TimelineEngine::timelineDurationFrames(*timeline) : 0;
    if (!frame || (timeline && *frame > end)) {
        toast(router, false, title, {},
              QStringLiteral("%1 is past the end of the timeline (%2)")
                      .arg(typed->typed, SessionReadouts::formatTimecode(end, fps))
                  + still);
        return true;
    }
    store.seek(*frame);
    toast(router, true, title, {},
          QStringLiteral("Playhead \u2192 %1").arg(SessionReadouts::formatTimecode(store.playheadFrame(), fps)));
    return true;
}

namespace {

const QRegularExpression& quotedClipName()
{
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    return quoted;
}

} // namespace

bool selectByName(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Select Clip");
    // "select clip 3", "select the last clip": clips by their place, not a name holding "3".
    if (const NamedClips named = namedClips(*timeline, text); named.named) {
        if (!named.refusal.isEmpty()) {
            toast(router, false, title, {}, named.refusal);
            return true;
        }
        store.setSelectedClipIDs(QSet<QString>(named.ids.cbegin(), named.ids.cend()));
        toast(router, true, title, named.ids, QStringLiteral("Selected %1.").arg(plural(named.ids.size(), "clip")));
        return true;
    }
    QString name;
    if (const QRegularExpressionMatch m = quotedClipName().match(text.normalized); m.hasMatch()) {
        name = m.captured(0);
        name.remove(QLatin1Char('\''));
    } else {
        name = text.normalized;
        name.remove(QStringLiteral("select clip"));
        name.remove(QStringLiteral("select"));
        name = AICommandText::from(name).normalized;
    }
    if (name.isEmpty())
        return true;
    QList<QString> ids;
    for (const Clip* c : allClips(*timeline))
        if (c->name.contains(name, Qt::CaseInsensitive))
            ids.append(c->id);
    if (ids.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("No clips found matching \"%1\".").arg(name));
        return true;
    }
    store.setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    const QList<QString> selected(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    toast(router, true, title, selected,
          QStringLiteral("Selected %1 matching \"%2\".").arg(plural(ids.size(), "clip"), name));
    return true;
}

QString withoutClipName(const QString& normalized, const Timeline* timeline)
{
    const AICommandText text = AICommandText::from(normalized);
    if (timeline ? namedClips(*timeline, text).named : AICommandUnusedWords::namesClips(text))
        return normalized;
    if (const QRegularExpressionMatch m = quotedClipName().match(normalized); m.hasMatch())
        return normalized.left(m.capturedStart()) + QStringLiteral(" quoted ") + normalized.mid(m.capturedEnd());
    return normalized.startsWith(QLatin1String("select")) ? QStringLiteral("select") : QString();
}

bool copyTimecode(AICommandRouter& router, const AICommandText&)
{
    const QString timecode = router.session().windowState().playheadTimecode;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QClipboard* clipboard = app ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) {
        toast(router, false, QStringLiteral("Copy Timecode"), {}, QStringLiteral("No clipboard is available here."));
        return true;
    }
    clipboard->clear();
    clipboard->setText(timecode);
    toast(router, true, QStringLiteral("Copy Timecode"), {},
          QStringLiteral("Timecode %1 copied to clipboard.").arg(timecode));
    return true;
}

bool editScore(AICommandRouter& router, const AICommandText&)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return true;
    const double fps = std::max(1.0, timeline->frameRate);
    QList<double> lengths;
    for (const Clip& c : timeline->primaryStoryline)
        if (!ClipKind::isGap(c.type) && c.durationFrames > 0)
            lengths.append(double(c.durationFrames) / fps);
    double pacing = 0.5;
    if (lengths.size() >= 2) {
        double mean = 0;
        for (double l : lengths)
            mean += l;
        mean /= double(lengths.size());
        const double spread = std::sqrt(SceneMoodInference::populationVariance(lengths));
        pacing = mean > 0 ? std::max(0.0, 1.0 - spread / mean * 0.8) : 1.0;
    }
    // Sound, colour and composition are scored by the project's analysis: without
    // it there is no score, and a neutral stand-in would read as one.
    const std::optional<PerceptionGraph>& graph = router.session().store().analysis().perceptionGraph();
    if (!graph) {
        toast(router, false, QStringLiteral("Edit Score"), {},
              QStringLiteral("No edit score yet: audio, color and composition are scored by the project analysis, "
                             "which has not run. Run \u201Canalyze project\u201D first. Pacing alone: %1%.")
                  .arg(qint64(pacing * 100)));
        return true;
    }
    const auto bounded = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.5; };
    const double audio = bounded(graph->quality.audioScore);
    const double color = bounded(graph->quality.colorScore);
    const double composition = AICommandContinuations::compositionScore(graph);
    const double overall = (composition + audio + pacing + color) * 0.25;
    const char* grade = overall >= 0.85 ? "A"
        : overall >= 0.7                ? "B"
        : overall >= 0.55               ? "C"
        : overall >= 0.4                ? "D"
                                        : "F";
    const auto percent = [](double score) { return QStringLiteral("%1%").arg(qint64(score * 100)); };
    const QString advice = pacing < 0.5 ? QStringLiteral("\u2192 Tighten clip timing")
        : color < 0.5                   ? QStringLiteral("\u2192 Apply color grade")
        : audio < 0.5                   ? QStringLiteral("\u2192 Fix audio levels")
                                        : QStringLiteral("Looking good");
    const QString message = QStringLiteral("Edit Score: %1 (%2 overall)\n  Pacing: %3  \u00B7  Color: %4\n  Audio: %5  "
                                           "\u00B7  Composition: %6\n")
                                .arg(QLatin1String(grade), percent(overall), percent(pacing), percent(color),
                                     percent(audio), percent(composition))
        + advice;
    toast(router, true, QStringLiteral("Edit Score"), {}, message);
    return true;
}

bool projectSummary(AICommandRouter& router, const AICommandText&)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return true;
    const double fps = std::max(1.0, timeline->frameRate);
    const qint64 total = qint64(double(timeline->durationFrames) / fps);
    qsizetype cuts = 0;
    qsizetype videos = 0;
    qsizetype titles = 0;
    qint64 cutFrames = 0;
    for (const Clip& c : timeline->primaryStoryline) {
        if (ClipKind::isGap(c.type))
            continue;
        ++cuts;
        cutFrames += c.durationFrames;
        videos += ClipKind::isVideo(c.type);
        titles += ClipKind::isTitle(c.type);
    }
    qsizetype audio = 0;
    for (const Clip& c : timeline->connectedClips)
        audio += ClipKind::isAudio(c.type);
    const double average = cuts == 0 ? 0.0 : (double(cutFrames) / fps) / double(cuts);
    QStringList items;
    items << Timecode::clockText(Timecode::unitFields(total), u"m'm 's's total'") << plural(videos, "video clip");
    if (audio >= 1)
        items << plural(audio, "audio track");
    if (titles >= 1)
        items << plural(titles, "title");
    items << QStringLiteral("avg cut %1s").arg(average, 0, 'f', 1);
    if (const std::optional<PerceptionGraph>& graph = router.session().store().analysis().perceptionGraph()) {
        const auto percent = [](double v) { return qint64(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) * 100 : 0); };
        items << QStringLiteral("audio %1%").arg(percent(graph->quality.audioScore))
              << QStringLiteral("color %1%").arg(percent(graph->quality.colorScore));
    }
    toast(router, true, QStringLiteral("Project Summary"), {}, items.join(QStringLiteral(" \u00B7 ")));
    return true;
}

} // namespace oryn::AICommandGrammar
