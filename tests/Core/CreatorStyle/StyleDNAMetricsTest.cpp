/*
 * Checks the six style metrics, computed either from the clips of a timeline or from learning
 * thresholds, and the score that compares two sets of them. A helper compares results by position
 * in the order of the dimension enum. The clip route limits its results, whereas the threshold
 * route lets odd inputs run past 0 and 1.
 */
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/Timeline/ClipList.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clip(NLEClipType type, qint64 start, qint64 frames, double volume = 1.0, std::optional<QString> role = {})
{
    Clip c;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = frames;
    c.editDetails().audio.volume = volume;
    c.editDetails().semanticRole = std::move(role);
    return c;
}

// The expected numbers follow the enum's order, so reordering its cases breaks the tables below
// even if the metrics are right.
void expectMetrics(const StyleDNAMetrics& m, std::array<double, 6> expected, const char* name)
{
    using D = StyleDNAMetrics::Dimension;
    const auto dims = allCases<D>();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m.value(dims[i]), expected[static_cast<size_t>(i)], 1e-9)
            << name << " " << rawValue(dims[i]).toStdString();
}

TEST(StyleDNAMetrics, MeasuredFromClipsCoarsely)
{
    const double fps = 30;
    QList<Clip> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(clip(NLEClipType::video, i * 150, 150));
    QList<Clip> many;
    for (int i = 0; i < 240; ++i)
        many.append(clip(NLEClipType::video, i * 7, 7));
    // The shots end at frame 240 * 7 = 1680, and the gap stretches the timeline to 1800 frames,
    // one minute at 30 fps. 240 per minute over 120 would be 2, so pacing is held at 1.
    many.append(clip(NLEClipType::gap, 0, 1800));
    struct Case {
        const char* name;
        QList<Clip> clips;
        std::array<double, 6> expected;
    };
    // Pacing is video clips per timeline minute over 120: twelve in 60 s give 0.1. One of the four
    // role spellings counts as b-roll, 1 / 4 = 0.25, so variants are not treated alike. A 7-frame
    // opening shot counts as 2 s in the hook, 1 - 2 / 60, and a 90 s one gives 0, not a negative
    // value.
    const Case cases[] = {
        {"no clips", {}, {20.0 / 120, 10.0 / 18, 0, 0.5, 1 - 5.0 / 60, 0.5}},
        {"only audio, quiet", {clip(NLEClipType::audio, 0, 300, 0)}, {0, 16.0 / 18, 0, 0.5, 1 - 5.0 / 60, 0.5}},
        {"twelve in a minute", twelve, {0.1, 10.0 / 18, 0, 0.5, 1 - 5.0 / 60, 0.5}},
        {"240 in a minute", many, {1, 10.0 / 18, 0, 0.5, 1 - 2.0 / 60, 0.5}},
        {"short first shot, some b-roll, gap and title outside the mean",
         {clip(NLEClipType::video, 100, 30, 1, QStringLiteral("broll")),
          clip(NLEClipType::video, 0, 100, 1, QStringLiteral("b-roll")),
          clip(NLEClipType::video, 130, 100, 1, QStringLiteral(" broll")),
          clip(NLEClipType::video, 230, 100, 1, QStringLiteral("BROLL")), clip(NLEClipType::title, 0, 1800, 9),
          clip(NLEClipType::gap, 0, 10, 9)},
         {4 / 60.0 * 60 / 120, 10.0 / 18, 0.25, 0.5, 1 - 2.0 / 60, 0.5}},
        {"long first shot", {clip(NLEClipType::video, 0, 90 * 30, 3)}, {(1 / 90.0 * 60) / 120, 0, 0, 0.5, 0, 0.5}},
    };
    for (const Case& c : cases)
        expectMetrics(StyleDNAMetrics::from(c.clips, fps), c.expected, c.name);
    // With no clips, a frame rate of 0 gives the same fallback values as 30 fps does.
    expectMetrics(StyleDNAMetrics::from(QList<Clip>{}, 0), {20.0 / 120, 10.0 / 18, 0, 0.5, 1 - 5.0 / 60, 0.5},
                  "rate 0");
}

TEST(StyleDNAMetrics, DerivedFromThresholdsAndMatched)
{
    LearningThresholds t;
    t.cutsPerMinute = 30;
    t.loudnessTargetDB = -14;
    t.brollCoverageRatio = 0.35;
    t.colorWarmthBias = 0.2;
    t.hookDurationSecs = 15;
    t.speechDuckLevelDB = -18;
    const StyleDNAMetrics m = StyleDNAMetrics::from(t);
    expectMetrics(m, {0.25, 1.0 / 3, 0.35, 0.6, 0.75, 0.5}, "thresholds");

    LearningThresholds odd = t;
    odd.cutsPerMinute = -12;
    odd.hookDurationSecs = -6;
    const StyleDNAMetrics n = StyleDNAMetrics::from(odd);
    // Values from thresholds are not clamped: -12 / 120 = -0.1, and the hook becomes 1 - (-6) / 60
    // = 1.1.
    EXPECT_DOUBLE_EQ(n.pacing, -0.1);
    EXPECT_DOUBLE_EQ(n.hookStrength, 1.1);

    EXPECT_DOUBLE_EQ(styleDNAMatchScore(m, m), 1);
    StyleDNAMetrics shifted = m;
    shifted.bRoll += 0.3;
    // The score is 1 minus the mean difference over the six dimensions: 0.3 / 6 = 0.05, leaving
    // 0.95.
    EXPECT_NEAR(styleDNAMatchScore(m, shifted), 0.95, 1e-12);
    EXPECT_DOUBLE_EQ(styleDNAMatchScore(StyleDNAMetrics{0, 0, 0, 0, 0, 0}, StyleDNAMetrics{1, 1, 1, 1, 1, 1}), 0);
    EXPECT_FALSE(enumFromRaw<StyleDNAMetrics::Dimension>(std::string_view("Pacing")));
}

} // namespace
} // namespace oryn
