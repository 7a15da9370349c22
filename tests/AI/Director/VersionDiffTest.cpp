/*
 * Checks how two timeline snapshots are compared: which clip, effect and structural changes come
 * out, in what order and wording, with which magnitudes and ids, and how the engine stores the
 * results. Many cases build clips with clipAt() and timelineOf(), capture both timelines through
 * diffOf() and read the diff as text with details() or contentOf(). The pairing and ordering cases
 * fill ClipSnapshot lists by hand with shot() and linesBetween(), so no capture takes part. The
 * last three tests hold a diff of captured snapshots against one of the same snapshots passed
 * through JSON by readBack(). The tests share only the constants kId and kTail and do not depend
 * on their running order.
 */
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

using C = ClipChangeType;
using S = StructuralChangeType;

// Source range and timeline length agree here (0 to length), so a test that wants a trim or a slip
// has to change the source frames itself. Two calls with the same arguments give clips that diff
// as unchanged.
Clip clipAt(const QString& id, qint64 start, qint64 length, qint64 layer = 0)
{
    Clip clip;
    clip.id = id;
    clip.timelineStartFrame = start;
    clip.durationFrames = length;
    clip.layerIndex = layer;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = length;
    return clip;
}

// The caller decides which list a clip goes to; the layer index is not consulted. A clip on layer
// 1 can therefore sit in either list, and a test that cares must pass it in the right one.
Timeline timelineOf(const QList<Clip>& storyline, const QList<Clip>& connected = {})
{
    Timeline timeline;
    for (const Clip& clip : storyline)
        timeline.primaryStoryline.append(clip);
    for (const Clip& clip : connected)
        timeline.connectedClips.append(clip);
    return timeline;
}

// Both snapshots are temporaries that end with the return statement, so whatever a test reads from
// the returned diff must not depend on them.
TimelineDiff diffOf(const Timeline& before, const Timeline& after)
{
    return TimelineDiff::between(TimelineSnapshot::capture(before, QStringLiteral("A"), 1, std::nullopt),
                                 TimelineSnapshot::capture(after, QStringLiteral("B"), 2, std::nullopt));
}

// Ids are left out, so two clips with the same kind of change at the same place give identical
// lines. A test that must tell them apart reads clipID() from the change instead.
QStringList details(const TimelineDiff& diff)
{
    QStringList lines;
    for (const ClipChange& change : diff.clipChanges)
        lines << rawValue(change.changeType) + QStringLiteral(": ") + change.details();
    return lines;
}

// The result points into the diff passed in, so that diff has to be a named object that outlives
// the pointer. Null means there is no entry of this type, and callers assert on it before reading.
const StructuralChange* structural(const TimelineDiff& diff, S type)
{
    for (const auto& change : diff.structuralChanges)
        if (change.type == type)
            return &change;
    return nullptr;
}

const QString kId = QStringLiteral("x");
// A long clip after the changed one keeps the timeline's extent.
const Clip kTail = clipAt(QStringLiteral("tail"), 0, 5000, 1);

// Each row changes one clip against an unchanged kTail. The tail ends at frame 5000 on both sides
// and yields no line, so the expected lists hold only the changes of the clip named kId.
TEST(VersionDiff, EachKindOfClipChangeReadsAsOneLine)
{
    struct Row {
        const char* name;
        Clip before;
        Clip after;
        QStringList lines;
    };
    Clip trimmed = clipAt(kId, 100, 50);
    trimmed.sourceOutFrame = 50;
    // Only the source window moves, from 0-100 to 20-120, while the length stays at 100. That
    // still counts as a trim, and its length difference of 0 takes the "shortened" wording.
    Clip slipped = clipAt(kId, 100, 100);
    slipped.sourceInFrame = 20;
    slipped.sourceOutFrame = 120;
    // These two speeds lie on either side of the tolerance: 1.005 is 0.005 away from normal speed
    // and gives no change, 1.02 is 0.02 away and reads as 102.0%.
    Clip slightly = clipAt(kId, 100, 100);
    slightly.editDetails().speed = 1.005;
    Clip faster = clipAt(kId, 100, 100);
    faster.editDetails().speed = 1.02;
    // The last row fixes the order of several changes to one clip: moved, trimmed, retimed,
    // relayered. Its numbers are start 100 to 90 (10 backward), length 100 to 120 (20 longer),
    // speed 1 to 0.5 and layer 2 to 3. Changing the order in which the diff emits them breaks this
    // row.
    const QList<Row> rows{
        {"backward", clipAt(kId, 100, 100), clipAt(kId, 70, 100), {"Moved: Moved backward by 30 frames"}},
        {"forward", clipAt(kId, 70, 100), clipAt(kId, 100, 100), {"Moved: Moved forward by 30 frames"}},
        {"shortened", clipAt(kId, 100, 100), trimmed, {"Trimmed: Duration shortened by 50 frames"}},
        {"slipped", clipAt(kId, 100, 100), slipped, {"Trimmed: Duration shortened by 0 frames"}},
        {"speed within a hundredth", clipAt(kId, 100, 100), slightly, {}},
        {"speed", clipAt(kId, 100, 100), faster, {"Retimed: Speed changed from 100.0% to 102.0%"}},
        {"layer", clipAt(kId, 100, 100, 1), clipAt(kId, 100, 100, -1), {"Relayered: Moved from layer 1 to layer -1"}},
        {"everything",
         clipAt(kId, 100, 100, 2),
         [] {
             Clip c = clipAt(kId, 90, 120, 3);
             c.editDetails().speed = 0.5;
             return c;
         }(),
         {"Moved: Moved backward by 10 frames", "Trimmed: Duration extended by 20 frames",
          "Retimed: Speed changed from 100.0% to 50.0%", "Relayered: Moved from layer 2 to layer 3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TimelineDiff diff = diffOf(timelineOf({row.before}, {kTail}), timelineOf({row.after}, {kTail}));
        EXPECT_EQ(details(diff), row.lines);
        // Both states can be dereferenced without a null check because no row adds or removes a
        // clip; an added clip has no from state and a removed one no to state.
        for (const ClipChange& change : diff.clipChanges) {
            EXPECT_EQ(change.fromState()->clipID, kId);
            EXPECT_EQ(change.toState()->clipID, kId);
        }
    }
}

// The clip carries an effect with a parameter so that the effect comparison also has something to
// find equal. Comparing the summary with a default one covers its fields together, including those
// no other line here names.
TEST(VersionDiff, AnUnchangedTimelineHasNoChanges)
{
    Clip graded = clipAt(QStringLiteral("a"), 0, 100);
    graded.editDetails().effects = {
        Effect{QStringLiteral("e"), EffectTypeName::lut, true, {{QStringLiteral("k"), 1}}, {}}};
    const Timeline timeline = timelineOf({graded, clipAt(QStringLiteral("b"), 100, 100)});
    const TimelineDiff diff = diffOf(timeline, timeline);
    EXPECT_TRUE(diff.clipChanges.isEmpty());
    EXPECT_TRUE(diff.effectChanges.isEmpty());
    EXPECT_TRUE(diff.structuralChanges.isEmpty());
    EXPECT_EQ(diff.summary, TimelineDiffSummary{});
}

// Clip "m" goes from layer 1 to layer -1, and a negative layer counts as audio. One relayered clip
// thus also produces an audio entry and a layer entry, while "gone" and "new" sit at the same
// frame under different ids and are a removal plus an addition, not a rename.
TEST(VersionDiff, AddedAndRemovedClipsAndTheAudioRemix)
{
    const Timeline before = timelineOf({clipAt(QStringLiteral("a"), 0, 100), clipAt(QStringLiteral("gone"), 100, 100)},
                                       {clipAt(QStringLiteral("m"), 0, 200, 1)});
    const Timeline after = timelineOf({clipAt(QStringLiteral("a"), 0, 100), clipAt(QStringLiteral("new"), 100, 100)},
                                      {clipAt(QStringLiteral("m"), 0, 200, -1)});
    const TimelineDiff diff = diffOf(before, after);
    EXPECT_EQ(
        details(diff),
        (QStringList{"Added: New clip on layer 0 at frame 100", "Removed: Removed from layer 0 (was at frame 100)",
                     "Relayered: Moved from layer 1 to layer -1"}));
    // The order checked above, added before removed, is what makes index 0 the added clip and
    // index 1 the removed one.
    EXPECT_FALSE(diff.clipChanges[0].fromState() != nullptr);
    EXPECT_FALSE(diff.clipChanges[1].toState() != nullptr);
    EXPECT_EQ(diff.summary.clipsAdded, 1);
    EXPECT_EQ(diff.summary.clipsRemoved, 1);
    const StructuralChange* audio = structural(diff, S::audioRemix);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->description, QStringLiteral("Audio tracks changed: 0 → 1 audio clip"));
    EXPECT_DOUBLE_EQ(audio->magnitude, 0.2);
    // The count of active layers is 2 on both sides, but the sets differ: {0, 1} before and {0,
    // -1} after. The entry depends on which layers are in use, not on how many.
    const StructuralChange* layers = structural(diff, S::layerReorganize);
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->description, QStringLiteral("Layer structure changed: 2 → 2 active layers"));
    EXPECT_EQ(layers->magnitude, 0.5);
    // Three changes against three clips and no effects.
    EXPECT_DOUBLE_EQ(diff.summary.overallChangeMagnitude, 1.0);
}

// Parameter values are compared as their texts, so a change of numeric type is a change even where
// the numbers are equal. The enabled flag is not part of the comparison: switching the effect off
// yields no effect change.
TEST(VersionDiff, EffectsAreComparedThroughTheirParameterTexts)
{
    // The effect and clip ids stay the same in all variants, so the diff pairs the effects and
    // reports a modification, not a removal and an addition.
    const auto graded = [](QMap<QString, CodableValue> parameters, bool enabled = true) {
        Clip clip = clipAt(QStringLiteral("a"), 0, 100);
        clip.editDetails().effects = {Effect{
            QStringLiteral("e"), test::storedEffectType(QStringLiteral("blur")), enabled, std::move(parameters), {}}};
        return clip;
    };
    const QMap<QString, CodableValue> base{{QStringLiteral("radius"), 1},
                                           {QStringLiteral("mode"), QStringLiteral("box")}};
    const Timeline before = timelineOf({graded(base)});

    // Each variant starts from a copy of base, so exactly one key differs from the older side and
    // one parameter change is expected.
    QMap<QString, CodableValue> asDouble = base;
    asDouble.insert(QStringLiteral("radius"), 1.0);
    QMap<QString, CodableValue> added = base;
    added.insert(QStringLiteral("angle"), 0.5);
    // An empty parameter list means that no effect change is expected at all. The first member of
    // each EffectParameterChange is its id, left at its default and not compared, because real
    // changes carry random ids.
    struct Row {
        const char* name;
        Timeline after;
        QList<EffectParameterChange> parameters;
    };
    // In the second row "angle" has no older value, so its from side is an empty optional and not
    // an empty text.
    const QList<Row> rows{
        {"int to double",
         timelineOf({graded(asDouble)}),
         {{{}, QStringLiteral("radius"), QStringLiteral("int(1)"), QStringLiteral("double(1.0)")}}},
        {"new parameter",
         timelineOf({graded(added)}),
         {{{}, QStringLiteral("angle"), std::nullopt, QStringLiteral("double(0.5)")}}},
        {"disabled", timelineOf({graded(base, false)}), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TimelineDiff diff = diffOf(before, row.after);
        // This must come before the size assertion, which would otherwise fail for the row that
        // expects nothing.
        if (row.parameters.isEmpty()) {
            EXPECT_TRUE(diff.effectChanges.isEmpty());
            continue;
        }
        ASSERT_EQ(diff.effectChanges.size(), 1);
        const EffectChange& change = diff.effectChanges[0];
        EXPECT_EQ(change.changeType, EffectChangeType::modified);
        EXPECT_EQ(change.effectType(), QStringLiteral("blur"));
        ASSERT_EQ(change.parameterChanges().size(), size_t(row.parameters.size()));
        EXPECT_EQ(change.parameterChanges()[0].key, row.parameters[0].key);
        EXPECT_EQ(change.parameterChanges()[0].fromValue, row.parameters[0].fromValue);
        EXPECT_EQ(change.parameterChanges()[0].toValue, row.parameters[0].toValue);
        EXPECT_EQ(diff.summary.effectsModified, 1);
    }
}

// One added effect shows up twice: as an effect change that names its clip, and as a structural
// entry because the lut type counts as a color effect. Going from 0 to 1 color effect gives a
// magnitude of one third.
TEST(VersionDiff, ALutAddedToAClipIsAColourRegrade)
{
    Clip graded = clipAt(QStringLiteral("a"), 0, 100);
    graded.editDetails().effects = {Effect{QStringLiteral("lut1"), EffectTypeName::lut, true, {}, {}}};
    const TimelineDiff diff = diffOf(timelineOf({clipAt(QStringLiteral("a"), 0, 100)}), timelineOf({graded}));
    ASSERT_EQ(diff.effectChanges.size(), 1);
    EXPECT_EQ(diff.effectChanges[0].changeType, EffectChangeType::added);
    EXPECT_EQ(diff.effectChanges[0].clipID(), QStringLiteral("a"));
    const StructuralChange* color = structural(diff, S::colorRegrade);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->description, QStringLiteral("Color grading changed: 0 → 1 color effect"));
    EXPECT_NEAR(color->magnitude, 1.0 / 3, 1e-12);
    EXPECT_EQ(diff.summary.effectsAdded, 1);
}

// A length change is scaled so that 50 percent or more gives the full magnitude: 10 percent gives
// 10 / 50 = 0.2, and removing everything gives 1.0, not 2.0. A pacing entry needs the average clip
// length to change by more than a tenth, and its magnitude is the relative change, such as 10 / 60
// for 60 to 50.
TEST(VersionDiff, DurationAndPacingShifts)
{
    // An empty optional says that the entry must be absent; the magnitude next to it is then not
    // read.
    struct Row {
        const char* name;
        QList<qint64> before;
        QList<qint64> after;
        std::optional<QString> duration;
        double durationMagnitude;
        std::optional<QString> pacing;
        double pacingMagnitude;
    };
    // Edge cases here are the exact tenth in both directions (average 500 to 450 and 100 to 110),
    // which is not yet a pacing shift, and an empty older timeline. With no older length to divide
    // by, the latter reports 0.0 percent and magnitude 0, and has no older average to shift from.
    const QList<Row> rows{
        // The average falls by exactly a tenth: no pacing shift.
        {"1000 to 900",
         {500, 500},
         {500, 400},
         QStringLiteral("Timeline duration decreased by 100 frames (10.0%)"),
         0.2,
         std::nullopt,
         0},
        {"from empty",
         {},
         {100},
         QStringLiteral("Timeline duration increased by 100 frames (0.0%)"),
         0,
         std::nullopt,
         0},
        {"ten percent",
         {100, 100},
         {110, 110},
         QStringLiteral("Timeline duration increased by 20 frames (10.0%)"),
         0.2,
         std::nullopt,
         0},
        {"sixty to fifty",
         {60, 60},
         {50, 50},
         QStringLiteral("Timeline duration decreased by 20 frames (16.7%)"),
         (20.0 / 120 * 100) / 50,
         QStringLiteral("Average clip duration decreased — pacing is faster"),
         10.0 / 60},
        {"all removed",
         {60, 60},
         {},
         QStringLiteral("Timeline duration decreased by 120 frames (100.0%)"),
         1.0,
         QStringLiteral("Average clip duration decreased — pacing is faster"),
         1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clips are laid end to end from frame 0, so the timeline's length is the sum of the
        // lengths: {500, 400} ends at 900. Ids are the prefix plus the index, and both sides use
        // the same prefix, so clips at the same index pair up.
        const auto build = [](const QList<qint64>& lengths, const char* prefix) {
            QList<Clip> clips;
            qint64 at = 0;
            for (qsizetype i = 0; i < lengths.size(); ++i) {
                clips.append(clipAt(QString::fromLatin1(prefix) + QString::number(i), at, lengths[i]));
                at += lengths[i];
            }
            return timelineOf(clips);
        };
        const TimelineDiff diff = diffOf(build(row.before, "c"), build(row.after, "c"));
        const StructuralChange* duration = structural(diff, S::durationChange);
        // Asserting on presence first, in both directions, catches an unexpected entry as well as
        // a missing one, and lets the block below dereference the expected text.
        ASSERT_EQ(duration != nullptr, row.duration.has_value());
        if (duration) {
            EXPECT_EQ(duration->description, *row.duration);
            EXPECT_NEAR(duration->magnitude, row.durationMagnitude, 1e-9);
        }
        const StructuralChange* pacing = structural(diff, S::pacingShift);
        ASSERT_EQ(pacing != nullptr, row.pacing.has_value());
        if (pacing) {
            EXPECT_EQ(pacing->description, *row.pacing);
            EXPECT_NEAR(pacing->magnitude, row.pacingMagnitude, 1e-9);
        }
    }
    // The summary keeps the sign (-100 frames, -10.0 percent), whereas the descriptions above say
    // "decreased" and give the amount without one.
    const TimelineDiff shorter = diffOf(timelineOf({clipAt(kId, 0, 1000)}), timelineOf({clipAt(kId, 0, 900)}));
    EXPECT_EQ(shorter.summary.durationDelta, -100);
    EXPECT_DOUBLE_EQ(shorter.summary.durationDeltaPercent, -10.0);
}

// The overall magnitude is the number of clip and effect changes divided by the clips and effects
// of the older snapshot. Four changes are made here: three clips change layer and one effect gets
// a new parameter value.
TEST(VersionDiff, TheMagnitudeWeighsChangesAgainstTheOlderSnapshot)
{
    QList<Clip> four;
    for (int i = 0; i < 4; ++i) {
        Clip clip = clipAt(QString::number(i), i * 100, 100, 1);
        clip.editDetails().effects = {Effect{QStringLiteral("e") + QString::number(i),
                                             test::storedEffectType(QStringLiteral("blur")),
                                             true,
                                             {{QStringLiteral("r"), 1}},
                                             {}}};
        four.append(clip);
    }
    QList<Clip> changed = four;
    changed[0].layerIndex = 2;
    changed[1].layerIndex = 2;
    changed[2].layerIndex = 2;
    changed[3].editDetails().effects[0].parameters.insert(QStringLiteral("r"), 2);
    // The unchanged tail adds one clip and no effect to the older side, so the divisor goes from 4
    // + 4 = 8 to 9 and the result from 0.5 to 4/9. This shows that unchanged content weighs in.
    const Clip tail = clipAt(QStringLiteral("t"), 0, 400, 2);
    EXPECT_DOUBLE_EQ(diffOf(timelineOf({}, four + QList<Clip>{tail}), timelineOf({}, changed + QList<Clip>{tail}))
                         .summary.overallChangeMagnitude,
                     4.0 / 9);
    EXPECT_DOUBLE_EQ(diffOf(timelineOf({}, four), timelineOf({}, changed)).summary.overallChangeMagnitude, 0.5);
    // An empty older snapshot has nothing to divide by; additions to it give the full 1.0.
    EXPECT_DOUBLE_EQ(diffOf(timelineOf({}), timelineOf({}, four)).summary.overallChangeMagnitude, 1.0);
}

// The order of the lines must follow from the content of the snapshots alone, not from the order
// of the clip lists or of any lookup table. Added clips come first, then the moved ones.
TEST(VersionDiff, TheSameEditListsItsChangesInTheSameOrderEveryTime)
{
    QList<Clip> before;
    QList<Clip> after;
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 share no factor, so i * 37 % 60 runs through all 60 ids once, in an order
        // unlike that of the positions. Sorting by id and sorting by position therefore give
        // different results.
        const QString id = QStringLiteral("clip-%1").arg((i * 37) % 60);
        before.append(clipAt(id, i * 10, 10));
        after.append(clipAt(id, i * 10 + (i % 3 == 0 ? 5 : 0), 10));
    }
    // The ids are appended from 11 down to 0 and all start at frame 900, so neither list order nor
    // position can produce the expected id order.
    for (int i = 0; i < 12; ++i)
        after.append(clipAt(QStringLiteral("added-%1").arg(11 - i), 900, 10));
    const QStringList first = details(diffOf(timelineOf(before), timelineOf(after)));
    // 20 of the 60 clips (i divisible by 3) move by 5 frames and 12 are added, which makes 32.
    ASSERT_EQ(first.size(), 32);
    // Added at the same frame: by id.
    EXPECT_EQ(first[0], QStringLiteral("Added: New clip on layer 0 at frame 900"));
    // The text of all twelve additions is the same, so the tie order by id can only be checked on
    // the changes themselves.
    const TimelineDiff diff = diffOf(timelineOf(before), timelineOf(after));
    EXPECT_EQ(diff.clipChanges[0].clipID(), QStringLiteral("added-0"));
    EXPECT_EQ(diff.clipChanges[1].clipID(), QStringLiteral("added-1"));
    // Moved clips: by position.
    qint64 last = -1;
    for (const ClipChange& change : diff.clipChanges)
        if (change.changeType == C::moved) {
            EXPECT_GT(change.toState()->startFrame, last);
            last = change.toState()->startFrame;
        }
    // Rotations of 0, 7, 14, 21 and 28 places stay within the 72 entries. They change the list
    // order but no clip, so the lines must equal those of the first run.
    for (int run = 0; run < 5; ++run) {
        QList<Clip> shuffled = after;
        std::rotate(shuffled.begin(), shuffled.begin() + run * 7, shuffled.end());
        EXPECT_EQ(details(diffOf(timelineOf(before), timelineOf(shuffled))), first);
    }
}

// Fills in a snapshot entry directly, 10 frames long. Two entries that share an id but not a start
// differ in position only, so pairing the wrong ones shows up as a move of a telling distance.
ClipSnapshot shot(const char* id, qint64 start, qint64 layer = 0)
{
    ClipSnapshot clip;
    // Characters of their own, as a snapshot read back from a file holds them.
    clip.clipID = QString::fromUtf8(id);
    clip.layer = layer;
    clip.startFrame = start;
    clip.endFrame = start + 10;
    clip.outPoint = 10;
    return clip;
}

// The id goes in front of each line because these cases are about which entries get paired. Only
// clip changes are returned; effect and structural changes are ignored.
QStringList linesBetween(const QList<ClipSnapshot>& older, const QList<ClipSnapshot>& newer)
{
    TimelineSnapshot a;
    a.clips = older;
    TimelineSnapshot b;
    b.clips = newer;
    QStringList lines;
    for (const ClipChange& change : TimelineDiff::between(a, b).clipChanges)
        lines << change.clipID() + QStringLiteral(" ") + rawValue(change.changeType) + QStringLiteral(": ")
                + change.details();
    return lines;
}

// When an id occurs more than once in a list, its first entry stands for the clip and later ones
// are ignored, in both lists. The rows place repeats where a comparison that walks the two lists
// side by side could pair a later one: for older a@0, a@40 and newer a@40, the answer is a move by
// 40, not "unchanged".
TEST(VersionDiff, TheFirstEntryOfARepeatedIdCountsWhereverTheListsLineUp)
{
    struct Row {
        const char* name;
        QList<ClipSnapshot> older;
        QList<ClipSnapshot> newer;
        QStringList lines;
    };
    // The ids are n0 to n9. The bytes from toUtf8() live until the end of the full statement and
    // shot() copies them, so the raw pointer is valid for as long as it is used.
    QList<ClipSnapshot> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(shot(QStringLiteral("n%1").arg(i).toUtf8().constData(), i * 10));
    // With "new" at the front, index 6 holds n5, not n6. Start and end both move by 3, so the clip
    // is moved without being trimmed.
    QList<ClipSnapshot> shifted = QList<ClipSnapshot>{shot("new", 200)} + ten;
    shifted[6].startFrame += 3;
    shifted[6].endFrame += 3;
    const QList<Row> rows{
        {"a later repeat in the newer list is not a clip of its own",
         {shot("a", 0), shot("b", 10), shot("c", 20)},
         {shot("a", 0), shot("b", 10), shot("b", 50), shot("c", 20)},
         {}},
        {"a repeat in the older list where the newer list has the next id",
         {shot("a", 0), shot("a", 40), shot("b", 10)},
         {shot("a", 40), shot("b", 10)},
         {u"a Moved: Moved forward by 40 frames"_s}},
        {"the newer clip pairs with the older list's first entry, not the aligned repeat",
         {shot("x", 5), shot("a", 0), shot("a", 30)},
         {shot("a", 30), shot("x", 5)},
         {u"a Moved: Moved forward by 30 frames"_s}},
        {"the older entry in line is a repeat: the first entry counts",
         {shot("a", 0), shot("b", 10), shot("a", 30)},
         {shot("b", 10), shot("a", 30)},
         {u"a Moved: Moved forward by 30 frames"_s}},
        {"an id repeated in both lists",
         {shot("a", 0), shot("a", 20)},
         {shot("a", 20), shot("a", 0)},
         {u"a Moved: Moved forward by 20 frames"_s}},
        {"a clip inserted at the front shifts every other one",
         ten,
         shifted,
         {u"new Added: New clip on layer 0 at frame 200"_s, u"n5 Moved: Moved forward by 3 frames"_s}},
        {"removed from the middle",
         ten,
         ten.mid(0, 4) + ten.mid(5),
         {u"n4 Removed: Removed from layer 0 (was at frame 40)"_s}},
        {"a new id repeated in the newer list is added once",
         {shot("a", 0)},
         {shot("a", 0), shot("z", 50), shot("z", 70)},
         {u"z Added: New clip on layer 0 at frame 50"_s}},
        {"a repeat in the newer list whose first entry was looked up",
         {shot("a", 0), shot("b", 10)},
         {shot("b", 10), shot("b", 60)},
         {u"a Removed: Removed from layer 0 (was at frame 0)"_s}},
        {"a repeat in the newer list in line with the older entry its first took",
         {shot("a", 0), shot("b", 10)},
         {shot("b", 10), shot("a", 0), shot("b", 60)},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(linesBetween(row.older, row.newer), row.lines);
    }
}

// Every clip moves by one frame, so all 40 appear in the result and their order is fully visible.
// The expected order is by start frame, c0 to c39, across both lanes.
TEST(VersionDiff, ChangesComeInTimelineOrderHoweverTheListsAreOrdered)
{
    QList<ClipSnapshot> older;
    for (int i = 0; i < 40; ++i)
        older.append(shot(QStringLiteral("c%1").arg(i).toUtf8().constData(), i * 10, i % 2));
    QList<ClipSnapshot> moved = older;
    for (ClipSnapshot& clip : moved) {
        clip.startFrame += 1;
        clip.endFrame += 1;
    }
    // The lane order of a captured snapshot (a few ascending runs), and reversed
    // (one run per clip).
    QList<ClipSnapshot> byLane;
    // Lane 1 is listed before lane 0, each in ascending position: c1, c3 and so on, then c0, c2
    // and so on. The diff has to merge the two runs to restore the timeline order.
    for (const qint64 lane : {1, 0})
        for (const ClipSnapshot& clip : moved)
            if (clip.layer == lane)
                byLane.append(clip);
    QList<ClipSnapshot> reversed(moved.crbegin(), moved.crend());
    for (const QList<ClipSnapshot>& newer : {byLane, reversed}) {
        const QStringList lines = linesBetween(older, newer);
        ASSERT_EQ(lines.size(), 40);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(lines[i], QStringLiteral("c%1 Moved: Moved forward by 1 frame").arg(i));
    }
}

// Ids have to be unique across clip, effect and parameter changes taken together, so they are
// gathered into one list before the check.
TEST(VersionDiff, EveryChangeHasARandomIdOfItsOwn)
{
    Clip graded = clipAt(QStringLiteral("a"), 0, 100);
    graded.editDetails().effects = {Effect{QStringLiteral("fx"),
                                           test::storedEffectType(QStringLiteral("blur")),
                                           true,
                                           {{QStringLiteral("radius"), 1}, {QStringLiteral("angle"), 0.5}},
                                           {}}};
    // Start and layer both change, which makes two clip changes for one clip, and both parameter
    // values change, which makes two parameter changes under one effect change.
    Clip regraded = graded;
    regraded.timelineStartFrame = 20;
    regraded.layerIndex = 2;
    regraded.editDetails().effects[0].parameters = {{QStringLiteral("radius"), 2}, {QStringLiteral("angle"), 1.0}};
    const TimelineDiff diff = diffOf(timelineOf({graded}), timelineOf({}, {regraded, clipAt(kId, 0, 5)}));
    QList<QUuid> ids;
    for (const ClipChange& change : diff.clipChanges)
        ids << change.id;
    for (const EffectChange& change : diff.effectChanges) {
        ids << change.id;
        for (const EffectParameterChange& parameter : change.parameterChanges())
            ids << parameter.id;
    }
    ASSERT_EQ(ids.size(), 6); // added, moved, relayered; the effect and its two parameters
    // A count of 1 means that an id matches only itself in the list. The version and variant
    // checks rule out null ids and ids derived from names.
    for (const QUuid& id : ids) {
        EXPECT_EQ(id.version(), QUuid::Random);
        EXPECT_EQ(id.variant(), QUuid::DCE);
        EXPECT_EQ(ids.count(id), 1);
    }
    // Structural changes hold their id as text; parsing it yields a null UUID if the text is not a
    // well-formed one.
    for (const StructuralChange& change : diff.structuralChanges)
        EXPECT_FALSE(QUuid::fromString(change.id).isNull());
}

// Changes must stay readable on their own. The snapshots end inside diffOf(), and the diff is
// destroyed below, so a change that merely pointed into either would be left dangling.
TEST(VersionDiff, ChangesKeepTheirClipsAndEffectsAfterTheDiffAndItsSnapshotsAreGone)
{
    Clip graded = clipAt(QStringLiteral("a"), 0, 100);
    graded.editDetails().effects = {Effect{QStringLiteral("fx"),
                                           test::storedEffectType(QStringLiteral("blur")),
                                           true,
                                           {{QStringLiteral("radius"), 1}},
                                           {}}};
    Clip moved = graded;
    moved.timelineStartFrame = 30;
    moved.editDetails().effects[0].parameters = {{QStringLiteral("radius"), 2}};
    // Held in an optional so that the diff can be destroyed in the middle of the test while the
    // copied changes live on.
    std::optional<TimelineDiff> diff = diffOf(timelineOf({graded}), timelineOf({moved, clipAt(kId, 200, 5)}));
    ASSERT_EQ(diff->clipChanges.size(), 2);
    ASSERT_EQ(diff->effectChanges.size(), 1);
    // The added clip comes first, then the moved one.
    const QList<ClipChange> clips = diff->clipChanges;
    // The copies have to be taken before the reset; everything read after it goes through them.
    const EffectChange effect = diff->effectChanges[0];
    diff.reset();

    EXPECT_EQ(clips[1].clipID(), QStringLiteral("a"));
    EXPECT_EQ(clips[1].details(), QStringLiteral("Moved forward by 30 frames"));
    ASSERT_NE(clips[1].fromState(), nullptr);
    EXPECT_EQ(clips[1].fromState()->startFrame, 0);
    EXPECT_EQ(clips[0].clipID(), kId);
    EXPECT_EQ(clips[0].fromState(), nullptr);
    EXPECT_EQ(clips[0].details(), QStringLiteral("New clip on layer 0 at frame 200"));
    EXPECT_EQ(effect.effectID(), QStringLiteral("fx"));
    EXPECT_EQ(effect.clipID(), QStringLiteral("a"));
    EXPECT_EQ(effect.effectType(), QStringLiteral("blur"));
    ASSERT_EQ(effect.parameterChanges().size(), 1u);
    EXPECT_EQ(effect.parameterChanges()[0].key, QStringLiteral("radius"));
    EXPECT_EQ(effect.parameterChanges()[0].fromValue, QStringLiteral("int(1)"));
    EXPECT_EQ(effect.parameterChanges()[0].toValue, QStringLiteral("int(2)"));
    // Built from separate values with the same id, and with the parameter changes copied along
    // with their own ids. Random ids take part here only because they are reused; a second diff
    // would give others.
    const EffectChange ownEffect(effect.id, EffectChangeType::modified, EffectSnapshot{u"fx"_s, u"a"_s, u"blur"_s, {}},
                                 {effect.parameterChanges().begin(), effect.parameterChanges().end()});
    EXPECT_EQ(ownEffect, effect);

    // A change made of its own clips reads and compares as one a diff made.
    const ClipChange own(clips[1].id, ClipChangeType::moved, *clips[1].fromState(), *clips[1].toState());
    EXPECT_EQ(own, clips[1]);
    EXPECT_EQ(own.details(), clips[1].details());
    EXPECT_NE(own, clips[0]);
}

// A capture is compared with the one just before it. The first has no predecessor, so it makes no
// diff and only snapshotsChanged is emitted; later ones also append to the history and replace the
// active diff.
TEST(VersionDiff, TheEngineNumbersSnapshotsAndKeepsEveryDiff)
{
    VersionArchaeologyEngine engine;
    QStringList order;
    QObject::connect(&engine, &VersionArchaeologyEngine::snapshotsChanged,
                     [&] { order << QStringLiteral("snapshots"); });
    QObject::connect(&engine, &VersionArchaeologyEngine::diffHistoryChanged,
                     [&] { order << QStringLiteral("history"); });
    QObject::connect(&engine, &VersionArchaeologyEngine::activeDiffChanged, [&] { order << QStringLiteral("active"); });
    Timeline timeline = timelineOf({clipAt(kId, 0, 100)});
    engine.captureSnapshot(timeline, QStringLiteral("Snapshot 1"), std::nullopt);
    EXPECT_EQ(engine.snapshots().size(), 1);
    EXPECT_EQ(engine.snapshots()[0].versionNumber, 1);
    EXPECT_FALSE(engine.activeDiff().has_value());
    EXPECT_TRUE(engine.diffHistory().isEmpty());
    EXPECT_EQ(order, QStringList{QStringLiteral("snapshots")});
    // Clearing the record makes its first three entries those of the second capture, the first one
    // that produces a diff.
    order.clear();
    for (int i = 2; i <= 10; ++i) {
        timeline.primaryStoryline.append(clipAt(QString::number(i), i * 100, 100));
        engine.captureSnapshot(timeline, QStringLiteral("Snapshot %1").arg(i), std::nullopt);
    }
    // The snapshot list is announced before the history, and the history before the active diff,
    // so a listener to the last signal has already been told of the other two.
    EXPECT_EQ(order.mid(0, 3),
              (QStringList{QStringLiteral("snapshots"), QStringLiteral("history"), QStringLiteral("active")}));
    EXPECT_EQ(engine.snapshots().size(), 10);
    // Ten snapshots have nine neighbouring pairs. The active diff is the last of the history, 9 to
    // 10, and carries the same id there.
    EXPECT_EQ(engine.diffHistory().size(), 9);
    ASSERT_TRUE(engine.activeDiff().has_value());
    EXPECT_EQ(engine.activeDiff()->fromVersion.versionNumber, 9);
    EXPECT_EQ(engine.activeDiff()->toVersion.versionNumber, 10);
    EXPECT_EQ(engine.activeDiff()->id, engine.diffHistory().last().id);

    // A clip deleted and later brought back under its id: removed, then added.
    Timeline without = timeline;
    // Index 0 is the clip named kId. The others keep their start frames, since removing an entry
    // from the list moves nothing, so the diff sees one removal and no moves.
    without.primaryStoryline.removeAt(0);
    engine.captureSnapshot(without, QStringLiteral("Snapshot 11"), std::nullopt);
    EXPECT_EQ(engine.activeDiff()->summary.clipsRemoved, 1);
    // Version 12 is compared with version 11, where the clip is absent, and not with version 10,
    // which had it. It therefore counts as added although its id has been seen before.
    engine.captureSnapshot(timeline, QStringLiteral("Snapshot 12"), std::nullopt);
    EXPECT_EQ(engine.activeDiff()->summary.clipsAdded, 1);
    EXPECT_EQ(engine.activeDiff()->clipChanges[0].clipID(), kId);
}

/// Everything a diff says but the change ids, which are random.
QStringList contentOf(const TimelineDiff& diff)
{
    // Flat text lets two diffs be compared with one list equality despite their random ids, and
    // lets a test look for one exact line. The order of the lines is that of the diff, so a
    // difference in order fails too.
    QStringList lines;
    for (const ClipChange& change : diff.clipChanges)
        lines << change.clipID() + u' ' + rawValue(change.changeType) + u' ' + change.details();
    for (const EffectChange& change : diff.effectChanges) {
        QString line = change.effectID() + u' ' + change.clipID() + u' ' + rawValue(change.changeType) + u' '
            + change.effectType();
        // A side without a value prints as a dash: a removed parameter reads look=string("warm")>-
        // and a new one look=->string("soft").
        for (const EffectParameterChange& parameter : change.parameterChanges())
            line += u' ' + parameter.key + u'=' + parameter.fromValue.value_or(u"-"_s) + u'>'
                + parameter.toValue.value_or(u"-"_s);
        lines << line;
    }
    for (const StructuralChange& change : diff.structuralChanges)
        lines << change.description;
    return lines;
}

/// The snapshot as a file holds it: every value read back on its own.
TimelineSnapshot readBack(const TimelineSnapshot& snapshot)
{
    // The check is an EXPECT because a fatal assertion needs a function that returns void. If the
    // JSON cannot be read, the failure is recorded and the caller goes on with whatever the copy
    // holds.
    TimelineSnapshot copy;
    EXPECT_TRUE(fromJson(toJson(snapshot), copy));
    return copy;
}

// What a diff of captured snapshots reports (their ids hashed at the capture)
// is exactly what it reports for the same snapshots read back from files, which
// share nothing: edited stacks, a stack moved to another clip, a stack two clips
// share, a parameter back at its old value after being changed, and one diff
// after another with the same stacks.
TEST(VersionDiff, CapturedSnapshotsDiffAsTheSameSnapshotsReadBackFromFiles)
{
    const auto effect = [](const QString& id, const QString& type, double exposure) {
        return Effect{id, test::storedEffectType(type), true, {{u"exposure"_s, exposure}, {u"look"_s, u"warm"_s}}, {}};
    };
    // Clips 0, 5, 10 and so on go to layer 1 as connected clips, 8 of the 40, and the other 32
    // form the storyline. Each has two effects with ids of their own.
    Timeline before;
    for (int i = 0; i < 40; ++i) {
        Clip clip = clipAt(u"clip-%1"_s.arg(i), i * 10, 10, i % 5 == 0 ? 1 : 0);
        clip.editDetails().effects = {effect(u"grade-%1"_s.arg(i), u"color_grade"_s, 0.25),
                                      effect(u"eq-%1"_s.arg(i), u"audio_eq"_s, 1)};
        (clip.layerIndex == 0 ? before.primaryStoryline : before.connectedClips).append(clip);
    }
    // Storyline clip `n` (every fifth clip is a connected one).
    const auto at = [](Timeline& t, int n) -> Clip& { return t.primaryStoryline[n - 1 - n / 5]; };
    Timeline after = before;
    // The index used by at() skips the connected clips: clip 7 is at 7 - 1 - 7 / 5 = 5, after
    // clips 1, 2, 3, 4 and 6. It must not be called with a multiple of five, which is not in the
    // storyline; 5 would give the entry of clip 4.
    at(after, 3).editDetails().effects[0].parameters.insert(u"exposure"_s, 0.5);
    at(after, 7).editDetails().effects[1].parameters.remove(u"look"_s);
    at(after, 9).editDetails().effects.removeLast();
    // Clip 12 takes clip 13's stack (one value, now on two clips).
    at(after, 12).editDetails() = at(after, 13).details();
    at(after, 21).timelineStartFrame += 4;

    const TimelineSnapshot first = TimelineSnapshot::capture(before, u"A"_s, 1, std::nullopt);
    const TimelineSnapshot second = TimelineSnapshot::capture(after, u"B"_s, 2, std::nullopt);
    // Only the exposure of clip 3 goes back to 0.25. The other edits stay, so the first and third
    // snapshots still differ, just not in grade-3.
    Timeline undone = after;
    at(undone, 3).editDetails().effects[0].parameters.insert(u"exposure"_s, 0.25);
    const TimelineSnapshot third = TimelineSnapshot::capture(undone, u"C"_s, 3, std::nullopt);

    // Pairs of pointers keep the snapshots themselves in use, so the same captured objects take
    // part in several diffs in a row. The second and third differ only in the one exposure value.
    for (const auto& [older, newer] :
         {std::pair{&first, &second}, std::pair{&second, &third}, std::pair{&first, &third}}) {
        const QStringList shared = contentOf(TimelineDiff::between(*older, *newer));
        EXPECT_EQ(shared, contentOf(TimelineDiff::between(readBack(*older), readBack(*newer))));
        // Without this, two diffs that both reported nothing would pass as equal.
        EXPECT_FALSE(shared.isEmpty());
    }
    const QStringList lines = contentOf(TimelineDiff::between(first, second));
    EXPECT_TRUE(lines.contains(u"grade-3 clip-3 Modified color_grade exposure=double(0.25)>double(0.5)"_s))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"eq-7 clip-7 Modified audio_eq look=string(\"warm\")>-"_s))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"eq-9 clip-9 Removed audio_eq"_s)) << lines.join(u'\n').toStdString();
    // Back at its old value: no change of grade-3 between the first and the third.
    EXPECT_FALSE(contentOf(TimelineDiff::between(first, third)).join(u'\n').contains(u"grade-3"_s));
}

// A captured snapshot keeps the hashes of its ids for the diff. Entries changed
// after the capture (an id renamed in place, another written over, entries
// removed so that the rest move up, one added) are hashed afresh: the diff reads
// as that of the same snapshots read back from files.
TEST(VersionDiff, IdsChangedAfterTheCaptureAreMatchedByWhatTheyAreNow)
{
    Timeline before;
    for (int i = 0; i < 30; ++i) {
        Clip clip = clipAt(u"clip-%1"_s.arg(i), i * 10, 10);
        clip.editDetails().effects = {
            Effect{u"fx-%1"_s.arg(i), test::storedEffectType(u"blur"_s), true, {{u"radius"_s, i}}, {}}};
        before.primaryStoryline.append(clip);
    }
    // This copy is edited before the capture, so the move of clip 4 is an ordinary change that the
    // capture has seen. The edits to newer further down come after it.
    Timeline after = before;
    after.primaryStoryline[4].timelineStartFrame += 3;
    const TimelineSnapshot older = TimelineSnapshot::capture(before, u"A"_s, 1, std::nullopt);
    TimelineSnapshot newer = TimelineSnapshot::capture(after, u"B"_s, 2, std::nullopt);

    // Renamed in place: the only holder of its characters writes them.
    newer.clips[2].clipID.detach();
    // Now "Clip-2", different in one letter's case only. Ids are matched exactly, so the result is
    // one added clip and one removed clip at the same frame.
    newer.clips[2].clipID[0] = u'C';
    newer.clips[5].clipID = u"renamed"_s;
    // No entry is called fx-6 any more, so the diff has to report that effect as removed even
    // though an entry still stands in its place.
    newer.effects[6].effectID = u"fx-7"_s; // now repeats a later id
    // Two entries go from the middle, so clip-12 moves from index 10 + 2 to index 10. Anything
    // kept by position at the capture no longer lines up with the entries from here on.
    newer.clips.remove(10, 2);
    newer.effects.remove(10, 2);
    newer.clips.append(ClipSnapshot::of(clipAt(u"clip-3"_s, 900, 10))); // a repeated id at the end

    const QStringList lines = contentOf(TimelineDiff::between(older, newer));
    EXPECT_EQ(lines, contentOf(TimelineDiff::between(readBack(older), readBack(newer))));
    EXPECT_TRUE(lines.contains(u"Clip-2 Added New clip on layer 0 at frame 20"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"clip-2 Removed Removed from layer 0 (was at frame 20)"_s))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"fx-6 clip-6 Removed blur"_s)) << lines.join(u'\n').toStdString();
}

// A captured snapshot keeps a hash of each effect's parameter texts, and the
// diff walks only the effects whose hashes differ. Texts that trade places
// between keys still differ; maps changed after the
// capture (a text written over, a map taken from another effect, one emptied,
// an entry removed) are compared as they are now; a map that only got data of
// its own, with the same texts, has no change. Every case reads as the diff of
// the same snapshots read back from files.
TEST(VersionDiff, ParameterTextsAreComparedAsTheyAreNowWhateverTheCaptureHashed)
{
    const auto effect = [](int i, const CodableValue::Object& parameters) {
        return Effect{u"fx-%1"_s.arg(i), test::storedEffectType(u"blur"_s), true, parameters, {}};
    };
    // The radius equals the clip's number, so each effect has texts that differ from its
    // neighbours' and a map taken from the wrong effect is noticed.
    Timeline before;
    for (int i = 0; i < 20; ++i) {
        Clip clip = clipAt(u"clip-%1"_s.arg(i), i * 10, 10);
        clip.editDetails().effects = {effect(i, {{u"radius"_s, i}, {u"look"_s, u"soft"_s}})};
        before.primaryStoryline.append(clip);
    }
    Timeline after = before;
    // Texts that trade places between the two keys.
    after.primaryStoryline[1].editDetails().effects = {effect(1, {{u"radius"_s, u"soft"_s}, {u"look"_s, 1}})};
    // Two texts swapped between keys of their own.
    before.primaryStoryline[2].editDetails().effects = {effect(2, {{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}})};
    after.primaryStoryline[2].editDetails().effects = {effect(2, {{u"a"_s, u"d"_s}, {u"c"_s, u"b"_s}})};
    // Both timelines must be complete before this point. What follows changes the snapshots only,
    // and there the parameters are already texts, hence "int(99)" and not the number 99.
    const TimelineSnapshot older = TimelineSnapshot::capture(before, u"A"_s, 1, std::nullopt);
    TimelineSnapshot newer = TimelineSnapshot::capture(after, u"B"_s, 2, std::nullopt);
    // A second, editable copy, so that the older side can also be changed after its capture.
    TimelineSnapshot olderNow = older;

    newer.effects[3].parameters.insert(u"radius"_s, u"int(99)"_s);
    // Effect 5 now holds the texts of effect 6. Both have the same look, so only the radius
    // differs, from int(5) to int(6).
    newer.effects[5].parameters = olderNow.effects[6].parameters;
    newer.effects[7].parameters.clear();
    // The text is taken from the older side, so the diff shows the look as gained by the newer
    // one.
    olderNow.effects[9].parameters.remove(u"look"_s);
    newer.effects[11].parameters.detach();
    olderNow.effects[12].parameters = QMap<QString, QString>(olderNow.effects[12].parameters.toStdMap());

    const QStringList lines = contentOf(TimelineDiff::between(olderNow, newer));
    EXPECT_EQ(lines, contentOf(TimelineDiff::between(readBack(olderNow), readBack(newer))));
    const QString all = lines.join(u'\n');
    // Within a line the parameters are in key order, look before radius, whatever order the edits
    // were made in.
    for (const QString& expected : {
             u"fx-1 clip-1 Modified blur look=string(\"soft\")>int(1) radius=int(1)>string(\"soft\")"_s,
             u"fx-2 clip-2 Modified blur a=string(\"b\")>string(\"d\") c=string(\"d\")>string(\"b\")"_s,
             u"fx-3 clip-3 Modified blur radius=int(3)>int(99)"_s,
             u"fx-5 clip-5 Modified blur radius=int(5)>int(6)"_s,
             u"fx-7 clip-7 Modified blur look=string(\"soft\")>- radius=int(7)>-"_s,
             u"fx-9 clip-9 Modified blur look=->string(\"soft\")"_s,
         })
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
    // Effects 1, 2, 3, 5, 7 and 9 change. The count also proves that 11 and 12 give no line: their
    // maps were detached or rebuilt with the same texts.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"fx-"_s); }), 6)
        << all.toStdString();
}

} // namespace
} // namespace oryn
