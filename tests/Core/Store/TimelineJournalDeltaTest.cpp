// The crash-safe journal's change lines: a step written as what changed reads
// back to exactly the state the step left, whatever the step did to the clips;
// a ripple is told as one shifted run, not as thousands of clips; and a change
// line applied to a state it was not made against fails instead of guessing.

#include "Core/Store/TimelineJournalDelta.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <functional>

namespace oryn {
namespace {

using namespace test;

Timeline storyline(int clips)
{
    QList<Clip> primary;
    QList<Clip> children;
    qint64 start = 0;
    for (int i = 0; i < clips; ++i) {
        primary.append(clip(QStringLiteral("c%1").arg(i), start, 40 + i % 7));
        if (i % 3 == 0)
            children.append(connected(QStringLiteral("k%1").arg(i), start + 5, 10, QStringLiteral("c%1").arg(i)));
        start += 40 + i % 7;
    }
    return timeline(QStringLiteral("T"), primary, children);
}

/// Moves every storyline clip from `from` on, and the children tied to them, by `shift`.
void ripple(Timeline& t, qsizetype from, qint64 shift)
{
    QSet<QString> moved;
    for (qsizetype i = from; i < t.primaryStoryline.size(); ++i) {
        t.primaryStoryline[i].timelineStartFrame += shift;
        moved.insert(t.primaryStoryline.at(i).id);
    }
    for (qsizetype i = 0; i < t.connectedClips.size(); ++i)
        if (moved.contains(t.connectedClips.at(i).parentClipId.value_or(QString()))) {
            Clip& child = t.connectedClips[i];
            child.timelineStartFrame += shift;
            *child.connectionFrame += shift;
        }
}

struct Step {
    const char* name;
    std::function<void(Timeline&)> change;
};

// A shift alone is a shifted run; each of these also changes one more field of a
// shifted clip, which the change line must not lose.
const Step kSteps[] = {
    {"ripple trim",
     [](Timeline& t) {
         t.primaryStoryline[4].durationFrames -= 5;
         ripple(t, 5, -5);
     }},
    {"shift and rename",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].name = QStringLiteral("renamed");
     }},
    {"shift and longer",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].durationFrames += 1;
     }},
    {"shift and source in",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].sourceInFrame = 3;
     }},
    {"shift and select",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].selected = true;
     }},
    {"shift and disable",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].disabled = true;
     }},
    {"shift and lock",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].locked = true;
     }},
    {"shift and asset",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].assetId = QStringLiteral("other");
     }},
    {"shift and lane",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.connectedClips[3].layerIndex = 2;
     }},
    {"shift and parent",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.connectedClips[3].parentClipId = QStringLiteral("c0");
     }},
    {"shift and type",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].type = NLEClipType::title;
     }},
    {"shift and effect",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.primaryStoryline[9].editDetails().audio.volume = 0.25;
     }},
    {"child moved off its tie",
     [](Timeline& t) {
         ripple(t, 5, 12);
         t.connectedClips[3].connectionFrame = 7;
     }},
    {"constrained delete",
     [](Timeline& t) {
         t.primaryStoryline.removeAt(6);
         t.connectedClips.removeIf([](const Clip& c) { return c.parentClipId == QStringLiteral("c6"); });
         ripple(t, 6, -46);
     }},
    {"insert",
     [](Timeline& t) {
         t.primaryStoryline.insert(3, clip(QStringLiteral("new"), 120, 30));
         ripple(t, 4, 30);
     }},
    {"reorder", [](Timeline& t) { t.primaryStoryline.move(2, 15); }},
    {"blade",
     [](Timeline& t) {
         Clip second = t.primaryStoryline.at(7);
         second.id = QStringLiteral("c7-b");
         second.timelineStartFrame += 10;
         second.durationFrames -= 10;
         t.primaryStoryline[7].durationFrames = 10;
         t.primaryStoryline.insert(8, second);
     }},
    {"several new clips and a clip moved far",
     [](Timeline& t) {
         for (int k = 0; k < 6; ++k)
             t.primaryStoryline.insert(2 + 3 * k, clip(QStringLiteral("n%1").arg(k), 9000 + k, 5));
         t.primaryStoryline.move(1, t.primaryStoryline.size() - 2);
     }},
    {"reversed", [](Timeline& t) { std::reverse(t.primaryStoryline.begin(), t.primaryStoryline.end()); }},
    {"an id twice",
     [](Timeline& t) {
         t.primaryStoryline[20] = t.primaryStoryline.at(3);
         std::reverse(t.primaryStoryline.begin(), t.primaryStoryline.end());
     }},
    {"clear", [](Timeline& t) { t.primaryStoryline.clear(); }},
    {"timeline fields",
     [](Timeline& t) {
         t.name = QStringLiteral("Renamed");
         t.durationFrames += 100;
         Marker marker;
         marker.id = QStringLiteral("m");
         marker.frame = 10;
         t.markers.append(marker);
     }},
};

TEST(TimelineJournalDelta, EveryStepReadsBackToTheStateItLeft)
{
    const Timeline before = storyline(30);
    for (const Step& step : kSteps) {
        Timeline after = before;
        step.change(after);
        ASSERT_NE(after, before) << step.name;
        const Json delta = TimelineJournalDelta::make(before, after);
        // Through text, as the journal keeps it.
        const auto text = encodeJson(delta);
        ASSERT_TRUE(text) << step.name;
        const auto read = parseJson(*text);
        ASSERT_TRUE(read) << step.name;
        const auto applied = TimelineJournalDelta::apply(before, *read);
        ASSERT_TRUE(applied) << step.name;
        EXPECT_EQ(*applied, after) << step.name;
    }
}

TEST(TimelineJournalDelta, ARippleOfThousandsOfClipsWritesOnlyTheTrimmedClip)
{
    const Timeline before = storyline(3000);
    Timeline after = before;
    after.primaryStoryline[10].durationFrames -= 5;
    ripple(after, 11, -5);
    const Json delta = TimelineJournalDelta::make(before, after);
    qsizetype wholeClips = 0;
    for (const char* list : {"primary", "connected"})
        for (const Json& op : delta[list])
            wholeClips += op.is_object() ? 1 : 0;
    EXPECT_EQ(wholeClips, 1);
    EXPECT_LT(encodeJson(delta)->size(), 2000);
}

// Edits that note how they built their clip lists: the change line written from
// the notes is the one comparing the clips gives, and it reads back to the state.
struct NotedCase {
    const char* name;
    std::function<Timeline(const Timeline&, TimelineDerivation*)> edit;
};

const NotedCase kNotedCases[] = {
    {"ripple trim",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::trimClip(QStringLiteral("c9"), TimelineTrimEdge::end,
                                         frames::endOf(t.primaryStoryline.at(9)) - 4, t, true, d);
     }},
    {"ripple trim longer",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::trimClip(QStringLiteral("c2"), TimelineTrimEdge::end,
                                         frames::endOf(t.primaryStoryline.at(2)) + 7, t, true, d);
     }},
    {"trim in place",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::trimClip(QStringLiteral("c9"), TimelineTrimEdge::end,
                                         frames::endOf(t.primaryStoryline.at(9)) - 4, t, false, d);
     }},
    {"trim in place longer",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::trimClip(QStringLiteral("c2"), TimelineTrimEdge::end,
                                         frames::endOf(t.primaryStoryline.at(2)) + 7, t, false, d);
     }},
    {"insert",
     [](const Timeline& t, TimelineDerivation* d) {
         const AddClipCommand command(t, clip(QStringLiteral("new"), t.primaryStoryline.at(5).timelineStartFrame, 30),
                                      true);
         if (command.derivation())
             *d = *command.derivation();
         return command.after();
     }},
    {"constrained delete",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::deleteClips({QStringLiteral("c6")}, t, TimelineEditMode::constrained, d);
     }},
    {"constrained delete ahead of a child's parent",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::deleteClips({QStringLiteral("c1")}, t, TimelineEditMode::constrained, d);
     }},
    {"constrained delete of clips with children",
     [](const Timeline& t, TimelineDerivation* d) {
         return TimelineEngine::deleteClips({QStringLiteral("c3"), QStringLiteral("c12"), QStringLiteral("k21")}, t,
                                            TimelineEditMode::constrained, d);
     }},
};

/// The storyline with a child that sits before its parent at frame 0: closing
/// up in front of the parent would take the child below frame 0, where it stops
/// while its connection frame moves on, so it moves by two amounts.
Timeline withChildHeldAtZero()
{
    Timeline t = storyline(30);
    Clip child = connected(QStringLiteral("early"), 0, 10, QStringLiteral("c2"));
    child.connectionFrame = t.primaryStoryline.at(2).timelineStartFrame + 3;
    t.connectedClips.insert(1, child);
    return t;
}

TEST(TimelineJournalDelta, AChangeLineWrittenFromTheEditsNotesIsTheComparedOne)
{
    for (const Timeline& before : {storyline(40), withChildHeldAtZero()}) {
        for (const NotedCase& edit : kNotedCases) {
            TimelineDerivation notes;
            const Timeline after = edit.edit(before, &notes);
            ASSERT_NE(after, before) << edit.name;
            ASSERT_TRUE(notes.primary && notes.primary->tells(before.primaryStoryline, after.primaryStoryline))
                << edit.name;
            ASSERT_TRUE(notes.connected && notes.connected->tells(before.connectedClips, after.connectedClips))
                << edit.name;
            const Json noted = TimelineJournalDelta::make(before, after, &notes);
            EXPECT_EQ(noted, TimelineJournalDelta::make(before, after)) << edit.name;
            const auto applied = TimelineJournalDelta::apply(before, *parseJson(*encodeJson(noted)));
            ASSERT_TRUE(applied) << edit.name;
            EXPECT_EQ(*applied, after) << edit.name;
        }
    }
}

TEST(TimelineJournalDelta, NotesOfListsChangedSinceAreNotUsed)
{
    const Timeline before = storyline(40);
    TimelineDerivation notes;
    Timeline after = kNotedCases[0].edit(before, &notes);
    // Changed after the edit noted them: the notes no longer tell of these lists.
    after.primaryStoryline[20].name = QStringLiteral("renamed");
    after.connectedClips[4].layerIndex = 3;
    EXPECT_FALSE(notes.primary->tells(before.primaryStoryline, after.primaryStoryline));
    EXPECT_FALSE(notes.connected->tells(before.connectedClips, after.connectedClips));
    const Json delta = TimelineJournalDelta::make(before, after, &notes);
    const auto applied = TimelineJournalDelta::apply(before, delta);
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, after);
    // Nor are notes made against another state.
    Timeline other = before;
    other.primaryStoryline[1].durationFrames += 1;
    const Timeline fresh = kNotedCases[0].edit(before, &notes);
    const auto fromOther = TimelineJournalDelta::apply(other, TimelineJournalDelta::make(other, fresh, &notes));
    ASSERT_TRUE(fromOther);
    EXPECT_EQ(*fromOther, fresh);
}

TEST(TimelineJournalDelta, AChangeLineMadeAgainstAnotherStateIsRefused)
{
    const Timeline before = storyline(30);
    Timeline after = before;
    ripple(after, 5, 12);
    const Json delta = TimelineJournalDelta::make(before, after);

    Timeline shorter = before;
    shorter.primaryStoryline.removeLast();
    EXPECT_FALSE(TimelineJournalDelta::apply(shorter, delta));

    // Runs that reach past the list, bad run kinds and unreadable clips.
    const std::pair<const char*, Json> broken[] = {
        {"past the end", Json::array({Json::array({0, 20, 11})})},
        {"negative start", Json::array({Json::array({0, -1, 2})})},
        {"unknown kind", Json::array({Json::array({7, 0, 2})})},
        {"shift without amount", Json::array({Json::array({1, 0, 2})})},
        {"shift past the frame range", Json::array({Json::array({1, 0, 2, std::numeric_limits<qint64>::max()})})},
        {"clip without an id", Json::array({Json::object()})},
        {"not a list", Json::object()},
    };
    for (const auto& [name, ops] : broken) {
        Json bad = delta;
        bad["primary"] = ops;
        EXPECT_FALSE(TimelineJournalDelta::apply(before, bad)) << name;
    }
}

} // namespace
} // namespace oryn
