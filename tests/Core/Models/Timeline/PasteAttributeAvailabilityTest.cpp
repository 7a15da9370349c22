#include "Core/Models/Timeline/PasteAttributeAvailability.h"

#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

Effect effect(const QString& type)
{
    Effect e;
    e.id = type + u"-1"_s;
    e.type = test::storedEffectType(type);
    return e;
}

ClipAttributesCopy copied(QList<QString> types, std::optional<double> speed = std::nullopt, bool ramp = false)
{
    ClipAttributesCopy copy;
    for (const QString& t : types)
        copy.effects.append(effect(t));
    copy.speed = speed;
    if (ramp)
        copy.speedKeyframes.append(SpeedKeyframe{});
    copy.sourceClipID = u"SRC"_s;
    copy.sourceClipName = u"Interview A"_s;
    return copy;
}

TEST(PasteAttributes, RowsFollowWhatTheClipboardHolds)
{
    using A = PasteAttributeAvailability;
    const struct {
        const char* what;
        std::optional<ClipAttributesCopy> copy;
        A expected;
    } cases[] = {
        {"nothing copied", std::nullopt, A{}},
        {"a plain clip", copied({}), A{.audio = true}},
        {"only a grade", copied({u"color_grade"_s}), A{.colorGrade = true, .audio = true}},
        {"grade and Ken Burns", copied({u"color_grade"_s, u"ken_burns"_s}),
         A{.colorGrade = true, .audio = true, .kenBurns = true}},
        {"a plain effect", copied({u"blur"_s}), A{.effects = true, .audio = true}},
        {"a constant speed", copied({}, 2.0), A{.audio = true, .speed = true}},
        {"an unusable speed", copied({}, 0.0), A{.audio = true}},
        {"a ramp and a transform-like effect", copied({u"transform"_s}, 1.0, true),
         A{.effects = true, .audio = true, .speed = true, .speedKeyframes = true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A::of(c.copy), c.expected) << c.what;
}

TEST(PasteAttributes, DisabledRowsPasteNothingAndSelectAllTicksOnlyAvailableRows)
{
    const auto availability = PasteAttributeAvailability::of(copied({u"color_grade"_s}, std::nullopt, true));
    const PasteAttributeSelection everything; // all seven true
    const PasteAttributeSelection effective = availability.effective(everything);
    EXPECT_EQ(effective,
              (PasteAttributeSelection{.effects = false,
                                       .colorGrade = true,
                                       .transform = false,
                                       .audio = true,
                                       .speed = false,
                                       .speedKeyframes = true,
                                       .kenBurns = false}));
    EXPECT_EQ(availability.all(), effective);
    const PasteAttributeSelection none{false, false, false, false, false, false, false};
    EXPECT_EQ(availability.effective(none), none);
}

TEST(PasteAttributes, TheSubtitleNamesTheCopiedClip)
{
    EXPECT_EQ(PasteAttributeAvailability::subtitle(copied({}), 1), u"From: \"Interview A\" → 1 clip"_s);
    EXPECT_EQ(PasteAttributeAvailability::subtitle(copied({}), 3), u"From: \"Interview A\" → 3 clips"_s);
    EXPECT_EQ(PasteAttributeAvailability::subtitle(copied({}), 0), u"From: \"Interview A\" → 1 clip"_s);
    EXPECT_TRUE(PasteAttributeAvailability::subtitle(std::nullopt, 2).isEmpty());
    Clip source;
    source.id = u"C9"_s;
    source.name = u"Drone"_s;
    const ClipAttributesCopy copy = ClipAttributesCopy::of(source);
    EXPECT_EQ(std::tie(copy.sourceClipID, copy.sourceClipName), std::tie(source.id, source.name));
}

} // namespace
} // namespace oryn::test
