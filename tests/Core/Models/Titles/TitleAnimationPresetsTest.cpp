/*
 * Fixes the contents of the preset catalogue and the JSON form of the settings that name a preset
 * by its id. The catalogue test looks at totals, ids, categories and a few entries by index, so
 * moving or adding a preset means changing the expectations here. The settings test writes one
 * good object and then damages it one key at a time to show that reading does not fall back to
 * defaults.
 */
#include "Core/Models/Titles/TitleAnimationPreset.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using C = TitleAnimationPreset::AnimCategory;

TEST(TitleAnimationPresets, TwentyPresetsInEightCategoriesWithStableIds)
{
    const QList<TitleAnimationPreset> presets = TitleAnimationPreset::catalogue();
    ASSERT_EQ(presets.size(), 20);
    QSet<QString> ids;
    QMap<C, int> perCategory;
    for (const TitleAnimationPreset& p : presets) {
        EXPECT_FALSE(p.id.isEmpty());
        EXPECT_FALSE(p.isFavorite);
        ids.insert(p.id);
        ++perCategory[p.category];
        EXPECT_EQ(TitleAnimationPreset::withID(p.id)->name, p.name) << "an id names its preset in every session";
    }
    // The set drops duplicates, so 20 remaining entries mean that no two presets share an id.
    EXPECT_EQ(ids.size(), 20);
    const struct {
        C category;
        int count;
    } counts[] = {{C::fade, 2},       {C::slide, 4},  {C::scale, 2}, {C::rotate, 2},
                  {C::typewriter, 3}, {C::glitch, 2}, {C::blur, 2},  {C::bounce, 3}};
    // The expected counts add up to 20 (2+4+2+2+3+2+2+3), so together with the total they leave no
    // room for a preset in another category.
    for (const auto& c : counts)
        EXPECT_EQ(perCategory.value(c.category), c.count) << rawValueView(c.category);
    const TitleAnimationPreset spin = presets[9];
    EXPECT_EQ(spin.name, QStringLiteral("Spin Loop"));
    EXPECT_EQ(spin.trigger, AnimPresetTrigger::loop);
    EXPECT_EQ(spin.duration, 2.0);
    EXPECT_EQ(spin.easing, QStringLiteral("linear"));
    EXPECT_EQ(presets[14].trigger, AnimPresetTrigger::both);
    EXPECT_FALSE(TitleAnimationPreset::withID(QStringLiteral("not-a-preset")));
    // Categories and triggers from their exact raw values only.
    EXPECT_EQ(enumFromRaw<C>(std::string_view("Typewriter")), C::typewriter);
    EXPECT_FALSE(enumFromRaw<C>(std::string_view("typewriter")));
    EXPECT_EQ(enumFromRaw<AnimPresetTrigger>(std::string_view("Entry + Exit")), AnimPresetTrigger::both);
}

TEST(TitleAnimationPresets, SettingsReadBackStrictly)
{
    TitleAnimationSettings s;
    s.presetID = QStringLiteral("abc");
    s.trigger = AnimPresetTrigger::both;
    s.strength = 1.5;
    const Json j = toJson(s);
    EXPECT_EQ(j["trigger"], "Entry + Exit");
    TitleAnimationSettings back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, s);
    // Returns true when the read fails. A discarded value is the signal to erase the key, because
    // null would itself be a value to store.
    const auto broken = [&](const char* key, Json value) {
        Json k = j;
        if (value.is_discarded())
            k.erase(key);
        else
            k[key] = value;
        TitleAnimationSettings out;
        return !fromJson(k, out);
    };
    EXPECT_TRUE(broken("strength", Json(Json::value_t::discarded)));
    EXPECT_TRUE(broken("trigger", Json("entry + exit")));
    EXPECT_TRUE(broken("duration", Json("0.4")));
    EXPECT_TRUE(broken("presetID", Json(3)));
}

} // namespace
} // namespace oryn
