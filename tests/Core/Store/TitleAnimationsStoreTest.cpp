#include "Core/Store/Titles/TitleAnimationsStore.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

QStringList names(const QList<TitleAnimationPreset>& presets)
{
    QStringList out;
    for (const TitleAnimationPreset& p : presets)
        out << p.name;
    return out;
}

QString idOf(const TitleAnimationsStore& store, const char* name)
{
    for (const TitleAnimationPreset& p : store.presets())
        if (p.name == QLatin1String(name))
            return p.id;
    return {};
}

TEST(TitleAnimationPresets, TheStoreFiltersSelectsAndKeepsTheStrength)
{
    FakeScheduler clock;
    TitleAnimationsStore store(clock);
    EXPECT_EQ(store.filteredPresets().size(), 20);
    EXPECT_FALSE(store.selectedPresetID());
    EXPECT_EQ(store.settings(), TitleAnimationSettings{});
    using C = TitleAnimationPreset::AnimCategory;
    const struct {
        std::optional<C> category;
        const char* search;
        QStringList expected;
    } cases[] = {
        {C::typewriter, "", {"Typewriter", "Word by Word", "Letter Stagger"}},
        {std::nullopt,
         "IN",
         {"Fade In", "Slide Up In", "Shrink Out", "Rotate In", "Spin Loop", "Glitch In", "Blur Focus In", "Bounce In"}},
        {C::glitch, "in", {"Glitch In"}},
    };
    for (const auto& c : cases) {
        store.setCategoryFilter(c.category);
        store.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(names(store.filteredPresets()), c.expected) << c.search;
    }
    store.setCategoryFilter(std::nullopt);
    store.setSearchText(QStringLiteral(" "));
    EXPECT_EQ(store.filteredPresets().size(), 19) << "a space is a search";

    store.setStrength(1.5);
    store.selectPreset(idOf(store, "Spin Loop"));
    EXPECT_EQ(store.settings().duration, 2.0);
    EXPECT_EQ(store.settings().easing, QStringLiteral("linear"));
    EXPECT_EQ(store.settings().trigger, AnimPresetTrigger::loop);
    EXPECT_EQ(store.settings().strength, 1.5);
    const TitleAnimationSettings kept = store.settings();
    store.selectPreset(QStringLiteral("elsewhere"));
    EXPECT_EQ(store.selectedPresetID(), QStringLiteral("elsewhere"));
    EXPECT_EQ(store.settings(), kept);
    const QString fade = idOf(store, "Fade In");
    store.toggleFavorite(fade);
    store.toggleFavorite(fade);
    EXPECT_FALSE(store.presets().first().isFavorite);
}

// The preview runs on the scheduler over the motion and a short hold, then ends.
TEST(TitleAnimationPresets, ThePreviewPlaysOnTheScheduler)
{
    FakeScheduler clock;
    TitleAnimationsStore store(clock);
    store.selectPreset(idOf(store, "Fade In")); // 0.5 s, no stagger: 1.0 s with the hold
    store.preview();
    EXPECT_TRUE(store.isPlaying());
    EXPECT_EQ(store.playProgress(), 0.0);
    clock.advance(500);
    EXPECT_TRUE(store.isPlaying());
    EXPECT_NEAR(store.playProgress(), 0.5, 0.04);
    clock.advance(600);
    EXPECT_FALSE(store.isPlaying());
    EXPECT_EQ(store.playProgress(), 1.0);
    store.preview(); // again from the start
    EXPECT_TRUE(store.isPlaying());
    EXPECT_EQ(store.playProgress(), 0.0);
}

} // namespace
} // namespace oryn
