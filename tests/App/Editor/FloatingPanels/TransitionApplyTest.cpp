/*
 * Applies transitions and title animations to a selected clip and checks what the store keeps. The
 * code under test gets a context with the store, the selected clip's id and two reporting
 * functions, and its edits are read back from a copy of the current timeline. Undo step names and
 * status messages are checked along with the stored values.
 */
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/Json.h"
#include "Views/Panels/Titles/TitleAnimations/TitleAnimationsEffectWriter.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class TransitionApplyTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)})}));
    }
    // Requests to close a panel are dropped here; the title animation test puts its own function
    // in their place.
    PanelApplyContext context(const QString& selected)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [](const QString&) {}};
    }
    // The transition is returned by value because the timeline copy ends with this call. The id
    // must name an existing clip.
    std::optional<TransitionEffect> transitionOf(const QString& id)
    {
        const Timeline t = *store->currentTimeline();
        return PanelApply::findClip(t, id)->details().transitionOut;
    }

    std::unique_ptr<EditorStore> store;
    QStringList statuses;
};

// The browser hands an id and seconds; the selected clip's out transition takes
// them as whole frames at the timeline's 30 fps, one "Apply Transition" step.
TEST_F(TransitionApplyTest, TheSelectedClipTakesTheTransitionAsOneStep)
{
    // Lengths are rounded to the nearest frame and never fall below one. At 30 fps, 0.05 s is 1.5
    // frames and becomes 2, 0.01 s is 0.3 and is raised to 1, and -2.0 s also ends at 1.
    const struct {
        const char* id;
        double seconds;
        qint64 frames;
    } cases[] = {{"flow", 1.0, 30}, {"wipe_up", 0.5, 15},    {"fade_black", 0.8, 24}, {"push_left", 0.01, 1},
                 {"cube", -2.0, 1}, {"glitch", 1.0 / 60, 1}, {"flash", 0.05, 2}};
    for (const auto& c : cases) {
        // Every case adds to the same stack, so the count is taken again for each one.
        const qsizetype steps = store->undoStack().size();
        HostedPanelCallbacks::handleApplyTransition(context(u"c1"_s), QString::fromLatin1(c.id), c.seconds);
        const auto t = transitionOf(u"c1"_s);
        ASSERT_TRUE(t) << c.id;
        EXPECT_EQ(t->type, QString::fromLatin1(c.id));
        EXPECT_EQ(t->durationFrames, c.frames) << c.id;
        EXPECT_EQ(t->alignment, u"centered"_s);
        EXPECT_TRUE(t->parameters.isEmpty());
        EXPECT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), u"Apply Transition"_s);
        EXPECT_EQ(statuses.last(), u"Transition '"_s + QString::fromLatin1(c.id) + u"' applied."_s);
    }
    EXPECT_FALSE(transitionOf(u"c2"_s));
    // Nothing selected, an unknown clip or a length that is no number: nothing happens.
    const qsizetype steps = store->undoStack().size();
    HostedPanelCallbacks::handleApplyTransition(context({}), u"flow"_s, 1.0);
    HostedPanelCallbacks::handleApplyTransition(context(u"nope"_s), u"flow"_s, 1.0);
    // c2 is a real clip, so the length that is not a number is the one reason left to refuse.
    HostedPanelCallbacks::handleApplyTransition(context(u"c2"_s), u"flow"_s, std::nan(""));
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_FALSE(transitionOf(u"c2"_s));
}

// "Apply Animation" stores the settings on the clip as one named step, replacing an
// earlier animation, and closes the panel.
TEST_F(TransitionApplyTest, TitleAnimationSettingsAreStoredOnTheSelectedClip)
{
    // Declared before the context, whose function holds a reference to it.
    QStringList closed;
    PanelApplyContext c = context(u"c1"_s);
    c.closePanel = [&](const QString& flag) { closed.append(flag); };
    TitleAnimationSettings settings;
    settings.presetID = u"P1"_s;
    settings.duration = 1.25;
    settings.strength = 2;
    TitleAnimationsEffectWriter::write(c, settings);
    // A second write with another preset must replace the first effect, which is why one effect is
    // expected below and the id is P2.
    settings.presetID = u"P2"_s;
    TitleAnimationsEffectWriter::write(c, settings);
    // The copy must stay alive while clip and e are in use, since both point into it.
    const Timeline t = *store->currentTimeline();
    const Clip* clip = PanelApply::findClip(t, u"c1"_s);
    ASSERT_EQ(clip->details().effects.size(), 1);
    const Effect& e = clip->details().effects.first();
    EXPECT_EQ(e.type, EffectTypeName::titleAnimation);
    EXPECT_EQ(std::get<QString>(e.parameters.value(u"presetID"_s).value), u"P2"_s);
    EXPECT_EQ(std::get<double>(e.parameters.value(u"duration"_s).value), 1.25);
    // The separate parameters hold single values, while settingsJSON holds the full record.
    // Reading it into a default object and comparing the two shows that no compared field was lost
    // on the way.
    TitleAnimationSettings back;
    const auto json = parseJson(std::get<QString>(e.parameters.value(u"settingsJSON"_s).value).toUtf8());
    ASSERT_TRUE(json);
    ASSERT_TRUE(fromJson(*json, back));
    EXPECT_EQ(back, settings);
    EXPECT_EQ(store->undoStack().last()->name(), u"Title Animation: P2"_s);
    EXPECT_EQ(statuses.last(), u"Title animation applied."_s);
    // Both writes ask for the panel to close, so the flag appears twice.
    EXPECT_EQ(closed, (QStringList{u"showTitleAnimationsPanel"_s, u"showTitleAnimationsPanel"_s}));
}

} // namespace
} // namespace oryn::test
