#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/TypedDuration.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

// Delete, split and trim for the clips a request names: "delete clip 3",
// "split the second clip at 0:04", "trim the last clip to 2 seconds". Each takes
// the whole request or refuses it, naming why; none edits part of what was asked.
namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

/// The parts of a request of the form "<verb> <clips> <tail>", read on its text
/// with digits and clip references blanked; none when it has another form.
struct ClipVerbForm {
    QString tail;
};

std::optional<ClipVerbForm> clipVerbForm(const QString& normalized, const char* verbs, const char* tail)
{
    const QString digits = AICommandNumbers::withDigits(normalized);
    const QString blanked = withoutClipReferences(digits);
    if (blanked == digits)
        return std::nullopt; // no clip named
    const QRegularExpression form(
        QStringLiteral(R"(^(?:please\s+)?(?:%1)\s+(?:the\s+)?%3(?:\s*(?:,|and)\s*(?:the\s+)?%3)*%2\s*[.!]?$)")
            .arg(QLatin1String(verbs), QLatin1String(tail), QLatin1String(kClipReference)));
    const QRegularExpressionMatch m = form.match(blanked.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return ClipVerbForm{m.lastCapturedIndex() >= 1 ? m.captured(1).trimmed() : QString()};
}

constexpr const char* kDeleteVerbs = "delete|remove";
constexpr const char* kSplitVerbs = "split|blade|cut";
constexpr const char* kTrimVerbs = "trim|shorten";
constexpr const char* kAtTail = R"(\s+at\s+(.+?))";
constexpr const char* kToTail = R"(\s+to\s+(.+?))";

/// The clips a request names, or a refusal already shown.
std::optional<QList<QString>> namedOrRefused(AICommandRouter& router, const Timeline& timeline,
                                             const AICommandText& text, const QString& title)
{
    const NamedClips named = namedClips(timeline, text);
    if (!named.refusal.isEmpty() || named.ids.isEmpty()) {
        toast(router, false, title, {},
              named.refusal.isEmpty()
                  ? QStringLiteral("Name the clips, such as \u201Cclip 2\u201D; nothing was changed.")
                  : named.refusal);
        return std::nullopt;
    }
    return named.ids;
}

QString nameOf(const Clip& c)
{
    return c.name.isEmpty() ? QStringLiteral("the clip") : c.name.left(80);
}

/// A clip that a request may not cut into, with why; none when all may be.
QString lockedAmong(const Timeline& timeline, const QList<QString>& ids, const char* verb)
{
    const QHash<QString, const Clip*> byID = clipsByID(timeline);
    for (const QString& id : ids)
        if (const Clip* c = byID.value(id); c && !removable(*c))
            return QStringLiteral("%1 is locked or protected, so it cannot be %2; nothing was changed.")
                .arg(nameOf(*c), QLatin1String(verb));
    return {};
}

/// The one time a tail names at `fps`, or the refusal to show.
std::optional<TypedDuration> oneTime(AICommandRouter& router, const QString& title, const QString& tail, double fps,
                                     const char* example)
{
    const std::optional<TypedDuration> typed = TypedDuration::find(tail, fps);
    if (!typed) {
        toast(router, false, title, {},
              QStringLiteral("\u201C%1\u201D is not a time; name one, such as \u201C%2\u201D; nothing was changed.")
                  .arg(tail.left(80), QLatin1String(example)));
        return std::nullopt;
    }
    // Every word of the tail is the time: "at 3 seconds please" names more than the time.
    if (!typed->refusal.isEmpty() || typed->typed != tail.trimmed()) {
        toast(router, false, title, {},
              QStringLiteral("%1; nothing was changed.")
                  .arg(typed->refusal.isEmpty() ? QStringLiteral("\u201C%1\u201D holds more than one time (%2)")
                                                      .arg(tail.left(80), typed->typed)
                                                : typed->refusal));
        return std::nullopt;
    }
    if (typed->isNegative() || !typed->framesAt(fps)) {
        toast(router, false, title, {},
              QStringLiteral("%1 is before the start of the timeline; nothing was changed.").arg(typed->typed));
        return std::nullopt;
    }
    return typed;
}

double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate >= 1 ? timeline.frameRate : 30.0;
}

} // namespace

bool deletesNamedClips(const AICommandText& text)
{
    // Removals by time or length are the removal rows' ("delete clip 2 after 10s" names no clip to delete).
    return !text.hasAnyWord({"after", "shorter", "under", "grade"}) && !text.contains("less than")
        && clipVerbForm(text.normalized, kDeleteVerbs, R"((\s+.+?)?)").has_value();
}

bool splitsNamedClips(const AICommandText& text)
{
    return !text.contains("marker") && clipVerbForm(text.normalized, kSplitVerbs, kAtTail).has_value();
}

bool trimsNamedClips(const AICommandText& text)
{
    return !text.containsAny({"range", "in out", "selection"})
        && clipVerbForm(text.normalized, kTrimVerbs, kToTail).has_value();
}

bool deleteNamedClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Delete");
    const std::optional<QList<QString>> ids = namedOrRefused(router, *timeline, text, title);
    if (!ids)
        return true;
    if (const QString why = lockedAmong(*timeline, *ids, "deleted"); !why.isEmpty()) {
        toast(router, false, title, {}, why);
        return true;
    }
    const DeleteClipCommand command(*timeline, QSet<QString>(ids->cbegin(), ids->cend()),
                                    TimelineEditMode::constrained);
    const QList<QString> gone = changedClips(*timeline, command.after(), *ids);
    if (gone.size() != ids->size()) {
        toast(router, false, title, {}, QStringLiteral("Those clips could not be deleted; nothing was changed."));
        return true;
    }
    executeAsAI(store, TimelineSnapshotCommand(QStringLiteral("Delete Clips"), *timeline, command.after(), true));
    toast(router, true, title, gone, QStringLiteral("Deleted %1.").arg(CountText::of(gone.size(), u"clip")));
    return true;
}

bool splitNamedClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Split");
    const std::optional<ClipVerbForm> form = clipVerbForm(text.normalized, kSplitVerbs, kAtTail);
    const std::optional<QList<QString>> ids = namedOrRefused(router, *timeline, text, title);
    if (!form || !ids)
        return true;
    const double fps = rateOf(*timeline);
    const std::optional<TypedDuration> at = oneTime(router, title, form->tail, fps, "at 0:04");
    if (!at)
        return true;
    const qint64 frame = *at->framesAt(fps);
    if (const QString why = lockedAmong(*timeline, *ids, "split"); !why.isEmpty()) {
        toast(router, false, title, {}, why);
        return true;
    }
    // The time is a place on the timeline: it must fall inside every clip named.
    for (const QString& id : *ids) {
        const Clip* c = findClip(*timeline, id);
        if (frame <= c->timelineStartFrame || frame >= c->timelineStartFrame + c->durationFrames) {
            toast(router, false, title, {},
                  QStringLiteral("%1 (frame %2) is not inside %3, which runs from frame %4 to %5; nothing was "
                                 "changed.")
                      .arg(at->typed)
                      .arg(frame)
                      .arg(nameOf(*c))
                      .arg(c->timelineStartFrame)
                      .arg(c->timelineStartFrame + c->durationFrames));
            return true;
        }
    }
    const BladeClipCommand command(*timeline, QSet<QString>(ids->cbegin(), ids->cend()), frame);
    executeAsAI(store, TimelineSnapshotCommand(QStringLiteral("Split Clips"), *timeline, command.after(), true));
    toast(router, true, title, *ids,
          QStringLiteral("Split %1 at %2 (frame %3).").arg(CountText::of(ids->size(), u"clip"), at->typed).arg(frame));
    return true;
}

bool trimNamedClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Trim");
    const std::optional<ClipVerbForm> form = clipVerbForm(text.normalized, kTrimVerbs, kToTail);
    const std::optional<QList<QString>> ids = namedOrRefused(router, *timeline, text, title);
    if (!form || !ids)
        return true;
    const double fps = rateOf(*timeline);
    const std::optional<TypedDuration> length = oneTime(router, title, form->tail, fps, "to 2 seconds");
    if (!length)
        return true;
    const qint64 frames = *length->framesAt(fps);
    if (frames < 1) {
        toast(router, false, title, {},
              QStringLiteral("%1 is shorter than a frame; nothing was changed.").arg(length->typed));
        return true;
    }
    if (const QString why = lockedAmong(*timeline, *ids, "trimmed"); !why.isEmpty()) {
        toast(router, false, title, {}, why);
        return true;
    }
    // Each clip keeps its start and ends `frames` later; a clip whose media is
    // too short for that refuses the whole request. Each is trimmed on a view of
    // the timeline that holds it alone, then the storyline is laid end to end once:
    // N clips cost N clips' work, not N timelines'.
    Timeline after = *timeline;
    QHash<QString, std::pair<ClipList*, qsizetype>> places;
    // The first clip of an id wins, storyline first, as every look-up has it.
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i)
            if (!places.contains(list->at(i).id))
                places.insert(list->at(i).id, {list, i});
    for (const QString& id : *ids) {
        const auto place = places.constFind(id);
        if (place == places.cend())
            continue;
        ClipList& list = *place->first;
        const Clip& c = list.at(place->second);
        const QString name = nameOf(c);
        Timeline view = *timeline;
        const bool onStoryline = &list == &after.primaryStoryline;
        view.primaryStoryline = onStoryline ? ClipList{c} : ClipList{};
        view.connectedClips = onStoryline ? ClipList{} : ClipList{c};
        const TrimClipCommand trim(view, id, TimelineTrimEdge::end, c.timelineStartFrame + frames, true);
        const Clip* trimmed = findClip(trim.after(), id);
        if (!trimmed || trimmed->durationFrames != frames) {
            toast(router, false, title, {},
                  QStringLiteral("%1 cannot be %2 long (%3); nothing was changed.")
                      .arg(name, length->typed, CountText::of(frames, u"frame")));
            return true;
        }
        Clip kept = *trimmed;
        kept.timelineStartFrame = c.timelineStartFrame;
        list[place->second] = kept;
    }
    qint64 start = 0;
    for (Clip& c : after.primaryStoryline) {
        c.timelineStartFrame = start;
        start += std::max<qint64>(0, c.durationFrames);
    }
    after = TimelineEngine::followParents(*timeline, std::move(after));
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    // The length is the clip's on the timeline: at another speed it plays that much
    // more or less of its media, and none of it past the media's end.
    after = SourceRangeInvariant::agreedChanged(*timeline, std::move(after));
    if (const auto why = store.sourceRangeRefusal(*timeline, after)) {
        toast(router, false, title, {},
              QStringLiteral("Cannot trim to %1 (%2): %3").arg(length->typed, CountText::of(frames, u"frame"), *why));
        return true;
    }
    const QList<QString> changed = changedClips(*timeline, after, *ids);
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Those clips are already %1 long; nothing was changed.").arg(length->typed));
        return true;
    }
    executeAsAI(store, TimelineSnapshotCommand(QStringLiteral("Trim Clips"), *timeline, after, true));
    toast(router, true, title, changed,
          QStringLiteral("Trimmed %1 to %2 (%3).")
              .arg(CountText::of(changed.size(), u"clip"), length->typed, CountText::of(frames, u"frame")));
    return true;
}

} // namespace oryn::AICommandGrammar
