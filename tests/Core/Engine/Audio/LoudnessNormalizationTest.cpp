/*
 * Checks how loudness measurements become gains, and how those gains reach the clips of a
 * timeline. A table feeds made-up reports through makeLoudnessRow and compares the gain, status
 * and tick it works out, so no audio is decoded here. The rows then go to applyNormalizationGains,
 * which finds clips by asset id and returns a changed timeline. A separate test holds the raw
 * strings of targets and modes to exact round trips.
 */
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Status = ClipLoudnessResult::NormStatus;

MediaAsset asset(const QString& id, const QString& name)
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.filePath = QStringLiteral("/media/") + name;
    return a;
}

// One measurement with its settings, and the gain in dB, the status and the tick the row must come
// out with. Reports are written as integrated loudness, range and true peak; settings as target,
// peak limit and mode.
struct RowCase {
    const char* name;
    LoudnessReport report;
    NormalizationSettings settings;
    double gain;
    Status status;
    bool selected;
};

// The wanted gain is target minus integrated loudness: −14 − (−20) = +6 dB. It may not lift the
// peak over the limit, and it is clamped to 30 dB either way: 5 LUFS against −40 wants −45 and
// gets −30. A wanted change of exactly 3 dB still counts as ok, while a peak already over the
// limit reads as clipping even though the gain turns the file down.
const RowCase kRows[] = {
    {"quiet_file_is_raised", {-20, 4, -9}, {-14, -1, NormalizeMode::integrated}, 6.0, Status::needsBoost, true},
    {"loud_file_is_lowered", {-8, 4, -4}, {-14, -1, NormalizeMode::integrated}, -6.0, Status::needsAttenuate, true},
    {"peak_over_limit_is_clipping", {-8, 4, -0.5}, {-14, -1, NormalizeMode::integrated}, -6.0, Status::clipping, true},
    {"three_db_is_ok", {-17, 0, -20}, {-14, -1, NormalizeMode::integrated}, 3.0, Status::ok, true},
    {"peak_at_limit_is_not_clipping", {-14, 0, -1}, {-14, -1, NormalizeMode::integrated}, 0.0, Status::ok, true},
    // −20 LUFS wants +6 dB, but the peak at −3 dBTP leaves only 2 dB under −1 dBTP.
    {"gain_stops_at_true_peak_limit",
     {-20, 4, -3},
     {-14, -1, NormalizeMode::integrated},
     2.0,
     Status::peakLimited,
     true},
    // A quiet file held by its peaks says so even when the gain it gets is small.
    {"peak_held_gain_is_not_ok", {-16, 4, -1.5}, {-14, -1, NormalizeMode::integrated}, 0.5, Status::peakLimited, true},
    {"peak_mode_brings_peak_to_limit", {-20, 4, -7}, {-14, -1, NormalizeMode::peak}, 6.0, Status::needsBoost, true},
    {"very_quiet_gain_is_clamped", {-60, 0, -50}, {-14, -1, NormalizeMode::integrated}, 30.0, Status::needsBoost, true},
    {"very_loud_gain_is_clamped",
     {5, 0, -1.5},
     {-40, -1, NormalizeMode::integrated},
     -30.0,
     Status::needsAttenuate,
     true},
    {"silence_is_not_boosted",
     LoudnessReport::silent(),
     {-14, -1, NormalizeMode::integrated},
     0.0,
     Status::silent,
     false},
    {"unmeasured_is_left_unticked",
     LoudnessReport::notMeasured(),
     {-14, -1, NormalizeMode::integrated},
     0.0,
     Status::notMeasured,
     false},
};

class NormalizationRow : public ::testing::TestWithParam<RowCase> { };

// Runs once per table row. Besides the table's own columns it checks that the asset's id and name,
// the target and the raw measurement pass into the row unchanged, since later steps match clips by
// the asset id.
TEST_P(NormalizationRow, GainStatusAndTick)
{
    const RowCase& c = GetParam();
    const ClipLoudnessResult row = makeLoudnessRow(asset("a1", "song.wav"), c.report, c.settings);
    EXPECT_NEAR(row.requiredGainAdjustmentDB, c.gain, 1e-9);
    EXPECT_EQ(row.status, c.status);
    EXPECT_EQ(row.selected, c.selected);
    EXPECT_EQ(row.assetId, "a1");
    EXPECT_EQ(row.clipName, "song.wav");
    EXPECT_EQ(row.targetLUFS, c.settings.targetLUFS);
    // An unmeasured file keeps the meter's sentinel: it is never shown as at the target.
    EXPECT_EQ(row.measuredLUFS, c.report.integrated);
    EXPECT_FALSE(row.id.isEmpty());
    // Where the file ends against the target after its gain; a row the peak held
    // back is never shown as ok.
    EXPECT_EQ(row.peakCapped, c.status == Status::peakLimited);
    const bool hasGain = c.status != Status::notMeasured && c.status != Status::silent;
    // With a gain, this is the distance left after applying it: the peak-limited row ends at −20 +
    // 2 − (−14) = −4 LU. Silent and unmeasured rows have no meaningful distance and report 0.
    EXPECT_NEAR(row.endsFromTargetLU, hasGain ? c.report.integrated + c.gain - c.settings.targetLUFS : 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizationRow, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

// Raw values must match character for character, because a near miss has to give no target rather
// than a wrong one. The fallback number passed to targetLUFS counts for the custom target; cinema
// ignores the −20 and stays at −24.
TEST(LoudnessTarget, RawValuesRoundTripAndNothingElseIsAccepted)
{
    const QList<LoudnessTarget> targets = allLoudnessTargets();
    ASSERT_EQ(targets.size(), 8);
    for (LoudnessTarget target : targets)
        EXPECT_EQ(loudnessTargetFromRawValue(rawValue(target)), target);
    EXPECT_EQ(rawValue(LoudnessTarget::broadcast), "EBU R128 (-23 LUFS)");
    EXPECT_FALSE(loudnessTargetFromRawValue(QStringLiteral("EBU R128 (−23 LUFS)"))); // a real minus sign
    EXPECT_FALSE(loudnessTargetFromRawValue(QStringLiteral("custom")));
    EXPECT_EQ(targetLUFS(LoudnessTarget::cinema, -20), -24);
    EXPECT_EQ(targetLUFS(LoudnessTarget::custom, -20), -20);
    EXPECT_EQ(normalizeModeFromRawValue(QStringLiteral("Peak")), NormalizeMode::peak);
    EXPECT_FALSE(normalizeModeFromRawValue(QStringLiteral("peak")));
}

Clip clip(const QString& id, const QString& assetId, const QString& name)
{
    Clip c;
    c.id = id;
    c.assetId = assetId;
    c.name = name;
    return c;
}

// Reads the gain from the first audio gain effect that holds a number, or 0 dB when there is none.
// A 0 therefore cannot tell a missing effect from a gain of zero, which is why the untouched clip
// is checked through its empty effect list instead.
double gainOf(const Clip& c)
{
    for (const Effect& effect : c.details().effects) {
        if (effect.type != EffectTypeName::audioGain)
            continue;
        const CodableValue value = effect.parameters.value(QStringLiteral("gainDB"));
        if (const double* number = value.asDouble())
            return *number;
    }
    return 0;
}

TEST(ApplyNormalizationGains, SetsTheGainOnEveryClipOfTheAssetOnceHoweverOftenApplied)
{
    Timeline timeline;
    // Two clips share a name but not an asset; the asset decides.
    timeline.primaryStoryline = {clip("c1", "a1", "Take"), clip("c2", "a2", "Take"), clip("c3", "a1", "Other")};
    timeline.connectedClips = {clip("c4", "a1", "Music")};
    // Default settings give +6 dB for −20 LUFS, so the target is −14, and the peak at −9 leaves
    // room for the full gain.
    ClipLoudnessResult row = makeLoudnessRow(asset("a1", "Take"), {-20, 2, -9}, {});
    ClipLoudnessResult untouched = makeLoudnessRow(asset("a2", "Take"), {-30, 2, -20}, {});
    untouched.selected = false;

    int applied = 0;
    const Timeline once = applyNormalizationGains(timeline, {row, untouched}, &applied);
    // The count is of rows applied, not of clips changed: one ticked row reached three clips.
    EXPECT_EQ(applied, 1);
    EXPECT_DOUBLE_EQ(gainOf(once.primaryStoryline[0]), 6.0);
    EXPECT_DOUBLE_EQ(gainOf(once.primaryStoryline[2]), 6.0);
    EXPECT_DOUBLE_EQ(gainOf(once.connectedClips[0]), 6.0);
    EXPECT_TRUE(once.primaryStoryline[1].details().effects.isEmpty());
    EXPECT_EQ(once.primaryStoryline[0].details().effects.front().id, "audio_gain_c1");

    // The effect's id is derived from the clip's id, so a second pass finds the same effect and
    // sets it again. Stacking a new one would make the timelines differ and double the gain to 12
    // dB.
    const Timeline twice = applyNormalizationGains(once, {row, untouched});
    EXPECT_EQ(twice, once);
}

TEST(ApplyNormalizationGains, SkipsRowsWithoutAGain)
{
    Timeline timeline;
    timeline.primaryStoryline = {clip("c1", "a1", "Take")};
    const ClipLoudnessResult unmeasured = makeLoudnessRow(asset("a1", "Take"), LoudnessReport::notMeasured(), {});
    // This row wants 0.04 dB, too small a change to write, so it is skipped although it was
    // measured. The count starts at −1 to prove that the function writes 0 itself when nothing is
    // applied.
    ClipLoudnessResult tiny = makeLoudnessRow(asset("a1", "Take"), {-14.04, 0, -20}, {});
    int applied = -1;
    EXPECT_EQ(applyNormalizationGains(timeline, {unmeasured, tiny}, &applied), timeline);
    EXPECT_EQ(applied, 0);
}

} // namespace
} // namespace oryn
