/*
 * Pastes a prepared set of clip attributes onto timeline clips and checks which of them arrive,
 * under which ids, and with what message and undo step. Every test starts with reset(), which
 * rebuilds both the targets and the clipboard, because a paste changes the first and one test
 * edits the second. The main table then varies selection, inspector clip and ticked flags, and
 * compares the order of the effects on t1 as well as their ids. Retiming and the taking of a copy
 * have tests of their own.
 */
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/PasteAttributesHandler.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "support/StoredEffectType.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// The id is stored a second time as a parameter, so two effects of the same type differ in content
// and not just in id.
Effect effect(const QString& id, const QString& type)
{
    Effect e;
    e.id = id;
    e.type = test::storedEffectType(type);
    e.enabled = true;
    e.parameters.insert(u"from"_s, CodableValue(id));
    return e;
}

// A default-made selection stands for everything ticked, so all flags are cleared first and the
// one named is set. A flag added to the type has to be cleared here too.
PasteAttributeSelection only(bool PasteAttributeSelection::*flag)
{
    PasteAttributeSelection s{false, false, false, false, false, false, false};
    s.*flag = true;
    return s;
}

class PasteAttributesHandlers : public HandlerTableTest {
public:
    // Must run before each paste that is checked on its own. It opens the timeline anew, so steps
    // count from zero, and then empties the messages and closed panels.
    void reset()
    {
        Clip t1 = clip(u"t1"_s, 0, 120);
        // Two grades and a chroma key on purpose: the grades show that a pasted grade replaces all
        // old ones, the key that an effect missing from the clipboard survives.
        t1.editDetails().effects = {effect(u"fg"_s, u"film_grain"_s), effect(u"cg"_s, u"color_grade"_s),
                                    effect(u"ck"_s, u"chroma_key"_s), effect(u"cg2"_s, u"color_grade"_s)};
        // Normal speed at 120 frames makes the refit easy to read; the clip runs backwards so that
        // a paste which lost the direction would show.
        t1.editDetails().speed = 1.0;
        t1.editDetails().reversed = true;
        SpeedKeyframe ramp;
        ramp.id = u"r"_s;
        ramp.velocity = 0.5;
        t1.editDetails().speedKeyframes = {ramp};
        Clip t2 = clip(u"t2"_s, 120, 120);
        open(timeline(u"T"_s, {t1, t2, clip(u"t3"_s, 240, 60)}));
        statuses.clear();
        closed.clear();

        // Starts from an empty copy, so a field that a test cleared or changed does not carry
        // over.
        copy = ClipAttributesCopy{};
        // Two blurs of the same type force a clash of the ids that the paste makes from type and
        // clip.
        copy.effects = {effect(u"a"_s, u"film_grain"_s), effect(u"b"_s, u"color_grade"_s),
                        effect(u"c"_s, u"gaussian_blur"_s), effect(u"d"_s, u"gaussian_blur"_s),
                        effect(u"e"_s, u"ken_burns"_s)};
        copy.audio.volume = 0.3;
        copy.speed = 2.0;
        SpeedKeyframe k;
        k.id = u"k"_s;
        k.velocity = 3.0;
        copy.speedKeyframes = {k};
        copy.retimerQuality = RetimerQuality::opticalFlow;
    }
    ClipAttributesCopy copy;
};

// In list order, because the tests also check where a pasted effect ends up.
QStringList idsOf(const Clip& clip)
{
    QStringList result;
    for (const Effect& e : clip.details().effects)
        result.append(e.id);
    return result;
}

TEST_F(PasteAttributesHandlers, TheTickedAttributesLandOnTheTargetsAsOneStep)
{
    struct Case {
        const char* name;
        QSet<QString> selection;
        QString inspector;
        PasteAttributeSelection flags;
        QString undoName; ///< empty: no step
        Status status;
        // True also for the row that changes nothing: there the sheet closes although no step is
        // made. Blocked rows leave it open.
        bool closes;
        // An empty list means that the effects are not compared, not that t1 should have none.
        QStringList t1Effects; ///< ids after, when checked
    };
    // In the first row the old grain fg gives way to the pasted one, while both grades and the key
    // stay; the clipboard's grade and Ken Burns are left out because they are not plain effects.
    // New ids join type and clip, and the second blur gets _2. With everything ticked only ck
    // survives, and the grade follows the plain effects although it stood second in the clipboard.
    // Three ids are selected there, but one has no clip, so the texts say 2.
    const Case cases[] = {
        {"effects only keeps the grade and adds the plain effects with distinct ids",
         {u"t1"_s},
         {},
         only(&PasteAttributeSelection::effects),
         u"Paste Attributes to 1 clip"_s,
         {u"Attributes pasted to 1 clip."_s, WorkspaceActionTone::success},
         true,
         {u"cg"_s, u"ck"_s, u"cg2"_s, u"film_grain_t1"_s, u"gaussian_blur_t1"_s, u"gaussian_blur_t1_2"_s}},
        {"grade replaces both grades with one at the end",
         {u"t1"_s},
         {},
         only(&PasteAttributeSelection::colorGrade),
         u"Paste Attributes to 1 clip"_s,
         {u"Attributes pasted to 1 clip."_s, WorkspaceActionTone::success},
         true,
         {u"fg"_s, u"ck"_s, u"color_grade_t1"_s}},
        {"everything on two, one deleted id not counted",
         {u"t1"_s, u"t2"_s, u"gone"_s},
         {},
         PasteAttributeSelection{},
         u"Paste Attributes to 2 clips"_s,
         {u"Attributes pasted to 2 clips."_s, WorkspaceActionTone::success},
         true,
         {u"ck"_s, u"film_grain_t1"_s, u"gaussian_blur_t1"_s, u"gaussian_blur_t1_2"_s, u"color_grade_t1"_s,
          u"ken_burns_t1"_s}},
        {"inspector clip when nothing is selected",
         {},
         u"t2"_s,
         only(&PasteAttributeSelection::audio),
         u"Paste Attributes to 1 clip"_s,
         {u"Attributes pasted to 1 clip."_s, WorkspaceActionTone::success},
         true,
         {}},
        {"no target",
         {},
         {},
         PasteAttributeSelection{},
         {},
         {u"Select a clip first."_s, WorkspaceActionTone::blocked},
         false,
         {}},
        {"only deleted targets",
         {u"gone"_s},
         {},
         PasteAttributeSelection{},
         {},
         {u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked},
         false,
         {}},
        {"nothing ticked changes nothing",
         {u"t1"_s},
         {},
         PasteAttributeSelection{false, false, false, false, false, false, false},
         {},
         {u"The clips already have these attributes."_s, WorkspaceActionTone::info},
         true,
         {}},
    };
    for (const Case& c : cases) {
        reset();
        store->setSelectedClipIDs(c.selection);
        const Timeline before = now();
        // The inspector id counts only when the selection is empty, as in the row that targets t2.
        PasteAttributesHandler::execute(context(c.inspector), copy, c.flags);
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
        }
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        EXPECT_EQ(closed, c.closes ? QStringList{u"showPasteAttributesSheet"_s} : QStringList()) << c.name;
        if (!c.t1Effects.isEmpty()) {
            EXPECT_EQ(idsOf(clipNow(u"t1"_s)), c.t1Effects) << c.name;
        }
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
        else
            EXPECT_EQ(now(), before) << c.name;
    }
}

TEST_F(PasteAttributesHandlers, SpeedRefitsTheClipAndKeepsItsDirectionAndTheRampIsPasted)
{
    reset();
    store->setSelectedClipIDs({u"t1"_s});
    // Speed and speed ramp are separate flags, so both are needed for the keyframes to come along.
    PasteAttributeSelection flags = only(&PasteAttributeSelection::speed);
    flags.speedKeyframes = true;
    PasteAttributesHandler::execute(context(), copy, flags);
    const Clip t1 = clipNow(u"t1"_s);
    EXPECT_EQ(t1.details().speed, 2.0);
    // The clipboard's direction was never set, so the target's own has to stay.
    EXPECT_EQ(t1.details().reversed, true);
    // 120 frames at speed 1.0 cover the same material in 120 / 2.0 = 60.
    EXPECT_EQ(t1.durationFrames, 60) << "twice as fast plays in half the frames";
    EXPECT_EQ(t1.details().speedKeyframes, copy.speedKeyframes);
    EXPECT_EQ(t1.details().retimerQuality, RetimerQuality::opticalFlow);

    // A clipboard without a speed keeps the target's.
    reset();
    // The flag stays ticked while the value is missing, so the paste must not fall back to some
    // default speed or length.
    copy.speed.reset();
    store->setSelectedClipIDs({u"t1"_s});
    PasteAttributesHandler::execute(context(), copy, only(&PasteAttributeSelection::speed));
    EXPECT_EQ(clipNow(u"t1"_s).details().speed, 1.0);
    EXPECT_EQ(clipNow(u"t1"_s).durationFrames, 120);

    // No clipboard or no timeline: nothing at all.
    statuses.clear();
    closed.clear();
    // The context names an existing clip, so the missing clipboard is the only reason for the
    // silence.
    PasteAttributesHandler::execute(context(u"t1"_s), std::nullopt, PasteAttributeSelection{});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(PasteAttributesHandlers, TheCopyTakesTheRetiming)
{
    reset();
    const ClipAttributesCopy taken = ClipAttributesCopy::of(clipNow(u"t1"_s));
    // The values are those reset() gave t1: reversed, one ramp keyframe, and four effects with
    // both grades among them, so the copy does not filter by type.
    EXPECT_EQ(taken.reversed, true);
    EXPECT_EQ(taken.speedKeyframes.size(), 1);
    EXPECT_EQ(taken.effects.size(), 4);
}

} // namespace
} // namespace oryn::test
