/*
 * Drives EnergyBudgetSystem with small hand-built perception graphs and checks the compliance
 * report it leaves behind. A test builds shots, wraps them in a graph, calls analyzeCompliance
 * with a frame rate and sometimes a timeline, then reads complianceReport(); rowOf and
 * suggestionFor pick out the entry a check is about. The frame numbers carry the meaning:
 * allocations are shares of the running time, and a shot counts for the allocation in which it
 * starts. The later tests turn to refused input, the JSON form of an allocation, and graphs with
 * NaN values or reversed frames.
 */
#include "AI/Director/EnergyBudgetSystem.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using D = EnergyDimension;
using Report = EnergyComplianceReport;

// Fields not set here keep the defaults of PerceptionShot, so a test that cares about sound or
// brightness sets audioPresent, audioRMS and luminanceBand itself.
PerceptionShot shot(qint64 start, qint64 end, double motion = 0.5)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.motionLevel = motion;
    return s;
}

PerceptionGraph graphOf(QList<PerceptionShot> shots)
{
    PerceptionGraph graph;
    graph.shots = std::move(shots);
    return graph;
}

// The result points into the report passed in and holds just as long as that report lives and is
// not replaced. Null means the allocation has no row, as when no shot starts in it.
const Report::EnergyAllocationReport* rowOf(const Report& report, const char* id)
{
    for (const auto& row : report.allocations)
        if (row.id == QLatin1String(id))
            return &row;
    return nullptr;
}

// Null is a legitimate answer: it says the dimension missed its target by too little to earn a
// suggestion.
const Report::EnergySuggestion* suggestionFor(const Report& report, const char* segment, D dimension)
{
    for (const auto& s : report.suggestions)
        if (s.segment == QLatin1String(segment) && s.dimension == dimension)
            return &s;
    return nullptr;
}

// Ten seconds at 30 fps: the hook is frames 0-29 and the setup 30-74.
QList<PerceptionShot> tenSeconds(const PerceptionShot& hook)
{
    return {hook, shot(30, 75), shot(75, 150), shot(150, 210), shot(210, 255), shot(255, 300)};
}

TEST(EnergyBudgetEngine, MeasuresEachAllocationFromTheShotsThatStartInIt)
{
    // 0.129 tells truncation from rounding: the description below must read 12%, where rounding
    // would print 13%.
    PerceptionShot quiet = shot(0, 30, 0.129);
    quiet.audioPresent = true;
    quiet.audioRMS = -25; // exactly -25 is not music
    quiet.luminanceBand = LuminanceBand::bright;
    EnergyBudgetSystem system;
    system.analyzeCompliance(graphOf(tenSeconds(quiet)), 30);
    ASSERT_TRUE(system.complianceReport());
    const Report& report = *system.complianceReport();
    ASSERT_EQ(report.allocations.size(), 6);
    const auto* hook = rowOf(report, "hook");
    ASSERT_TRUE(hook);
    const auto& dims = hook->dimensionCompliance;
    // Cut frequency is 1 / (0.5 × seconds per shot). One second per shot gives 2, which is capped
    // at 1.
    EXPECT_DOUBLE_EQ(dims.value(D::cutFrequency).actual, 1.0); // one second per shot
    EXPECT_DOUBLE_EQ(dims.value(D::musicIntensity).actual, 0.0);
    EXPECT_DOUBLE_EQ(dims.value(D::colorContrast).actual, 1.0);
    EXPECT_DOUBLE_EQ(dims.value(D::transitionForce).actual, 0.7);
    EXPECT_FALSE(dims.contains(D::textDensity)) << "no timeline, no text measurement";
    // 2.829 / 5 = 0.5658. The mean runs over the five dimensions that were measured; counting the
    // absent text density as a sixth zero would pull it down to 0.4715.
    EXPECT_NEAR(hook->actualIntensity, (1.0 + 0.129 + 0 + 1 + 0.7) / 5, 1e-12);

    const auto* motion = suggestionFor(report, "hook", D::motionEffects);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->action, QStringLiteral("Increase Motion Effects"));
    EXPECT_EQ(motion->description, QStringLiteral("Motion Effects is at 12% but target is 70% for the hook segment"));
    // The size of the miss sets the priority, and lower numbers are more urgent: 0.7 - 0.129 =
    // 0.571 gives 2, while the 0.8 miss of the music below gives 1.
    EXPECT_EQ(motion->priority, 2);
    const auto* music = suggestionFor(report, "hook", D::musicIntensity);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->priority, 1); // 0 against 0.8
    EXPECT_EQ(report.suggestions.first().priority, 1);
    for (qsizetype i = 1; i < report.suggestions.size(); ++i)
        EXPECT_LE(report.suggestions[i - 1].priority, report.suggestions[i].priority);
}

TEST(EnergyBudgetEngine, AMissOfExactlyPointFourIsNotSuggested)
{
    // A single four-second hook shot: cut frequency 1 / (0.5 × 4) = 0.5 against 0.9.
    EnergyBudgetSystem system;
    // The last shot ends at 1300, so the hook is the first 130 frames. The second shot starts
    // exactly at 130 and falls to the setup, because an allocation excludes its end frame; that
    // leaves the hook with one shot of 120 frames.
    system.analyzeCompliance(graphOf({shot(0, 120), shot(130, 1200), shot(1200, 1300)}), 30);
    const auto* hook = rowOf(*system.complianceReport(), "hook");
    ASSERT_TRUE(hook);
    EXPECT_DOUBLE_EQ(hook->dimensionCompliance.value(D::cutFrequency).actual, 0.5);
    // Compliance is 1 minus the distance from the target: 1 - (0.9 - 0.5) = 0.6. A suggestion
    // needs a miss greater than 0.4, so this one at the limit stays silent.
    EXPECT_DOUBLE_EQ(hook->dimensionCompliance.value(D::cutFrequency).compliance, 0.6);
    EXPECT_FALSE(suggestionFor(*system.complianceReport(), "hook", D::cutFrequency));
}

TEST(EnergyBudgetEngine, TextDensityIsMeasuredFromTitlesAndCaptionsOfTheTimeline)
{
    Timeline timeline;
    Clip title;
    title.id = QStringLiteral("t1");
    title.type = NLEClipType::title;
    title.layerIndex = 1;
    title.timelineStartFrame = 0;
    title.durationFrames = 15; // half the hook
    timeline.connectedClips.append(title);
    // Added up, the two titles would give 15 + 20 = 35 frames for a hook of 30. Merged, 0-15 and
    // 10-30 cover exactly 30, hence a density of 1.0.
    Clip overlapping = title;
    overlapping.id = QStringLiteral("t2");
    overlapping.timelineStartFrame = 10;
    overlapping.durationFrames = 20; // overlaps the first: the hook is covered once, 0-30
    timeline.connectedClips.append(overlapping);
    // This clip lies over the whole setup, yet the setup's text density must be 0.0, since a clip
    // that is no title or caption adds no text. It is a measured zero, not a missing value,
    // because a timeline was passed.
    Clip video;
    video.id = QStringLiteral("v1");
    video.timelineStartFrame = 30;
    video.durationFrames = 270;
    timeline.primaryStoryline.append(video);

    EnergyBudgetSystem system;
    system.analyzeCompliance(graphOf(tenSeconds(shot(0, 30))), 30, &timeline);
    const Report& report = *system.complianceReport();
    EXPECT_DOUBLE_EQ(rowOf(report, "hook")->dimensionCompliance.value(D::textDensity).actual, 1.0);
    EXPECT_DOUBLE_EQ(rowOf(report, "setup")->dimensionCompliance.value(D::textDensity).actual, 0.0);
    const auto* hookText = suggestionFor(report, "hook", D::textDensity);
    ASSERT_TRUE(hookText); // 1.0 against 0.3
    EXPECT_EQ(hookText->action, QStringLiteral("Decrease Text Density"));

    timeline.connectedClips = {};
    title.durationFrames = 15;
    timeline.connectedClips.append(title);
    // One title of 15 frames in a hook of 30 gives 0.5. The report is fetched anew below, since
    // the earlier reference and pointer were taken before this run.
    system.analyzeCompliance(graphOf(tenSeconds(shot(0, 30))), 30, &timeline);
    EXPECT_DOUBLE_EQ(rowOf(*system.complianceReport(), "hook")->dimensionCompliance.value(D::textDensity).actual, 0.5);
}

TEST(EnergyBudgetEngine, HotspotsNameTheExcessInWholePercent)
{
    // A calm setup budget (0.5) spent on fast, loud, bright cuts.
    QList<PerceptionShot> shots{shot(0, 30)};
    // Three half-second shots start at 30, 45 and 60. Their cut frequency of 1 / (0.5 × 0.5) = 4
    // is capped at 1, like the other full values in the sum below.
    for (int f = 30; f < 75; f += 15) {
        PerceptionShot s = shot(f, f + 15, 1.0);
        s.audioPresent = true;
        s.audioRMS = -10;
        s.luminanceBand = LuminanceBand::highmid;
        shots << s;
    }
    // A still shot runs to the end. The allocations after the one it starts in have no shots of
    // their own, so they cannot become hotspots.
    shots << shot(75, 300, 0.0);
    EnergyBudgetSystem system;
    system.analyzeCompliance(graphOf(shots), 30);
    const Report& report = *system.complianceReport();
    ASSERT_EQ(report.hotspots.size(), 1);
    const auto& hot = report.hotspots.first();
    // A hotspot carries the bounds of its allocation, 10% to 25% of 300 frames, not those of a
    // single shot.
    EXPECT_EQ(hot.startFrame, 30);
    EXPECT_EQ(hot.endFrame, 75);
    // (1 + 1 + 1 + 1 + 0.7) / 5 - 0.5
    EXPECT_NEAR(hot.excessEnergy, 0.44, 1e-12);
    EXPECT_EQ(hot.description, QStringLiteral("Energy 44% over budget in setup — risk of front-loading intensity"));
}

TEST(EnergyBudgetEngine, EmptyAllocationsAreLeftOutOfTheReport)
{
    // The 3000 in the first shot must not stretch the running time. Against 300 frames, a start at
    // 0 lies in the hook, 280 is 93% and lies in the resolution, and 300 is 100%, just past the
    // last allocation.
    EnergyBudgetSystem system;
    // Running time 300 from the shot that starts last; the zero-length shot at 300 belongs nowhere.
    system.analyzeCompliance(graphOf({shot(0, 3000), shot(280, 300), shot(300, 300)}), 30);
    const Report& report = *system.complianceReport();
    QStringList ids;
    for (const auto& row : report.allocations)
        ids << row.id;
    EXPECT_EQ(ids, (QStringList{"hook", "resolution"}));

    // A graph with shots but no running time still gets a report: no rows, no suggestions and full
    // compliance. A graph without shots is an error instead, as the next test shows.
    system.analyzeCompliance(graphOf({shot(0, 0)}), 30);
    EXPECT_TRUE(system.complianceReport()->allocations.isEmpty());
    EXPECT_TRUE(system.complianceReport()->suggestions.isEmpty());
    EXPECT_DOUBLE_EQ(system.complianceReport()->overallCompliance, 1.0);
}

TEST(EnergyBudgetEngine, NoShotsReportsAndKeepsTheLastReport)
{
    EnergyBudgetSystem system;
    system.analyzeCompliance(graphOf(tenSeconds(shot(0, 30))), 30);
    const auto report = system.complianceReport();
    // The spy is attached after the first run, so its count speaks for the refused run alone.
    QSignalSpy spy(&system, &EnergyBudgetSystem::complianceReportChanged);
    system.analyzeCompliance(PerceptionGraph{}, 30);
    EXPECT_EQ(system.lastError(),
              QStringLiteral("No shots in timeline — add clips before running energy compliance analysis."));
    EXPECT_FALSE(system.isAnalyzing());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(system.complianceReport(), report);
    // A run that succeeds must clear the error of the refused one.
    system.analyzeCompliance(graphOf(tenSeconds(shot(0, 30))), 30);
    EXPECT_TRUE(system.lastError().isEmpty());
}

TEST(EnergyBudgetEngine, AllocationsReadAsPercentLabelsAndAlternatingArrays)
{
    const auto budget = EnergyBudgetSystem::defaultAllocations();
    ASSERT_EQ(budget.size(), 6);
    EXPECT_EQ(budget[4].startLabel(), QStringLiteral("70%"));
    EXPECT_EQ(budget[4].endLabel(), QStringLiteral("85%"));
    EnergyAllocation odd = budget[0];
    // Labels cut the fraction off: 99.9 becomes 99%, so an allocation that stops short of the end
    // never reads as 100%.
    odd.endPct = 0.999;
    EXPECT_EQ(odd.endLabel(), QStringLiteral("99%"));

    const Json j = toJson(budget[1]);
    EXPECT_EQ(j.size(), 5u);
    ASSERT_TRUE(j.at("dimensionTargets").is_array());
    // Six dimensions are written as a flat array of key, value, key, value, which makes 12 entries
    // with a name at index 0.
    EXPECT_EQ(j.at("dimensionTargets").size(), 12u);
    EXPECT_EQ(j.at("dimensionTargets")[0], "cutFrequency");
    EnergyAllocation back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, budget[1]);
    Json missing = j;
    missing.erase("targetIntensity");
    EXPECT_FALSE(fromJson(missing, back));
}

TEST(EnergyBudgetEngine, HostileGraphsGiveFiniteReports)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<PerceptionShot> many;
    for (int i = 0; i < 100'000; ++i)
        many << shot(i * 3, i * 3 + 3, (i % 10) / 10.0);
    // NaN slips through comparisons and std::clamp and then spoils any sum it enters, so a finite
    // result shows that it was caught earlier. The second graph has a shot that ends before it
    // starts and one at negative frames; the third has 100,000 shots.
    for (const auto& graph : {graphOf({shot(0, 30, nan), shot(30, 300, nan)}),
                              graphOf({shot(600, 30), shot(-300, -30), shot(0, 400)}), graphOf(many)}) {
        // The frame rate turns frames into seconds, so 0 and NaN would otherwise reach the cut
        // frequency through a division.
        for (double fps : {30.0, 0.0, nan}) {
            EnergyBudgetSystem system;
            system.analyzeCompliance(graph, fps);
            ASSERT_TRUE(system.complianceReport());
            EXPECT_TRUE(std::isfinite(system.complianceReport()->overallCompliance));
            for (const auto& row : system.complianceReport()->allocations) {
                EXPECT_TRUE(std::isfinite(row.actualIntensity));
                for (const auto& dim : row.dimensionCompliance)
                    EXPECT_TRUE(std::isfinite(dim.actual) && std::isfinite(dim.compliance));
            }
        }
    }
}

} // namespace
} // namespace oryn
