// Handlers whose rules show over several calls or several clips: split edits,
// solo, auditions, attribute and grade clipboards, compound clips, and the
// binding of slots and canvas callbacks.

#include "Core/Store/TimelineViewState.h"
#include "EditActionsFixture.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/PasteAttributesHandler.h"
#include "App/Editor/Edits/NewCompoundClip.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/CloudJob.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"
#include "support/StoredEffectType.h"

namespace oryn {
namespace {

using test::EditActionsTest;
using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

// Looks an id up in the whole timeline, storyline and connected clips alike. A missing id fails
// the test through EXPECT but still returns an empty clip, so the checks after it run on defaults
// instead of through a null pointer.
const Clip& clipIn(const Timeline& t, const char* id)
{
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller reads it.
    static const Clip none;
    const Clip* found = findClip(t, QString::fromLatin1(id));
    EXPECT_TRUE(found) << id;
    return found ? *found : none;
}

// Sets only id, type and the enabled flag and leaves the other fields at their defaults. The paste
// test compares whole Effect values, so a default changed here changes what that test expects.
Effect effect(const char* id, const char* type, bool enabled = true)
{
    Effect e;
    e.id = QString::fromLatin1(id);
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.enabled = enabled;
    return e;
}

// Checks the binding in two halves: that the advertised slot names are known and bound, then that
// callbacks which outlive their handlers turn into no-ops.
TEST_F(EditActionsTest, EverySlotBoundIsARealSlotAndWeakToTheHandlers)
{
    const QStringList names = TimelineEditActions::boundSlotNames();
    // A set drops duplicates, so equal sizes mean that no slot name is listed twice.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString& name : names) {
        EXPECT_TRUE(EditorCommandCenter::isSlotName(name)) << name.toStdString();
        EXPECT_TRUE(commands.hasAction(name)) << name.toStdString();
    }
    // The slots and canvas callbacks outlive the handlers harmlessly.
    auto gone = std::make_unique<TimelineEditActions>(*session, shell);
    // A second command center takes this binding, so the fixture's own one stays bound to the
    // handlers that the other tests use.
    EditorCommandCenter other;
    gone->bindSlots(other);
    // Taken before the reset on purpose: the callbacks must still be callable once the object that
    // made them is destroyed.
    const TimelineCanvasHandlers handlers = gone->canvasHandlers();
    gone.reset();
    const Timeline before = current();
    // Frame 150 lies inside b, which runs from 100 to 200. A callback that still reached living
    // handlers would cut there, so the unchanged timeline below really shows that nothing ran.
    store().seek(150);
    // The call still returns true: the slot stays bound in the command center, and only the work
    // behind it is gone.
    EXPECT_TRUE(other.call(QStringLiteral("bladeAtPlayhead")));
    handlers.bladeAtFrame(150, true, QString());
    handlers.clipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::bladeAtPlayhead));
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST_F(EditActionsTest, MenuEntriesWithoutAHandlerAreReportedUnavailable)
{
    // Support is asked per kind and without a session, since handles() is called on the class and
    // looks at the action alone.
    for (const K kind :
         {K::aiEnhanceColor, K::analyzeObjectTracker, K::detectSceneCuts, K::openPrecisionEditor, K::matchFrame})
        EXPECT_FALSE(TimelineEditActions::handles(ClipContextAction::plain(kind)));
    for (const K kind : {K::bladeAtPlayhead, K::pasteAttributes, K::applyTrackerToEffect, K::createStoryline,
                         K::breakApartStoryline, K::renameClip, K::changeDuration, K::customSpeed})
        EXPECT_TRUE(TimelineEditActions::handles(ClipContextAction::plain(kind)));
}

TEST_F(EditActionsTest, WithoutATimelineEveryMenuActionDoesNothing)
{
    // An id that names no timeline leaves the store without a current one. The ASSERT makes sure
    // of that, or the loop below would edit the fixture timeline.
    store().setSelectedTimelineID(QStringLiteral("none"));
    ASSERT_FALSE(store().currentTimeline());
    // Walks the enum by number from 0 up to breakApartStoryline. A kind whose value is higher than
    // that one is not covered, so the bound has to move when kinds are added behind it.
    for (int k = 0; k <= int(K::breakApartStoryline); ++k)
        actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K(k)));
    EXPECT_TRUE(store().undoStack().isEmpty());
    // Neither a step nor a message may result: without a timeline the menu actions stay silent
    // instead of reporting a refusal.
    EXPECT_FALSE(session->workspaceStatus());
}

// A clip has one signed audio offset: negative when the sound leads (J-Cut), positive when it
// trails (L-Cut). A new split edit overwrites the old one instead of adding to it.
TEST_F(EditActionsTest, SplitEditsReplaceEachOtherOneStepEach)
{
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::withFrames(K::jCut, 12));
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::withFrames(K::lCut, 5));
    // The J-Cut of 12 before this stored -12. Were the two added up, the result would be -7 and
    // not 5.
    EXPECT_EQ(clipIn(current(), "b").details().audioEditOffset, 5);
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::withFrames(K::lCut, 1));
    EXPECT_EQ(status(), QStringLiteral("L-Cut applied — audio trails video by 1 frame."));
    // The sign of the argument does not choose the direction. The J-Cut stores minus the
    // magnitude, so 12 gives -12 and -4 stays -4, while the message repeats the number as it was
    // passed.
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::withFrames(K::jCut, -4));
    EXPECT_EQ(clipIn(current(), "b").details().audioEditOffset, -4);
    EXPECT_EQ(status(), QStringLiteral("J-Cut applied — audio leads video by -4 frames."));
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::clearSplitEdit));
    EXPECT_FALSE(clipIn(current(), "b").details().audioEditOffset);
    // Four split edits and one clear, with one step for each call, even where the call only
    // replaces an earlier offset.
    EXPECT_EQ(store().undoStack().size(), 5);
}

// The second solo is an edit of its own that switches every clip on. It does not bring back which
// clips were disabled before the first one.
TEST_F(EditActionsTest, SoloTwiceEnablesEveryClipAgain)
{
    Timeline t = fixtureTimeline();
    // Index 1 of the connected clips is t. Being off before the solo, it shows the difference
    // between enabling everything and restoring the earlier state.
    t.connectedClips[1].disabled = true; // disabled before the solo
    load(t);
    select({QStringLiteral("b")});
    commands.call(QStringLiteral("soloSelectedClip"));
    // The same slot acts as a toggle: called again for the clip that is already soloed, it removes
    // the solo.
    commands.call(QStringLiteral("soloSelectedClip"));
    EXPECT_EQ(status(), QStringLiteral("Solo removed."));
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Unsolo"));
    const Timeline after = current();
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& c : *list)
            EXPECT_FALSE(c.disabled) << c.id.toStdString();
    // Solo and Unsolo are two recorded steps. The second call does not take the first one back
    // from the undo stack.
    EXPECT_EQ(store().undoStack().size(), 2);
}

// Walks one group of three takes forward past the end and back past the start, then finalizes it.
// Take numbers in the messages count from 1, the stored index from 0.
TEST_F(EditActionsTest, AuditionTakesWrapBothWaysAndFinalizeKeepsTheTake)
{
    Timeline t = fixtureTimeline();
    AuditionGroup group;
    group.id = QStringLiteral("g");
    group.clipID = QStringLiteral("b");
    group.alternateAssetIDs = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    t.auditionGroups = {group};
    // The link runs both ways: the group names its clip and the clip names its group. No pick
    // index is set here, which is the starting case of the first call below.
    t.primaryStoryline[1].editDetails().auditionGroupID = QStringLiteral("g");
    load(t);
    const auto pick = [&](K kind) {
        actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(kind));
    };
    pick(K::pickNextAuditionTake); // absent pick counts as take 1
    EXPECT_EQ(status(), QStringLiteral("Take 2 of 3 selected."));
    // From take 2 these two calls go to take 3 and then wrap round to take 1.
    pick(K::pickNextAuditionTake);
    pick(K::pickNextAuditionTake);
    EXPECT_EQ(status(), QStringLiteral("Take 1 of 3 selected."));
    pick(K::pickPrevAuditionTake);
    EXPECT_EQ(status(), QStringLiteral("Take 3 of 3 selected."));
    // Picking a take swaps the clip's own asset. Take 3 is index 2 of A, B, C, hence C here and 2
    // as the group's active index.
    EXPECT_EQ(clipIn(current(), "b").assetId, QStringLiteral("C"));
    EXPECT_EQ(current().auditionGroups[0].activeIndex, 2);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Audition: Prev Take"));
    // Finalizing drops the group and the clip's link to it but leaves the asset of the current
    // take in place.
    pick(K::finalizeAudition);
    EXPECT_TRUE(current().auditionGroups.isEmpty());
    EXPECT_EQ(clipIn(current(), "b").assetId, QStringLiteral("C"));
    EXPECT_FALSE(clipIn(current(), "b").details().auditionGroupID);
    // Three times next, once previous and the finalize: each pick is a step of its own.
    EXPECT_EQ(store().undoStack().size(), 5);

    // One take only: refused, nothing recorded.
    actions.handleClipContextAction(QStringLiteral("c"), ClipContextAction::plain(K::addToAudition));
    pick(K::pickNextAuditionTake); // b is no longer in an audition: silent
    actions.handleClipContextAction(QStringLiteral("c"), ClipContextAction::plain(K::pickNextAuditionTake));
    EXPECT_EQ(status(), QStringLiteral("No alternate takes — add more clips to the Audition."));
    EXPECT_EQ(store().undoStack().size(), 6);
}

// A stored pick outside the takes (a hand-edited or damaged document) must not
// index past the list: it wraps like any other pick.
TEST_F(EditActionsTest, AnAuditionPickOutsideTheTakesWraps)
{
    // Each row is the stored index, the take after "next" and the take after "previous", for three
    // takes. Stored 7: 8 mod 3 is 2, so take 3, and 6 mod 3 is 0, so take 1. Stored -7: -6 gives
    // take 1, and -8 wraps to 1, so take 2. C++ gives -8 % 3 as -2, so a bare remainder would
    // index before the list.
    for (const auto& [stored, next, previous] : {std::tuple{qint64(-1), 1, 2}, {7, 3, 1}, {-7, 1, 2}}) {
        Timeline t = fixtureTimeline();
        AuditionGroup group;
        group.id = QStringLiteral("g");
        group.alternateAssetIDs = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // The group's clipID is left unset, so the picks have to find the group through the clip's
        // auditionGroupID.
        t.auditionGroups = {group};
        t.primaryStoryline[1].editDetails().auditionGroupID = QStringLiteral("g");
        t.primaryStoryline[1].editDetails().auditionPickIndex = stored;
        load(t);
        actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::pickNextAuditionTake));
        EXPECT_EQ(status(), QStringLiteral("Take %1 of 3 selected.").arg(next)) << stored;
        // Brings the damaged index back, so that "previous" starts from the same stored value as
        // "next" did and not from the repaired one.
        store().undo();
        actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::pickPrevAuditionTake));
        EXPECT_EQ(status(), QStringLiteral("Take %1 of 3 selected.").arg(previous)) << stored;
        store().undo();
    }
}

// Copying comes from the clicked clip, pasting goes to the selection. However many clips are hit,
// the paste is one step and one undo restores them all.
TEST_F(EditActionsTest, PasteAttributesToTheSelectionIsOneStep)
{
    Timeline t = fixtureTimeline();
    t.primaryStoryline[0].editDetails().effects = {effect("e1", "color_grade")};
    t.primaryStoryline[0].editDetails().speed = 0.5;
    t.primaryStoryline[1].editDetails().effects = {effect("old", "blur")};
    load(t);
    // Runs before anything is copied, to pin the case of an empty clipboard.
    actions.handleClipContextAction(QStringLiteral("c"), ClipContextAction::plain(K::pasteAttributes));
    EXPECT_TRUE(store().undoStack().isEmpty()); // nothing copied yet: silent
    actions.handleClipContextAction(QStringLiteral("a"), ClipContextAction::plain(K::copyAttributes));
    EXPECT_EQ(status(), QStringLiteral("Attributes copied from \"A\"."));
    // Three clips and an id that names none, which is not counted.
    select({QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("ghost")});
    // The menu is opened on c, which is not selected. The paste goes to the selected clips and
    // leaves c alone.
    actions.handleClipContextAction(QStringLiteral("c"), ClipContextAction::plain(K::pasteAttributes));
    EXPECT_EQ(status(), QStringLiteral("Attributes pasted to 3 clips."));
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Paste Attributes to 3 clips"));
    const Timeline after = current();
    // The pasted effects replace the old blur instead of joining it. The new id is put together
    // from the effect type and the target clip, "color_grade" and "b", so copies pasted to several
    // clips do not share the id e1.
    EXPECT_EQ(clipIn(after, "b").details().effects, QList<Effect>{[] {
                  Effect e = effect("color_grade_b", "color_grade");
                  return e;
              }()});
    EXPECT_EQ(clipIn(after, "k").details().speed, 0.5);
    EXPECT_TRUE(clipIn(after, "c").details().effects.isEmpty()); // the menu's own clip is not selected
    store().undo();
    // Equality with the loaded timeline shows that the one undo takes back effects and speeds on
    // all three clips together.
    EXPECT_EQ(current(), t);
}

TEST_F(EditActionsTest, TheMenuCopyFillsTheOneClipboardEveryPasteReads)
{
    Timeline t = fixtureTimeline();
    t.primaryStoryline[0].editDetails().speed = 0.5;
    t.primaryStoryline[0].editDetails().reversed = true;
    load(t);
    actions.handleClipContextAction(QStringLiteral("a"), ClipContextAction::plain(K::copyAttributes));
    // Held by reference, not copied, because the test compares its address with the handlers' view
    // further down.
    const std::optional<ClipAttributesCopy>& shared = AttributeClipboard::of(store()).copy();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->speed, 0.5);
    EXPECT_EQ(shared->reversed, true) << "the copy takes the direction too";
    // Compares addresses and not values: two clipboards with equal contents would pass a value
    // check and still drift apart on the next copy.
    EXPECT_EQ(&actions.copiedAttributes(), &shared);

    // The sheet's paste reads the same clipboard.
    select({QStringLiteral("b")});
    // The flags are given by position, and only the fifth, speed, is set. Reordering the fields of
    // PasteAttributeSelection would change what this line asks for and still compile.
    PasteAttributeSelection speedOnly{false, false, false, false, true, false, false};
    PasteAttributesHandler::execute(PanelApplyContext::forSession(*session), shared, speedOnly);
    EXPECT_EQ(clipIn(current(), "b").details().speed, 0.5);
}

// Runs the grade clipboard through copy, paste and reset. Paste adds a grade on top of what a clip
// has, while reset removes every grade effect at once, whichever of the three types it is.
TEST_F(EditActionsTest, GradeCopyPasteAndReset)
{
    Timeline t = fixtureTimeline();
    // A switched-off grade does not count as one to copy, so the copy from a is refused although
    // the effect is there.
    t.primaryStoryline[0].editDetails().effects = {effect("off", "color_grade", false)};
    // Three different grade types with a blur among them. The blur is the control: it has to
    // survive the reset.
    t.primaryStoryline[1].editDetails().effects = {effect("g1", "color_grade"), effect("b1", "color_board"),
                                                   effect("x", "blur"), effect("a1", "advanced_color_grade")};
    load(t);
    store().setSelectedClipIDs({QStringLiteral("a")});
    commands.call(QStringLiteral("copyGrade"));
    EXPECT_EQ(status(), QStringLiteral("Selected clip has no color grade to copy."));
    store().setSelectedClipIDs({QStringLiteral("b")});
    commands.call(QStringLiteral("copyGrade"));
    EXPECT_EQ(status(), QStringLiteral("Grade copied — paste to apply."));

    select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    commands.call(QStringLiteral("pasteGrade"));
    EXPECT_EQ(status(), QStringLiteral("Grade pasted to 3 clips."));
    // Copying records nothing, and pasting to three clips records a single step.
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Paste Grade"));
    const Timeline pasted = current();
    // Four effects of its own plus the pasted one.
    EXPECT_EQ(clipIn(pasted, "b").details().effects.size(), 5); // the old grade stays
    // Collects the id of the pasted effect, the last in the list, from all three clips. Three
    // distinct ids mean that each clip got its own copy.
    QSet<QString> ids;
    for (const char* id : {"a", "b", "c"})
        ids.insert(clipIn(pasted, id).details().effects.last().id);
    EXPECT_EQ(ids.size(), 3);
    // The disabled grade of a is still there; the pasted one lies on top of it and is enabled.
    EXPECT_TRUE(clipIn(pasted, "a").details().effects.last().enabled);

    select({QStringLiteral("b")});
    commands.call(QStringLiteral("resetColorGrade"));
    EXPECT_EQ(status(), QStringLiteral("Color grade reset for 1 clip."));
    // Of five effects, four are grades (color_grade twice, color_board, advanced_color_grade).
    // They all go, the pasted one included, and the blur stays.
    ASSERT_EQ(clipIn(current(), "b").details().effects.size(), 1);
    EXPECT_EQ(clipIn(current(), "b").details().effects[0].type.name(), QStringLiteral("blur"));
    EXPECT_EQ(store().undoStack().size(), 2);
    store().undo();
    // The undo takes back the reset alone; the paste before it remains.
    EXPECT_EQ(current(), pasted);
}

// New Compound Clip from a clip's context menu is the Clip menu's command: the
// clips, the clicked one among them, move into the compound clip's own timeline,
// which takes their place, so the programme plays as it did; nothing is blanked
// or disabled.
TEST_F(EditActionsTest, NewCompoundClipFromTheContextMenuIsTheClipMenusCommand)
{
    const Timeline before = current();
    // The shape of a timeline with the new compound's id and timeline put aside.
    const auto shape = [](const Timeline& t) {
        // One line per clip, such as "a 0 100 on". A compound's id is replaced by a fixed word
        // because two runs create compounds with different ids, and comparing them would fail on
        // the id alone.
        QStringList lines;
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                lines << (c.type == NLEClipType::compound ? u"compound"_s : c.id) + u' '
                        + QString::number(c.timelineStartFrame) + u' ' + QString::number(c.durationFrames) + u' '
                        + (c.disabled ? u"off"_s : u"on"_s);
        return lines;
    };
    // Follows the first compound clip of the storyline to its nested timeline. Without one it
    // returns an empty timeline, so the later count checks fail instead of crashing.
    const auto inner = [this](const Timeline& t) {
        for (const Clip& c : t.primaryStoryline)
            if (c.type == NLEClipType::compound && c.details().compoundTimelineId)
                return store().project()->compoundTimelines->value(*c.details().compoundTimelineId);
        return Timeline();
    };

    // Clip › New Compound Clip (EditorCommandActions::makeCompoundClip runs this).
    select({u"a"_s, u"b"_s});
    ASSERT_TRUE(NewCompoundClip::run(store()).made);
    const Timeline byClipMenu = current();
    const Timeline nestedByClipMenu = inner(byClipMenu);
    ASSERT_EQ(store().undoStack().size(), 1);
    store().undo();
    // Both commands must start from the same timeline for their results to be comparable, hence an
    // ASSERT here and not an EXPECT.
    ASSERT_EQ(current(), before);

    // Right-clicking b with only a selected takes b in, as the selection the menu acts on.
    select({u"a"_s});
    actions.handleClipContextAction(u"b"_s, ClipContextAction::plain(K::createCompoundClip));
    // Only the start of the message is compared, since what follows belongs to the compound that
    // was just created.
    EXPECT_TRUE(status().startsWith(u"New compound clip Compound Clip "_s)) << status().toStdString();
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"New Compound Clip"_s);
    const Timeline byContextMenu = current();
    EXPECT_EQ(shape(byContextMenu), shape(byClipMenu));
    EXPECT_EQ(shape(inner(byContextMenu)), shape(nestedByClipMenu));
    // Exactly a and b. The connected clip k hangs on b but is not counted inside the compound.
    EXPECT_EQ(inner(byContextMenu).primaryStoryline.size() + inner(byContextMenu).connectedClips.size(), 2)
        << "both clips are inside";
    for (const QString& line : shape(byContextMenu))
        EXPECT_TRUE(line.endsWith(u" on"_s)) << line.toStdString() << ": nothing is switched off";

    // With nothing selected the clicked clip alone is wrapped.
    store().undo();
    select({});
    actions.handleClipContextAction(u"b"_s, ClipContextAction::plain(K::createCompoundClip));
    EXPECT_EQ(store().undoStack().size(), 1);
    // The selection rule seen from its empty end: b alone goes in, not a and b as before.
    EXPECT_EQ(inner(current()).primaryStoryline.size() + inner(current()).connectedClips.size(), 1);
}

// Runs the attribute kinds of the menu one after another on the same clip. Later calls build on
// the state left by earlier ones, so their order matters.
TEST_F(EditActionsTest, AttributeCasesOfTheMenu)
{
    const auto act = [&](const char* id, ClipContextAction a) {
        actions.handleClipContextAction(QString::fromLatin1(id), a);
    };
    // The part before the dot is taken over as the role: "dialogue.interview" sets the semantic
    // role to "dialogue".
    act("a", ClipContextAction::withText(K::assignSubrole, QStringLiteral("dialogue.interview")));
    EXPECT_EQ(clipIn(current(), "a").details().semanticRole, QStringLiteral("dialogue"));
    EXPECT_EQ(status(), QStringLiteral("Subrole set to \"dialogue.interview\"."));
    act("a", ClipContextAction::withText(K::assignSubrole, QStringLiteral("music")));
    // "music" has no dot, so it changes the subrole and leaves the role from the call before.
    EXPECT_EQ(clipIn(current(), "a").details().semanticRole, QStringLiteral("dialogue"));
    act("a", ClipContextAction::withText(K::assignSubrole, QString()));
    // An empty text is the way to clear: the subrole is then absent.
    EXPECT_FALSE(clipIn(current(), "a").details().subrole);
    EXPECT_EQ(status(), QStringLiteral("Subrole cleared."));

    act("a", ClipContextAction::withText(K::addKeyword, QStringLiteral("x")));
    // Adding the same keyword again leaves a single entry in the list.
    act("a", ClipContextAction::withText(K::addKeyword, QStringLiteral("x")));
    EXPECT_EQ(clipIn(current(), "a").details().keywords, QList<QString>{"x"});
    act("a", ClipContextAction::withText(K::removeKeyword, QStringLiteral("x")));
    EXPECT_FALSE(clipIn(current(), "a").details().keywords); // absent, not empty

    // The label is the speed in whole percent, so 0.333 reads 33%. The values 1.0 and -1.0 have
    // wording of their own instead of "100%" and "-100%".
    for (const auto& [speed, text] : {std::pair{0.333, "33% speed applied."},
                                      {2.0, "200% speed applied."},
                                      {1.0, "Normal speed applied."},
                                      {-1.0, "Reversed applied."}}) {
        act("a", ClipContextAction::withNumber(K::setSpeed, speed));
        EXPECT_EQ(status(), QString::fromUtf8(text));
    }
    act("a", ClipContextAction::withLabel(QStringLiteral("red")));
    EXPECT_EQ(status(), QStringLiteral("Red label applied."));
    act("a", ClipContextAction::withLabel(std::nullopt));
    EXPECT_EQ(status(), QStringLiteral("Color label cleared."));
    // Nothing to clear, or a label without a name: no step, and the reason.
    const qsizetype steps = store().undoStack().size();
    act("a", ClipContextAction::withLabel(std::nullopt));
    EXPECT_EQ(status(), QStringLiteral("Nothing was changed: \"A\" has no color label."));
    act("a", ClipContextAction::withLabel(QString()));
    EXPECT_EQ(status(), QStringLiteral("Nothing was changed: \"A\" has no color label."));
    EXPECT_EQ(store().undoStack().size(), steps);
    act("a", ClipContextAction::plain(K::freezeFrame));
    // A freeze frame is stored as speed 0, replacing the -1 of the loop above. The clip's length
    // on the timeline stays at 100 frames.
    EXPECT_EQ(clipIn(current(), "a").details().speed, 0.0);
    EXPECT_EQ(clipIn(current(), "a").durationFrames, 100);

    act("a", ClipContextAction::withText(K::setTransitionType, QStringLiteral("crossfade")));
    act("a", ClipContextAction::withFrames(K::setTransitionDuration, 12));
    // Alignment travels through the same action as the transition type, as a reserved text. It
    // changes the alignment of the transition that exists and does not set a type.
    act("a", ClipContextAction::withText(K::setTransitionType, QStringLiteral("__align_start__")));
    EXPECT_EQ(status(), QStringLiteral("Transition aligned: start on cut."));
    act("a", ClipContextAction::withText(K::setTransitionType, QStringLiteral("dip_black")));
    // Switching from crossfade to dip_black keeps the 12 frames and the alignment set before. Only
    // a clip without a transition starts from the defaults.
    EXPECT_EQ(clipIn(current(), "a").details().transitionOut->durationFrames, 12);
    EXPECT_EQ(clipIn(current(), "a").details().transitionOut->alignment, QStringLiteral("start_on_cut"));
    // Zero frames is accepted as a length and does not remove the transition; that takes the
    // separate action below.
    act("a", ClipContextAction::withFrames(K::setTransitionDuration, 0));
    EXPECT_EQ(status(), QStringLiteral("Transition duration set to 0 frames."));
    act("a", ClipContextAction::plain(K::removeTransition));
    EXPECT_FALSE(clipIn(current(), "a").details().transitionOut);

    act("k", ClipContextAction::withText(K::applyTrackerToEffect, QStringLiteral("fx")));
    // Linking the same effect again does not list it twice, and the first call creates the tracker
    // data that k did not have.
    act("k", ClipContextAction::withText(K::applyTrackerToEffect, QStringLiteral("fx")));
    EXPECT_EQ(clipIn(current(), "k").details().objectTrackerData, (ObjectTrackerData{0, {QStringLiteral("fx")}}));
    // "K" is no multicam clip: there is no angle to switch to, and nothing changes.
    const qsizetype beforeSwitch = store().undoStack().size();
    act("k", ClipContextAction::withText(K::switchAngle, QStringLiteral("cam 2")));
    EXPECT_EQ(status(), QStringLiteral("\"K\" has no angle \"cam 2\"."));
    EXPECT_EQ(store().undoStack().size(), beforeSwitch);
}

TEST_F(EditActionsTest, ReplaceAndRevealFromTheBrowser)
{
    Timeline t = fixtureTimeline();
    // A source range far from zero, so that the replacement's range can be told apart from the old
    // one.
    t.primaryStoryline[1].sourceInFrame = 200;
    t.primaryStoryline[1].sourceOutFrame = 300;
    load(t);
    window([](EditorWindowState& w) { w.selectedBrowserAssetID = QStringLiteral("m1"); });
    // "Interview" has 50 frames: the 100 of B would run past its end.
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::replaceFromBrowser));
    EXPECT_TRUE(status().contains(QStringLiteral("past the end of its 50-frame media"))) << status().toStdString();
    EXPECT_EQ(clipIn(current(), "b").assetId, QStringLiteral("A1"));
    // Media of 300 frames would also hold the old range of 200 to 300. The range of 0 to 100
    // expected below therefore shows that the new clip reads from the start of its media instead
    // of keeping the old in point.
    store().updateProject([](Project& p) { p.mediaAssets[0].durationFrames = 300; });
    actions.handleClipContextAction(QStringLiteral("b"), ClipContextAction::plain(K::replaceFromBrowser));
    EXPECT_EQ(status(), QStringLiteral("Replaced \"B\" with \"Interview\"."));
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Replace with \"Interview\""));
    const Clip& b = clipIn(current(), "b");
    EXPECT_EQ(b.assetId, QStringLiteral("m1"));
    EXPECT_EQ(b.sourceInFrame, 0);
    EXPECT_EQ(b.sourceOutFrame, 100);
    // Start and length on the timeline stay those of the replaced clip, so its neighbours do not
    // move.
    EXPECT_EQ(b.timelineStartFrame, 100);

    actions.handleClipContextAction(QStringLiteral("t"), ClipContextAction::plain(K::revealInBrowser));
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("m1")); // a title has no media
    actions.handleClipContextAction(QStringLiteral("c"), ClipContextAction::plain(K::revealInBrowser));
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("A2"));
    EXPECT_EQ(status(), QStringLiteral("Revealed \"C\" in browser."));
}

TEST_F(EditActionsTest, DeletingOnlyGapsAlwaysClosesThem)
{
    Timeline t = fixtureTimeline();
    // The gap takes the place and span of b, so closing it has a visible effect: c has to move up.
    t.primaryStoryline[1] = make(QStringLiteral("g"), 100, 100, std::nullopt, 0, NLEClipType::gap);
    load(t);
    select({QStringLiteral("g")});
    commands.call(QStringLiteral("deleteSelectionKeepGap"));
    // The slot was asked to keep a gap, but for a selection of gaps it deletes and closes. The
    // message is then the plain one, without "gap kept".
    EXPECT_EQ(status(), QStringLiteral("Deleted."));
    EXPECT_EQ(test::idsOf(current().primaryStoryline), (QList<QString>{"a", "c"}));
}

TEST_F(EditActionsTest, PastedTitlesGoToTheConnectedClipsAndKeepTheClipboardName)
{
    store().setSelectedClipIDs({QStringLiteral("t")});
    shell.copySelection();
    // Frame 500 lies behind every clip of the fixture, so the first paste lands exactly at the
    // playhead.
    store().seek(500);
    commands.call(QStringLiteral("pasteAtPlayhead"));
    commands.call(QStringLiteral("pasteAtPlayhead"));
    const Timeline after = current();
    ASSERT_EQ(after.connectedClips.size(), 4);
    // Both copies are named after the clip in the clipboard. Had the first paste renamed it there,
    // the second would read "T copy copy".
    EXPECT_EQ(after.connectedClips[2].name, QStringLiteral("T copy"));
    EXPECT_EQ(after.connectedClips[3].name, QStringLiteral("T copy"));
    // T is 40 frames long, so the copy at 500 occupies the lane up to 540, where the next check
    // expects the second one.
    EXPECT_EQ(after.connectedClips[2].timelineStartFrame, 500);
    // The second lands on the first; the store's constraint pass pushes it along its lane.
    EXPECT_EQ(after.connectedClips[3].timelineStartFrame, 540);
    EXPECT_EQ(shell.copiedClip()->name, QStringLiteral("T"));
}

// The messages turn frames into minutes and seconds in two ways, which only show apart at rates
// that are not whole numbers.
TEST_F(EditActionsTest, BladeMessagesAtOddFrameRates)
{
    Timeline t = fixtureTimeline();
    t.frameRate = 29.97;
    load(t);
    store().seek(3725);
    commands.call(QStringLiteral("bladeAllAtPlayhead"));
    // The slot divides by the whole part of the rate: 3725 / 29 is 128 full seconds, or 2:08. With
    // 30 it would be 124 seconds, 2:04.
    EXPECT_EQ(status(), QStringLiteral("Blade All at 2:08."));
    // No clip spans frame 1950, so this call is silent and the message of the slot above must
    // still stand.
    actions.handleBladeAtFrame(1950, true); // nothing there
    EXPECT_EQ(status(), QStringLiteral("Blade All at 2:08."));
    actions.handleBladeAtFrame(250, true);
    EXPECT_EQ(status(), QStringLiteral("Blade All at 0:08.")); // 29.97 rounds to 30

    // A rate below one is the edge case: its whole part is 0 and cannot be divided by, so the slot
    // shows 0:00.
    t.frameRate = 0.5;
    load(t);
    commands.call(QStringLiteral("bladeAllAtPlayhead"));
    EXPECT_EQ(status(), QStringLiteral("Blade All at 0:00."));
    // Here the divisor is raised to 1, so the playhead, still at 3725 after the load, reads as
    // 3725 seconds: 62 minutes and 5 seconds.
    actions.bladeAllNonGapAtPlayhead();
    EXPECT_EQ(status(), QStringLiteral("Blade All at 62:05.")); // the button divides by 1
}

// These callbacks change how the timeline is shown, not what is in it, so the undo stack has to
// stay empty throughout.
TEST_F(EditActionsTest, ZoneCallbacksScrollZoomAndFlipTheDisplay)
{
    store().viewState().setVisibleFrameRange({100, 400});
    // The argument is the new first frame and not a distance. The width of 300 frames is kept,
    // giving 1000 to 1300; a distance would give 1100.
    actions.scrollViewport(1000);
    EXPECT_EQ(store().viewState().visibleFrameRange(), (TimelineViewport{1000, 1300}));

    store().viewState().setTimelinePixelsPerFrame(2.4);
    // One zoom step multiplies by 1.15. From 2.4 that would be 2.76, so the result stops at the
    // upper limit of 2.5.
    actions.scrollZoom(1);
    EXPECT_EQ(store().viewState().timelinePixelsPerFrame(), 2.5);
    store().viewState().setTimelinePixelsPerFrame(1.0);
    actions.scrollZoom(0); // no delta zooms out
    EXPECT_DOUBLE_EQ(store().viewState().timelinePixelsPerFrame(), 1.0 / 1.15);
    // Far below the lower limit, so the scale stops at 0.02 pixels per frame.
    actions.zoomBy(0.0001);
    EXPECT_EQ(store().viewState().timelinePixelsPerFrame(), 0.02);
    // NaN compares false with everything, so a plain clamp would let it through and spoil the
    // scale for good. The call has to leave the old value.
    actions.zoomBy(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(store().viewState().timelinePixelsPerFrame(), 0.02);

    actions.toggleTimelineWaveforms();
    actions.toggleTimelineClipNames();
    // The clip names are toggled twice and end up as they began, the waveforms once. Both flags
    // start out on.
    actions.toggleTimelineClipNames();
    EXPECT_FALSE(session->windowState().showTimelineWaveforms);
    EXPECT_TRUE(session->windowState().showTimelineClipNames);
    actions.setDestinationLanes({true, false, true});
    EXPECT_EQ(session->windowState().destinationLanes, (DestinationLanes{true, false, true}));
    EXPECT_TRUE(store().undoStack().isEmpty());

    CloudJob running;
    running.status = CloudJobStatus::running;
    running.progress = 0.5;
    CloudJob queued;
    CloudJob done;
    done.status = CloudJobStatus::succeeded;
    done.progress = 1;
    // The mean over unfinished jobs: 0.5 for the running one and 0 for the queued one, divided by
    // 2. Counting the finished job too would give 1.5 / 3, or 0.5.
    EXPECT_EQ(TimelineEditActions::backgroundRenderProgress({running, queued, done}), 0.25);
    // With finished jobs alone there is no progress to show.
    EXPECT_FALSE(TimelineEditActions::backgroundRenderProgress({done}));
}

TEST_F(EditActionsTest, AddSelectedAssetPlacesVideoAtTheEndAndAudioAtThePlayhead)
{
    actions.addSelectedAssetToTimeline(QStringLiteral("nope"));
    EXPECT_EQ(status(), QStringLiteral("Select imported media first."));
    // The id is put into the browser selection before the asset is looked up, so it stays there
    // even though the placement is refused.
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, QStringLiteral("nope"));

    store().seek(40);
    actions.addSelectedAssetToTimeline(QStringLiteral("m1"));
    EXPECT_EQ(status(), QStringLiteral("Added Interview to timeline."));
    // Video ignores the playhead at 40 and goes behind c, which ends at 300.
    EXPECT_EQ(current().primaryStoryline.last().timelineStartFrame, 300);

    actions.addSelectedAssetToTimeline(QStringLiteral("m2"));
    const Clip& audio = current().connectedClips.last();
    // An asset without a known length gets the minimum of one frame on this path, while the
    // connect command gives the same asset ten seconds.
    EXPECT_EQ(audio.durationFrames, 1); // no length, no fallback here
    EXPECT_EQ(audio.timelineStartFrame, 40);
    EXPECT_EQ(audio.details().relationshipType, ClipRelationshipType::connected);
    // One step for each asset placed; the refused id recorded none.
    EXPECT_EQ(store().undoStack().size(), 2);
}

} // namespace
} // namespace oryn
