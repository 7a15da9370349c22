// The effects browser's rows applied: each through the engine that draws it, as
// one named step on the selected clips.
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/BrowserProxyHandlers.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::BrowserProxyHandlers;

// Every test starts with three touching 60-frame clips: "a" from frame 0, "b" from 60 and "c" from
// 120. Nothing is selected here, so a test that leaves the selection alone applies its row through
// the inspector clip named in its context.
class EffectsBrowserApply : public HandlerTableTest {
public:
    // Runs before each test and is also called by hand inside the table loops, where it puts a
    // freshly opened timeline under each row.
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        open(timeline(u"T"_s, {clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60), clip(u"c"_s, 120, 60)}));
    }
    // Gives the names in chain order and keeps duplicates, so comparing the list also catches a
    // wrong order or an effect added twice.
    QStringList typesOn(const QString& id) const
    {
        QStringList out;
        for (const Effect& e : clipNow(id).details().effects)
            out.append(e.type.name());
        return out;
    }
};

TEST_F(EffectsBrowserApply, AnEffectGoesOnEverySelectedClipAsOneNamedStep)
{
    // The selection holds "a" and "b" while the context names "c", so the result shows which of
    // the two decides the target.
    store->setSelectedClipIDs({u"a"_s, u"b"_s});
    const Timeline before = now();
    const qsizetype stepsBefore = steps();
    H::applyBrowserRow(context(u"c"_s), u"blur_gaussian"_s);
    // Two clips change but the count may grow by one only; a step per clip would make it two.
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(lastStep(), u"Add Effect: Gaussian Blur"_s);
    EXPECT_EQ(typesOn(u"a"_s), QStringList{u"gaussian_blur"_s});
    EXPECT_EQ(typesOn(u"b"_s), QStringList{u"gaussian_blur"_s});
    EXPECT_TRUE(typesOn(u"c"_s).isEmpty()) << "the inspector clip counts only without a selection";
    EXPECT_EQ(lastStatus(), (Status{u"Applied Gaussian Blur."_s, WorkspaceActionTone::success}));
    EXPECT_TRUE(closed.isEmpty()) << "the browser stays open";
    expectRoundTrip(before, "blur");
}

TEST_F(EffectsBrowserApply, EachKindOfRowReachesItsEngine)
{
    // Each case fills either effectType or transition and leaves the other empty, which skips that
    // block of checks.
    struct Case {
        const char* row;
        const char* effectType; ///< added to clip "a", or empty
        const char* transition; ///< clip "a"'s out transition, or empty
        qint64 transitionFrames;
        const char* step;
    };
    // The row id, the stored type and the step title are separate names: "noise_gate" is stored as
    // "audio_gate" and titled "Noise Gate". A mix-up between them fails here.
    const Case cases[] = {
        {"keyer", "chroma_key", "", 0, "Add Effect: Keyer"},
        {"luma_keyer", "luma_key", "", 0, "Add Effect: Luma Keyer"},
        {"compressor", "compressor", "", 0, "Add Effect: Compressor"},
        {"noise_gate", "audio_gate", "", 0, "Add Effect: Noise Gate"},
        {"dip_to_black", "", "dip_black", 15, "Apply Transition: Dip to Black"},
        {"spin", "", "spin_zoom", 15, "Apply Transition: Spin"},
        {"crossfade", "", "crossfade", 15, "Apply Transition: Cross Dissolve"},
    };
    for (const Case& c : cases) {
        // Without a new timeline the second row would find the first row's effect still on "a",
        // and the size check would see 2 instead of 1.
        SetUp();
        H::applyBrowserRow(context(u"a"_s), QString::fromLatin1(c.row));
        EXPECT_EQ(lastStep(), QString::fromUtf8(c.step)) << c.row;
        const Clip a = clipNow(u"a"_s);
        // Reads the first character, which is the terminating zero for an empty string.
        if (*c.effectType) {
            // Must stop the test here, since first() on an empty list is invalid.
            ASSERT_EQ(a.details().effects.size(), 1) << c.row;
            EXPECT_EQ(a.details().effects.first().type.name(), QString::fromLatin1(c.effectType)) << c.row;
            EXPECT_TRUE(a.details().effects.first().enabled) << c.row;
        }
        if (*c.transition) {
            ASSERT_TRUE(a.details().transitionOut) << c.row;
            EXPECT_EQ(a.details().transitionOut->type, QString::fromLatin1(c.transition)) << c.row;
            EXPECT_EQ(a.details().transitionOut->durationFrames, c.transitionFrames) << c.row;
            EXPECT_TRUE(a.details().effects.isEmpty()) << c.row << ": a transition is no effect";
        }
    }
    // The keyer starts from the keyer's own values, which the inspector reads back.
    SetUp();
    H::applyBrowserRow(context(u"a"_s), u"keyer"_s);
    const std::optional<KeyerParams> keyer = KeyerParams::fromEffects(clipNow(u"a"_s).details().effects);
    ASSERT_TRUE(keyer);
    // Compares the parameters as a whole against a default-constructed set, so a row that writes a
    // differing start value fails.
    EXPECT_EQ(*keyer, KeyerParams{});
}

TEST_F(EffectsBrowserApply, AGeneratorRowInsertsItsClipAtThePlayhead)
{
    // Frame 60 is the cut where "a" ends and "b" begins.
    store->seek(60);
    H::applyBrowserRow(context(u"a"_s), u"gen_solid"_s);
    // The local copy keeps the storyline alive while the iterator found below points into it.
    const Timeline t = now();
    // The inserted clip's id is not known to the test, so it is looked up by its type.
    const auto it = std::find_if(t.primaryStoryline.cbegin(), t.primaryStoryline.cend(),
                                 [](const Clip& c) { return c.type == NLEClipType::generated; });
    ASSERT_NE(it, t.primaryStoryline.cend());
    EXPECT_TRUE(store->selectedClipIDs().contains(it->id));
    ASSERT_EQ(it->details().effects.size(), 1);
    EXPECT_EQ(it->details().effects.first().type, EffectTypeName::solidColor);
}

TEST_F(EffectsBrowserApply, RowsThatCannotApplySayWhyAndChangeNothing)
{
    // An empty inspector means that the context names no clip; a status of nullopt means that no
    // message at all is expected.
    struct Case {
        const char* name;
        const char* row;
        QString inspector;
        std::optional<Status> status;
    };
    const Case cases[] = {
        {"panel row without a host", "lens_flare", u"a"_s,
         Status{u"Lens Flare is made in its own panel, which cannot be opened here."_s, WorkspaceActionTone::blocked}},
        {"no clip", "blur_gaussian", {}, Status{u"Select a clip first."_s, WorkspaceActionTone::blocked}},
        {"unknown row", "no_such_row", u"a"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SetUp();
        // The unknown row expects no status, so a message left from an earlier case must not be
        // found.
        statuses.clear();
        const Timeline before = now();
        const qsizetype stepsBefore = steps();
        // No panel-opening callback is passed, which is what blocks the "lens_flare" row.
        H::applyBrowserRow(context(c.inspector), QString::fromLatin1(c.row));
        EXPECT_EQ(steps(), stepsBefore) << c.name;
        // Catches a change that was made without recording a step, which the count alone would
        // miss.
        EXPECT_EQ(now(), before) << c.name;
        EXPECT_EQ(lastStatus(), c.status) << c.name;
    }
}

TEST_F(EffectsBrowserApply, AnEffectThatDrawsOnceIsNotAddedTwice)
{
    H::applyBrowserRow(context(u"a"_s), u"curves"_s);
    // Taken after the first apply, so the check below measures the second one alone.
    const qsizetype stepsAfterFirst = steps();
    H::applyBrowserRow(context(u"a"_s), u"curves"_s);
    EXPECT_EQ(steps(), stepsAfterFirst);
    EXPECT_EQ(typesOn(u"a"_s), QStringList{u"color_curves"_s});
    EXPECT_EQ(lastStatus(), (Status{u"Color Curves is already applied."_s, WorkspaceActionTone::blocked}));
    // Effects that draw every instance stack.
    H::applyBrowserRow(context(u"a"_s), u"blur_gaussian"_s);
    H::applyBrowserRow(context(u"a"_s), u"blur_gaussian"_s);
    // The full list shows three things: the refused second "curves" left nothing behind, both
    // blurs are kept, and new effects go to the end.
    EXPECT_EQ(typesOn(u"a"_s), (QStringList{u"color_curves"_s, u"gaussian_blur"_s, u"gaussian_blur"_s}));
}

} // namespace
} // namespace oryn::test
