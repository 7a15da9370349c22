/*
 * Checks the catalogue of style presets and how a preset's colour grade is adapted to a shot.
 * AdaptiveGrade::adapt takes a preset and an optional shot, and the shot's brightness band,
 * subject density, warmth and motion decide which grade values change. The expected grades are
 * derived from the catalogue's own, so they state just the differences.
 */
#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Engine/Analysis/AdaptiveGrade.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Returns a reference into the catalogue, found by exact name. An unknown name marks the test as
// failed but lets it run on, so a reference is still needed; the static empty preset outlives the
// call.
const StylePreset& named(const char* name)
{
    for (const StylePreset& p : StylePreset::catalog())
        if (p.name == QString::fromLatin1(name))
            return p;
    static const StylePreset none;
    ADD_FAILURE() << name;
    return none;
}

// The zero defaults let a case set just the property it is about.
PerceptionShot shotWith(LuminanceBand band, double density = 0, double warmth = 0, double motion = 0)
{
    PerceptionShot s;
    s.luminanceBand = band;
    s.subjectDensity = density;
    s.dominantWarmth = warmth;
    s.motionLevel = motion;
    return s;
}

TEST(StylePreset, TheCatalogueHoldsTwelveStylesInItsOrder)
{
    const QList<StylePreset>& catalog = StylePreset::catalog();
    ASSERT_EQ(catalog.size(), 12);
    EXPECT_EQ(catalog[0].name, QStringLiteral("Cinematic"));
    EXPECT_EQ(catalog[1].name, QStringLiteral("Vlog"));
    EXPECT_EQ(catalog[2].name, QStringLiteral("Documentary"));
    EXPECT_EQ(catalog[2].id, QStringLiteral("sty_docu"));
    // The same address on both calls means the list is not rebuilt, so references taken from it by
    // named stay valid.
    EXPECT_EQ(&catalog, &StylePreset::catalog());
    const StylePreset& noir = named("Noir");
    EXPECT_EQ(noir.colorGrade.saturation, -100);
    EXPECT_EQ(noir.transitionType, QStringLiteral("iris"));
    EXPECT_EQ(named("Horror").recommendedAudioRole, AssignmentAudioRole::effects);
    EXPECT_EQ(named("Sports").icon, QStringLiteral("figure.run"));
    for (const StylePreset& p : catalog) {
        EXPECT_TRUE(p.id.startsWith(QStringLiteral("sty_")));
        EXPECT_EQ(p.colorGrade.temperature, 0);
        EXPECT_TRUE(p.colorGrade.sceneName.isEmpty());
    }
}

TEST(AdaptiveGrade, AdaptsTheStyleToTheShot)
{
    // Without a shot there is nothing to adapt to, and the grade must come back unchanged for each
    // preset.
    for (const StylePreset& p : StylePreset::catalog())
        EXPECT_EQ(AdaptiveGrade::adapt(p, std::nullopt), p.colorGrade) << p.name.toStdString();

    struct Case {
        const char* name;
        const char* preset;
        PerceptionShot shot;
        // Gets the preset's own grade and overwrites the fields the case should change. Fields it
        // leaves alone are compared too, so an unwanted change fails as well. The lambdas capture
        // nothing and therefore convert to plain function pointers.
        GradeParams (*expected)(GradeParams);
    } cases[] = {
        {"noir with close subjects", "Noir", shotWith(LuminanceBand::mid, 0.3),
         [](GradeParams g) {
             g.saturation = -35;
             return g;
         }},
        {"dark cinematic", "Cinematic", shotWith(LuminanceBand::dark),
         [](GradeParams g) {
             g.exposure = 4.3;
             g.shadows = 16;
             g.contrast = 10.8;
             return g;
         }},
        {"dark cinematic in motion", "Cinematic", shotWith(LuminanceBand::dark, 0, 0, 0.8),
         [](GradeParams g) {
             g.exposure = 4.3;
             g.shadows = 16;
             // Motion works on top of the dark adjustment: the contrast already changed to 10.8 is
             // scaled to 7.56, while exposure and shadows stay as in the case above.
             g.contrast = 10.8 * 0.7;
             return g;
         }},
        {"bright fashion", "Fashion", shotWith(LuminanceBand::bright),
         [](GradeParams g) {
             g.exposure = -2.8;
             g.highlights = -36;
             return g;
         }},
        {"thresholds are strict", "Vlog", shotWith(LuminanceBand::mid, 0.1, -0.2, 0.6),
         [](GradeParams g) { return g; }},
        {"density of 0.25 halves saturation", "Travel", shotWith(LuminanceBand::mid, 0.4),
         [](GradeParams g) {
             g.saturation = 5;
             return g;
         }},
        {"warm footage dims brightness", "Wedding", shotWith(LuminanceBand::lowmid, 0, 0.5),
         [](GradeParams g) {
             // Two rules act on one shot: the lowmid band raises exposure from 6 to 6.9, and the
             // warmth of 0.5 lowers brightness from 4 to 2.8.
             g.exposure = 6 * 1.15;
             g.brightness = 4 * 0.7;
             return g;
         }},
        {"highmid", "Vlog", shotWith(LuminanceBand::highmid),
         [](GradeParams g) {
             g.exposure = 4 * 0.7;
             g.highlights = -18;
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StylePreset& p = named(c.preset);
        const GradeParams got = AdaptiveGrade::adapt(p, c.shot);
        const GradeParams want = c.expected(p.colorGrade);
        // Scaled values such as 10.8 × 0.7 are not exact in binary, hence the tolerance.
        // Temperature and scene name are not scaled by any case and are compared exactly.
        EXPECT_NEAR(got.exposure, want.exposure, 1e-9);
        EXPECT_NEAR(got.contrast, want.contrast, 1e-9);
        EXPECT_NEAR(got.brightness, want.brightness, 1e-9);
        EXPECT_NEAR(got.highlights, want.highlights, 1e-9);
        EXPECT_NEAR(got.shadows, want.shadows, 1e-9);
        EXPECT_NEAR(got.saturation, want.saturation, 1e-9);
        EXPECT_EQ(got.temperature, want.temperature);
        EXPECT_EQ(got.sceneName, want.sceneName);
    }
    // Highlights of −35 on a bright shot end at the clamp, −40.
    StylePreset clamped = named("Fashion");
    // The change is made on a copy, because the catalogue is shared and constant.
    clamped.colorGrade.highlights = -35;
    EXPECT_EQ(AdaptiveGrade::adapt(clamped, shotWith(LuminanceBand::bright)).highlights, -40);
}

} // namespace
} // namespace oryn
