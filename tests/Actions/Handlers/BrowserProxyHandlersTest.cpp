/*
 * Checks what a panel pick does to a clip or its media: adding an effect by name, switching an
 * asset's proxy use, and setting a transition of a given length. Each test walks a table, passes
 * the handler a context over the fixture's store, and compares the message, the stored state or
 * both with the row. The context's callbacks append to fixture lists that survive a replaced
 * store, so messages pile up until a test clears them.
 */
#include "Actions/Handlers/BrowserProxyHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EffectPresetStore.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::BrowserProxyHandlers;

class BrowserProxyHandlers : public HandlerTableTest {
public:
    // The presets come last because they are built on the defaults of the store made just before
    // them.
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        Project p = project({timeline(u"T"_s, {clip(u"a"_s, 0, 60)})});
        MediaAsset asset;
        asset.id = u"M1"_s;
        asset.name = u"Interview"_s;
        p.mediaAssets = {asset};
        store = makeStore(p);
        presets = std::make_unique<EffectPresetStore>(store->defaults());
    }
    std::unique_ptr<EffectPresetStore> presets;
};

TEST_F(BrowserProxyHandlers, TheEffectsBrowserNamesWhatItAdded)
{
    struct Case {
        const char* name;
        QString inspector;
        QString effect;
        Status status;
        qsizetype effectsAfter;
        QString transitionAfter; ///< the clip's out transition afterwards, empty for none
    };
    const Case cases[] = {
        {"underscored words",
         u"a"_s,
         u"gaussian_blur"_s,
         {u"Applied Gaussian Blur."_s, WorkspaceActionTone::success},
         1,
         {}},
        // A name nothing draws is refused, not stored.
        {"a type nothing draws",
         u"a"_s,
         u"video_BLUR"_s,
         {u"video_BLUR is not an effect the editor draws or plays: nothing was added."_s, WorkspaceActionTone::blocked},
         0,
         {}},
        // A transition is the clip's drawn out transition, not a row of its stack.
        {"a transition name",
         u"a"_s,
         u"Dip To Black"_s,
         {u"Applied Dip To Black."_s, WorkspaceActionTone::success},
         0,
         u"dip_black"_s},
        {"no clip", {}, u"gaussian_blur"_s, {u"Select a clip first."_s, WorkspaceActionTone::blocked}, 0, {}},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run this once; running it again per row gives a fresh clip, so
        // the previous row's effect or transition cannot reach the counts below.
        SetUp();
        // SetUp leaves this list alone, and the next check wants exactly one message.
        statuses.clear();
        H::applyEffect(context(c.inspector), *presets, c.effect);
        ASSERT_EQ(statuses.size(), 1) << c.name << ": one message, not two";
        EXPECT_EQ(statuses.last(), c.status) << c.name;
        EXPECT_EQ(clipNow(u"a"_s).details().effects.size(), c.effectsAfter) << c.name;
        const std::optional<TransitionEffect> out = clipNow(u"a"_s).details().transitionOut;
        EXPECT_EQ(out ? out->type : QString(), c.transitionAfter) << c.name;
        EXPECT_TRUE(closed.isEmpty()) << c.name;
    }
}

TEST_F(BrowserProxyHandlers, TheProxySwitchRefusesMediaNoLongerInTheProject)
{
    struct Case {
        QString asset;
        std::optional<bool> use;
        Status status;
    };
    const Case cases[] = {
        {u"M1"_s, true, {u"Proxy mode set to proxy."_s, WorkspaceActionTone::success}},
        {u"M1"_s, false, {u"Proxy mode set to original."_s, WorkspaceActionTone::success}},
        {u"M1"_s, std::nullopt, {u"Proxy mode set to auto."_s, WorkspaceActionTone::success}},
        {u"gone"_s, true, {u"That media is no longer in the project."_s, WorkspaceActionTone::blocked}},
    };
    // The rows share one store, so the M1 rows also show the value moving from true to false and
    // back to none.
    for (const Case& c : cases) {
        H::setProxyUse(context(), c.asset, c.use);
        EXPECT_EQ(lastStatus(), c.status) << c.asset.toStdString();
        if (c.asset == u"M1"_s) {
            EXPECT_EQ(store->project()->mediaAssets[0].useProxy, c.use);
        }
    }
    // The successful switches leave the undo stack empty: proxy use is not an undoable edit.
    EXPECT_EQ(steps(), 0);
}

TEST_F(BrowserProxyHandlers, TransitionLengthsRoundToWholeFramesOfAtLeastOne)
{
    struct Case {
        double rate, seconds;
        std::optional<qint64> frames; ///< none: nothing stored
    };
    // Seconds times rate is rounded, then raised to at least one: 0.5 at 29.97 is 14.985 and gives
    // 15, while 0.01 at 24 is 0.24 and gives 1.
    for (const Case& c :
         {Case{30, 0.5, 15}, Case{29.97, 0.5, 15}, Case{24, 0.01, 1}, Case{24, -3, 1},
          Case{30, std::numeric_limits<double>::quiet_NaN(), std::nullopt}, Case{30, 1e300, std::nullopt}}) {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 60)});
        t.frameRate = c.rate;
        // A new store per row drops the previous transition, which the rows expecting none would
        // otherwise find.
        open(t);
        HostedPanelCallbacks::handleApplyTransition(context(u"a"_s), u"crossfade"_s, c.seconds);
        const auto out = clipNow(u"a"_s).details().transitionOut;
        if (c.frames) {
            ASSERT_TRUE(out) << c.seconds;
            EXPECT_EQ(out->durationFrames, *c.frames) << c.seconds;
            EXPECT_EQ(out->alignment, u"centered"_s);
        } else {
            EXPECT_FALSE(out) << c.seconds;
        }
    }
}

} // namespace
} // namespace oryn::test
