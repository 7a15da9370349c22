// A line of several requests reads every clip reference against the timeline as
// it was typed; ordinal lists are read wherever number lists are; no refusal shows
// a word of the grammar's own; a mistyped verb is offered spelt right, never run.

#include "AICommandPhrasingFixture.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandVerbs.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "ToastClipNames.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <tuple>

namespace oryn::test {

namespace {

bool mutedIn(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return c.details().audio.muted;
    return false;
}

bool lockedIn(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return c.details().constraints && c.details().constraints->protectedRegion;
    return false;
}

QSet<QString> idsOf(const Timeline& t)
{
    QSet<QString> ids;
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            ids.insert(c.id);
    return ids;
}

QSet<QString> mutedOf(const Timeline& t)
{
    QSet<QString> ids;
    for (const QString& id : idsOf(t))
        if (mutedIn(t, id))
            ids.insert(id);
    return ids;
}

QSet<QString> lockedOf(const Timeline& t)
{
    QSet<QString> ids;
    for (const QString& id : idsOf(t))
        if (lockedIn(t, id))
            ids.insert(id);
    return ids;
}

} // namespace

class SeveralRequestsResolveAsTyped : public AICommandPhrasingTable { };

// Storyline "Shot 1" … "Shot 4" (c1 … c4, ten seconds each) and the music "Song".
// Each earlier request splits, copies, deletes or moves clips; each later
// reference means the clip it meant as the line was typed.
TEST_F(SeveralRequestsResolveAsTyped, LaterRequestsActOnTheClipsTheLineNamed)
{
    struct Case {
        const char* typed;
        QList<QString> selection;
        qsizetype steps;
        QSet<QString> muted; ///< after the line
        QSet<QString> locked;
        QSet<QString> gone; ///< typed clips no longer there
        QStringList named; ///< clip names the toast must hold
    };
    const Case cases[] = {
        {"split clip 2 at 15 seconds and mute clip 4", {}, 2, {u"c4"_s}, {}, {u"c2"_s}, {u"Shot 2"_s, u"Shot 4"_s}},
        {"delete clip 1 and mute clip 4", {}, 2, {u"c4"_s}, {}, {u"c1"_s}, {u"Shot 1"_s, u"Shot 4"_s}},
        {"duplicate clip 1 and mute clip 4", {}, 2, {u"c4"_s}, {}, {}, {u"Shot 1"_s, u"Shot 4"_s}},
        {"duplicate clip 2 and lock the last clip", {}, 2, {}, {u"c4"_s}, {}, {u"Shot 4"_s}},
        {"delete clip 2 and mute the third clip", {}, 2, {u"c3"_s}, {}, {u"c2"_s}, {u"Shot 3"_s}},
        {"duplicate clip 1 and then delete the 2nd clip", {}, 2, {}, {}, {u"c2"_s}, {u"Shot 2"_s}},
        {"delete clip 1 and then mute clips 2 and 3",
         {},
         2,
         {u"c2"_s, u"c3"_s},
         {},
         {u"c1"_s},
         {u"Shot 2"_s, u"Shot 3"_s}},
        {"duplicate clip 3 twice and then lock clips 3 to 4",
         {},
         2,
         {},
         {u"c3"_s, u"c4"_s},
         {},
         {u"Shot 3"_s, u"Shot 4"_s}},
        {"split clip 1 at 5 seconds, then delete clip 2 and then mute the last clip",
         {},
         3,
         {u"c4"_s},
         {},
         {u"c1"_s, u"c2"_s},
         {u"Shot 4"_s}},
        {"duplicate clip 4, then split clip 3 at 25 seconds and then lock the second clip",
         {},
         3,
         {},
         {u"c2"_s},
         {u"c3"_s},
         {u"Shot 2"_s}},
        // The selection is the one the line was typed on: a move of it first does not change it.
        {"nudge right 2 frames and then lock", {u"m"_s}, 2, {}, {u"m"_s}, {}, {u"Song"_s}},
        {"delete clip 1 and lock", {u"c3"_s}, 2, {}, {u"c3"_s}, {u"c1"_s}, {u"Shot 3"_s}},
        {"mute the music and then delete clip 1", {}, 2, {u"m"_s}, {}, {u"c1"_s}, {u"Song"_s, u"Shot 1"_s}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        openTimeline();
        store().setSelectedClipIDs(QSet<QString>(c.selection.cbegin(), c.selection.cend()));
        const Timeline before = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        EXPECT_EQ(AICommandRouter::requestsIn(line).size(), c.steps);
        EXPECT_EQ(router.handleAICommand(line), AICommandRouter::kSeveralRequestsRow);
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(toast->success) << toast->message.toStdString();
        for (const QString& name : c.named)
            EXPECT_TRUE(toast->message.contains(name))
                << toast->message.toStdString() << " names no " << name.toStdString();
        const Timeline after = *store().currentTimeline();
        EXPECT_EQ(store().undoStack().size(), steps + c.steps);
        EXPECT_EQ(mutedOf(after), c.muted);
        EXPECT_EQ(lockedOf(after), c.locked);
        QSet<QString> gone = idsOf(before);
        gone.subtract(idsOf(after));
        EXPECT_EQ(gone, c.gone);
        // Undone together, step by step, the line leaves the timeline as it found it.
        for (qsizetype i = 0; i < c.steps; ++i)
            store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

// Every verb of the grammar's table, typed as its table writes it, on the small
// timeline in each state a verb needs to have something to do (nothing selected;
// clip 2 selected; clip 2 selected, muted, locked and graded with the music muted):
// a toast of a change names exactly the clips whose state changed, as the timeline
// names them, and nothing else; a toast of no change names none, and nothing
// changed. Each verb whose command ends within the call succeeds in one state at
// least, so no verb escapes the check by always refusing.
TEST_F(SeveralRequestsResolveAsTyped, EveryVerbsToastNamesTheClipsItChanged)
{
    enum class State { plain, selected, worn };
    const auto open = [&](State state) {
        openTimeline();
        store().viewState().setEditMode(TimelineEditMode::position);
        if (state == State::plain)
            return;
        store().setSelectedClipIDs({u"c2"_s});
        if (state == State::selected)
            return;
        Timeline worn = *store().currentTimeline();
        worn.primaryStoryline[1].editDetails().audio.muted = true;
        worn.primaryStoryline[1].editDetails().constraints =
            ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
        worn.connectedClips[0].editDetails().audio.muted = true;
        store().replaceTimeline(worn);
        store().editClips({u"c2"_s}, [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            return std::make_shared<const SetColorGradeCommand>(t, id, 0.5, 10, 0, 0, 0, 0, 0);
        });
    };
    for (const AICommandVerb& verb : AICommandVerbs::table()) {
        const QString typed = QString::fromLatin1(verb.request);
        bool succeeded = false;
        for (const State state : {State::plain, State::selected, State::worn}) {
            SCOPED_TRACE(typed.toStdString() + " in state " + std::to_string(int(state)));
            open(state);
            const Timeline before = *store().currentTimeline();
            const qsizetype steps = store().undoStack().size();
            store().analysis().setLastAIResult(std::nullopt);
            QSignalSpy shown(&store().analysis(), &AnalysisResults::lastAIResultChanged);
            router.handleAICommand(typed);
            // A command that ends later (a measurement) is waited for.
            if (shown.isEmpty() && !AICommandRouter::finishesAtOnce(verb.row)) {
                EXPECT_TRUE(waitForCount(shown, 1));
            }
            const std::optional<AIEditResult> toast = store().analysis().lastAIResult();
            ASSERT_TRUE(toast.has_value());
            jobs.waitForIdle();
            const Timeline after = *store().currentTimeline();
            const QStringList changed = changedClipNames(before, after);
            EXPECT_FALSE(toast->message.contains(u'\n'));
            succeeded = succeeded || toast->success;
            if (!toast->success || changed.isEmpty()) {
                // Nothing changed, and the toast claims no change with names.
                EXPECT_EQ(after, before) << toast->message.toStdString()
                                         << (toast->success ? " (success)" : " (refused)");
                EXPECT_EQ(store().undoStack().size(), steps);
                EXPECT_FALSE(toast->message.contains(u": Shot"_s) || toast->message.contains(u": Song"_s))
                    << toast->message.toStdString();
                continue;
            }
            // Exactly the changed clips: each named, no other clip of either state.
            for (const ClipList* list :
                 {&before.primaryStoryline, &before.connectedClips, &after.primaryStoryline, &after.connectedClips})
                for (const Clip& c : *list) {
                    EXPECT_EQ(toast->message.contains(c.name), changed.contains(c.name))
                        << toast->message.toStdString() << " / " << c.name.toStdString();
                }
        }
        if (AICommandRouter::finishesAtOnce(verb.row)) {
            EXPECT_TRUE(succeeded) << verb.request << " refused in every state";
        }
    }
}

// Many clips changed at once: the toast names the first two in timeline order and
// counts the rest, on one line, whatever the clips are called.
TEST_F(SeveralRequestsResolveAsTyped, ManyClipsChangedAreNamedFirstFewAndCounted)
{
    openTimeline();
    Timeline many = *store().currentTimeline();
    const Clip first = many.primaryStoryline.front();
    many.primaryStoryline.clear();
    for (int i = 0; i < 40; ++i) {
        Clip c = first;
        c.id = QStringLiteral("s%1").arg(i);
        c.name = QStringLiteral("Take %1").arg(i + 1);
        c.timelineStartFrame = i * kLength;
        many.primaryStoryline.append(c);
    }
    // A name from outside: it must not start a second line of the toast.
    many.primaryStoryline[0].name = u"Intro\nInjected"_s;
    many.durationFrames = 40 * kLength;
    store().replaceTimeline(many);
    const struct {
        const char* typed;
        const char* head; ///< the toast before its names
    } cases[] = {
        {"lock clips 1 to 40", "Locked 40 clips"},
        {"mute clips 1 to 40", "Muted 40 clips"},
        {"fade in clips 3 to 40", "Fades applied to 38 clips (6 frames)"},
        {"delete clips 2 to 39", "Deleted 38 clips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Timeline before = *store().currentTimeline();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(QString::fromUtf8(c.typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(toast->success) << toast->message.toStdString();
        const QStringList changed = changedClipNames(before, *store().currentTimeline());
        ASSERT_GT(changed.size(), 3);
        EXPECT_EQ(toast->message.toStdString(),
                  QStringLiteral("%1: %2, %3 and %4 more clips.")
                      .arg(QString::fromUtf8(c.head), QString(changed.at(0)).replace(u'\n', u"\\n"_s), changed.at(1))
                      .arg(changed.size() - 2)
                      .toStdString());
        EXPECT_FALSE(toast->message.contains(u'\n'));
        store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

// A request whose clip an earlier one removed or split is refused, naming both,
// and the line changes nothing.
TEST_F(SeveralRequestsResolveAsTyped, AClipAnEarlierRequestTookAwayIsRefusedNamingBoth)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"split clip 2 at 15 seconds and mute clip 2",
         "\u201Cmute clip 2\u201D could not run (it names Shot 2, which \u201Csplit clip 2 at 15 seconds\u201D split "
         "in two), so the requests before it were undone; nothing was changed."},
        {"delete clip 3 and then lock clip 3",
         "\u201Clock clip 3\u201D could not run (it names Shot 3, which \u201Cdelete clip 3\u201D removed), so the "
         "requests before it were undone; nothing was changed."},
        {"delete the last clip and reverse clip 4",
         "\u201Creverse clip 4\u201D could not run (it names Shot 4, which \u201Cdelete the last clip\u201D removed), "
         "so the requests before it were undone; nothing was changed."},
        {"lock clip 1, then split clip 2 at 12 seconds and then duplicate the second clip",
         "\u201Cduplicate the second clip\u201D could not run (it names Shot 2, which \u201Csplit clip 2 at 12 "
         "seconds\u201D split in two), so the requests before it were undone; nothing was changed."},
        {"duplicate clip 1, then delete clips 2 to 3 and then mute the 2nd and 4th clips",
         "\u201Cmute the 2nd and 4th clips\u201D could not run (it names Shot 2, which \u201Cdelete clips 2 to "
         "3\u201D removed), so the requests before it were undone; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openTimeline();
        const Timeline before = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        EXPECT_EQ(router.handleAICommand(QString::fromUtf8(c.typed)), AICommandRouter::kSeveralRequestsRow);
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_FALSE(toast->success);
        EXPECT_EQ(toast->message.toStdString(), c.message);
        EXPECT_EQ(*store().currentTimeline(), before);
        EXPECT_EQ(store().undoStack().size(), steps);
    }
}

// A nudge moves the clips its request names as the line was typed, or the
// selection as typed, by the amount with the clip references taken out ("clip 3"
// is no 3 frames): the timeline is the one the earlier requests left, with those
// clips moved, and the toast names them.
TEST_F(SeveralRequestsResolveAsTyped, NudgeMovesTheClipsTheLineNamed)
{
    const struct {
        const char* typed;
        const char* earlier; ///< the requests before the nudge, alone; empty for none
        QList<QString> selection;
        QList<QString> moved;
        qint64 delta;
        QStringList named; ///< clip names the toast of a line of several must hold
    } cases[] = {
        {"delete clip 1 and nudge clip 3 right 2 frames", "delete clip 1", {}, {u"c3"_s}, 2, {u"Shot 3"_s}},
        {"split clip 2 at 15 seconds and then nudge clip 4 left 3 frames",
         "split clip 2 at 15 seconds",
         {},
         {u"c4"_s},
         -3,
         {u"Shot 4"_s}},
        {"duplicate clip 1 and nudge clips 3 and 4 right 1 frame",
         "duplicate clip 1",
         {u"c1"_s},
         {u"c3"_s, u"c4"_s},
         1,
         {u"Shot 3"_s, u"Shot 4"_s}},
        {"lock clip 1 and then nudge right 5 frames", "lock clip 1", {u"c2"_s}, {u"c2"_s}, 5, {u"Shot 2"_s}},
        {"nudge clip 3 right 4", "", {u"c1"_s}, {u"c3"_s}, 4, {u"Shot 3"_s}},
        {"nudge clip 2 left", "", {}, {u"c2"_s}, -1, {u"Shot 2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // What the earlier requests alone leave, with the named clips moved.
        openTimeline();
        store().viewState().setEditMode(TimelineEditMode::position);
        store().setSelectedClipIDs(QSet<QString>(c.selection.cbegin(), c.selection.cend()));
        if (*c.earlier)
            router.handleAICommand(QString::fromUtf8(c.earlier));
        Timeline expected = *store().currentTimeline();
        for (Clip& clip : expected.primaryStoryline)
            if (c.moved.contains(clip.id))
                clip.timelineStartFrame += c.delta;

        openTimeline();
        store().viewState().setEditMode(TimelineEditMode::position);
        store().setSelectedClipIDs(QSet<QString>(c.selection.cbegin(), c.selection.cend()));
        const Timeline before = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        router.handleAICommand(QString::fromUtf8(c.typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(toast->success) << toast->message.toStdString();
        // A line of several requests names its clips in its message; one request in its clips.
        if (*c.earlier) {
            for (const QString& name : c.named)
                EXPECT_TRUE(toast->message.contains(name))
                    << toast->message.toStdString() << " names no " << name.toStdString();
        } else {
            EXPECT_EQ(toast->affectedClipIDs, c.moved);
        }
        const Timeline after = *store().currentTimeline();
        // The nudge leaves each clip it moved at the end of the storyline's list, and
        // a split or a copy gives its new clips ids of their own each time.
        const auto byStart = [](const ClipList& clips) {
            QList<std::tuple<qint64, qint64, QString>> spans;
            for (const Clip& clip : clips)
                spans.append({clip.timelineStartFrame, clip.durationFrames, clip.name});
            std::sort(spans.begin(), spans.end());
            return spans;
        };
        EXPECT_EQ(byStart(after.primaryStoryline), byStart(expected.primaryStoryline));
        EXPECT_EQ(after.connectedClips, expected.connectedClips);
        EXPECT_EQ(store().undoStack().size(), steps + (*c.earlier ? 2 : 1));
        while (store().undoStack().size() > steps)
            store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

class OrdinalLists : public AICommandPhrasingTable { };

// "The 2nd and 3rd clips", "the first and last clips", "the last two clips" name
// the clips "clips 2 and 3", "clips 1 and 4" and "clips 3 to 4" do, for every
// command that reads clips.
TEST_F(OrdinalLists, NameTheClipsNumberListsName)
{
    const struct {
        const char* words;
        QSet<QString> ids;
    } lists[] = {
        {"the 2nd and 3rd clips", {u"c2"_s, u"c3"_s}},
        {"the second and third clips", {u"c2"_s, u"c3"_s}},
        {"the first and last clips", {u"c1"_s, u"c4"_s}},
        {"the first, third and last clips", {u"c1"_s, u"c3"_s, u"c4"_s}},
        {"the 1st & 4th clips", {u"c1"_s, u"c4"_s}},
        {"the last two clips", {u"c3"_s, u"c4"_s}},
        {"the last 3 clips", {u"c2"_s, u"c3"_s, u"c4"_s}},
        {"the first two clips", {u"c1"_s, u"c2"_s}},
        {"the next-to-last clip", {u"c3"_s}},
        {"the next to last clip", {u"c3"_s}},
        {"the penultimate clip", {u"c3"_s}},
        {"the first and the next-to-last clips", {u"c1"_s, u"c3"_s}},
    };
    // What each command does to the clips it names.
    enum class Effect { changed, removed };
    const struct {
        const char* pattern;
        Effect effect;
    } commands[] = {
        {"mute {T}", Effect::changed},
        {"lock {T}", Effect::changed},
        {"reverse {T}", Effect::changed},
        {"fade in {T}", Effect::changed},
        {"raise the volume of {T} by 3 db", Effect::changed},
        {"set {T} to 2x speed", Effect::changed},
        {"delete {T}", Effect::removed},
    };
    for (const auto& list : lists)
        for (const auto& command : commands) {
            const QString typed = filled(QString::fromLatin1(command.pattern), QString::fromUtf8(list.words), {});
            SCOPED_TRACE(typed.toStdString());
            openTimeline();
            const Timeline before = *store().currentTimeline();
            router.handleAICommand(typed);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            ASSERT_TRUE(toast.has_value());
            EXPECT_TRUE(toast->success) << toast->message.toStdString();
            const Timeline after = *store().currentTimeline();
            QSet<QString> touched;
            for (const QString& id : idsOf(before)) {
                const Clip* was = clipIn(before, id);
                const Clip* now = clipIn(after, id);
                if (command.effect == Effect::removed) {
                    if (!now)
                        touched.insert(id);
                    continue;
                }
                // A clip the change only moved along the storyline is not one it named.
                Clip moved = *now;
                moved.timelineStartFrame = was->timelineStartFrame;
                if (!(moved == *was))
                    touched.insert(id);
            }
            EXPECT_EQ(touched, list.ids);
        }
}

// An ordinal list past the timeline is refused with the true reason.
TEST_F(OrdinalLists, PlacesPastTheTimelineAreRefusedWithTheTrueReason)
{
    QList<PhrasingRow> rows;
    appendRefusals(
        rows,
        {
            {"mute the last five clips", "Mute",
             "The timeline has 4 clips, fewer than that counted from the end; nothing was changed."},
            {"mute the first 5 clips", "Mute", "There is no clip 5: the timeline has 4 clips; nothing was changed."},
            {"lock the 2nd and 9th clips", "Lock",
             "There is no clip 9: the timeline has 4 clips; nothing was changed."},
            {"mute the first 0 clips", "Mute", "\u201Cfirst 0 clips\u201D names no clips; nothing was changed."},
        });
    runRows(rows);
}

class RefusalTexts : public AICommandPhrasingTable { };

// Every refusal the grammar gives, driven through each verb's request with each
// way a request can go wrong, and through lines of several requests: none shows a
// word of the grammar's own. An internal token here is the grammar's stand-in for
// a clip reference ("clipref", alone or inside a word such as "next-to-clipref"),
// an unfilled placeholder ("%1", "{T}", braces), a snake_case name
// ("clip_ref", "__new_window__") or a row's number standing for its name.
TEST_F(RefusalTexts, NoRefusalShowsAnInternalToken)
{
    static const QRegularExpression internal(
        QStringLiteral(R"(clipref|%\d|[{}]|\b[a-z0-9]+_[a-z0-9_]+\b|__|\brow\s+\d+\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // Ways a clip reference can fail, and words or values a command cannot use.
    const char* const references[] = {"clip 9",
                                      "clip 0",
                                      "clip 2.5",
                                      "the 9th clip",
                                      "the last nine clips",
                                      "clips 3 to 1",
                                      "the first 0 clips",
                                      "the dialogue",
                                      "the pre-last clip",
                                      "the next-to-last clip",
                                      "the clip called Nowhere",
                                      "the 2nd and 7th clips",
                                      "the effects"};
    const char* const tails[] = {" twice please", " 7 times", " at 99 seconds", " by 3 lufs", " over the weekend",
                                 " quickly-ish",  " 2x",      " to -900 db"};
    QStringList lines;
    for (const AICommandVerb& verb : AICommandVerbs::table()) {
        const QString request = QString::fromLatin1(verb.request);
        if (request.contains(u"clip 2"_s))
            for (const char* reference : references)
                lines << QString(request).replace(u"clip 2"_s, QString::fromLatin1(reference));
        for (const char* tail : tails)
            lines << request + QString::fromLatin1(tail);
        lines << u"the next-to-last "_s + request;
    }
    // Lines of several requests that refuse: a clip taken away, a later request refusing.
    lines << u"delete clip 2 and mute clip 2"_s << u"split clip 3 at 25 seconds and lock the third clip"_s
          << u"mute clip 1 and lock the next-to-last clip 4 times"_s << u"lock clip 1 and then delete clip 1"_s
          << u"mute the 2nd and 3rd clips and tighten the next-to-last clip"_s;
    QStringList shown;
    const QMetaObject::Connection collect =
        QObject::connect(&router, &AICommandRouter::resultShown, [&](const AIEditResult& result) {
            shown << result.appliedCommandName + u": "_s + result.message;
        });
    for (const QString& line : lines) {
        openTimeline();
        const qsizetype before = shown.size();
        router.handleAICommand(line);
        // A line whose command ends within the call has answered by now.
        if (AICommandRouter::finishesAtOnce(AICommandRouter::matchingRow(line))) {
            EXPECT_GT(shown.size(), before) << line.toStdString();
        }
        for (qsizetype i = before; i < shown.size(); ++i) {
            EXPECT_FALSE(internal.match(shown.at(i)).hasMatch())
                << line.toStdString() << " -> " << shown.at(i).toStdString();
        }
    }
    QObject::disconnect(collect);
    // The check itself sees a token: the fault this test was written for.
    EXPECT_TRUE(internal.match(u"Mute could not use \u201Cnext-to-clipref\u201D; nothing was changed."_s).hasMatch());
}

class MisspeltVerbs : public AICommandPhrasingTable { };

// Each verb of the grammar's table mistyped by one deletion, one transposition and
// one substitution: the line is either the verb's own command, read as if spelt
// right (as "rasie the volume" always was), or refused offering it spelt right;
// never another command, never a change the user did not ask for.
TEST_F(MisspeltVerbs, AreOfferedSpeltRightAndNeverRunUnasked)
{
    const auto typosOf = [](const QString& verb) {
        QStringList typos;
        typos << QString(verb).remove(1, 1);
        for (qsizetype i = 1; i + 1 < verb.size(); ++i)
            if (verb.at(i) != verb.at(i + 1)) {
                QString swapped = verb;
                std::swap(swapped[i], swapped[i + 1]);
                typos << swapped;
                break;
            }
        QString wrong = verb;
        wrong.back() = verb.back() == u'q' ? u'x' : u'q';
        typos << wrong;
        return typos;
    };
    qsizetype offered = 0;
    for (const AICommandVerb& verb : AICommandVerbs::table()) {
        const QString right = QString::fromLatin1(verb.request);
        const QString word = QString::fromLatin1(verb.verb);
        ASSERT_GE(word.size(), 4) << verb.verb;
        // The table's request is its row's.
        openTimeline();
        const Timeline timeline = *store().currentTimeline();
        EXPECT_TRUE(AICommandRouter::takingRows(right, &timeline).contains(verb.row)) << verb.request;
        // What the request spelt right does.
        openTimeline();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(right);
        const std::optional<AIEditResult> meant = session->windowState().aiToastResult;
        const Timeline meantTimeline = *store().currentTimeline();
        for (const QString& typo : typosOf(word)) {
            const QString line = QString(right).replace(right.indexOf(word), word.size(), typo);
            SCOPED_TRACE(line.toStdString());
            openTimeline();
            const Timeline before = *store().currentTimeline();
            const qsizetype steps = store().undoStack().size();
            session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
            const int row = router.handleAICommand(line);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            if (row == verb.row) {
                // Read as its own command: exactly what the right spelling does.
                EXPECT_EQ(toast.has_value(), meant.has_value());
                if (toast && meant) {
                    EXPECT_EQ(toast->message.toStdString(), meant->message.toStdString());
                }
                EXPECT_EQ(*store().currentTimeline(), meantTimeline);
                continue;
            }
            ASSERT_TRUE(toast.has_value());
            EXPECT_EQ(row, AICommandRouter::kDidYouMeanRow);
            EXPECT_FALSE(toast->success);
            EXPECT_TRUE(toast->message.startsWith(u"Did you mean "_s)) << toast->message.toStdString();
            EXPECT_TRUE(toast->message.contains(u"\u201C"_s + right + u"\u201D"_s)) << toast->message.toStdString();
            EXPECT_TRUE(toast->message.endsWith(u"Nothing was changed."_s));
            EXPECT_EQ(*store().currentTimeline(), before);
            EXPECT_EQ(store().undoStack().size(), steps);
            ++offered;
        }
    }
    EXPECT_GT(offered, 0);
}

} // namespace oryn::test
