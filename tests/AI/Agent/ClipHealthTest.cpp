#include "Phase4Fixtures.h"

#include "AI/Agent/AgentClipHealth.h"

using namespace oryn;
using namespace oryn::test;

namespace {

Clip withAsset(Clip c, const QString& asset)
{
    c.assetId = asset;
    return c;
}

QList<std::optional<QString>> parentsOf(const QList<Clip>& clips)
{
    QList<std::optional<QString>> parents;
    for (const Clip& c : clips)
        parents << c.parentClipId;
    return parents;
}

class ClipHealth : public Phase4Test {
protected:
    PerceptionGraph scored(double audio, double colour, QList<PerceptionShot> shots)
    {
        PerceptionGraph graph;
        graph.quality.audioScore = audio;
        graph.quality.colorScore = colour;
        graph.shots = std::move(shots);
        return graph;
    }
};

TEST_F(ClipHealth, LaterClipsOfTheSameMediaOrNameAndLengthAreDuplicates)
{
    Clip named = clip(QStringLiteral("E"), 130, 30);
    named.name = QStringLiteral("X");
    open({timeline(QStringLiteral("T"),
                   {withAsset(clip(QStringLiteral("A"), 0, 30), QStringLiteral("X")),
                    withAsset(clip(QStringLiteral("B"), 30, 40), QStringLiteral("X")),
                    clip(QStringLiteral("G1"), 70, 30, NLEClipType::gap),
                    withAsset(clip(QStringLiteral("C"), 100, 15), QStringLiteral("Y")),
                    withAsset(clip(QStringLiteral("D"), 115, 15), QStringLiteral("Y")), named,
                    clip(QStringLiteral("G2"), 160, 30, NLEClipType::gap)})});
    const Timeline before = current();
    const AIEditResult result = AgentClipHealth::duplicateClips(*store, before, scan());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Flagged 2 duplicate clips."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("warning-duplicate"));
    EXPECT_EQ(parentsOf(markers), (QList<std::optional<QString>>{QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(result.affectedClipIDs, ids(markers));
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0].name, QStringLiteral("Duplicate"));
    EXPECT_EQ(markers[0].timelineStartFrame, 115);
    EXPECT_EQ(markers[0].durationFrames, 15);
    EXPECT_EQ(steps(), 1);
    expectUndoRedo(before, current());
}

TEST_F(ClipHealth, NoDuplicatesAndNoExportIssuesLeaveNoStep)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
                    clip(QStringLiteral("G"), 60, 5, NLEClipType::gap), mediaClip(QStringLiteral("C"), 65, 12)})});
    const Timeline before = current();
    EXPECT_EQ(AgentClipHealth::duplicateClips(*store, before, scan()).message,
              QStringLiteral("No duplicate clips detected."));
    EXPECT_EQ(AgentClipHealth::exportReadiness(*store, before, scan()).message,
              QStringLiteral("Export readiness: no critical issues found."));
    EXPECT_EQ(current(), before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(ClipHealth, AClipScoresTheBaseTimesItsFirstOverlappingShot)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
                    mediaClip(QStringLiteral("C"), 60, 30), clip(QStringLiteral("T1"), 90, 30, NLEClipType::title),
                    mediaClip(QStringLiteral("D"), 120, 30)})});
    // Base (0.6 + 0.4) / 2 = 0.5; A's first overlapping shot in graph order is the 0.79 one.
    publish(scored(0.6, 0.4, {shotAt(20, 40, 0.79), shotAt(0, 20, 1.0), shotAt(40, 60, 0.8), shotAt(60, 61, 0.1)}));
    const AIEditResult result = AgentClipHealth::lowQualityClips(*store, current(), scan(), 0.4);
    EXPECT_EQ(result.message, QStringLiteral("Flagged 3 low-quality clips (avg score < 40%)."));
    // A and B both meet the 0.79 shot first (0.395), C the 0.1 one; the title has no
    // media and D no shot (0.5).
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("warning-quality"));
    EXPECT_EQ(parentsOf(markers),
              (QList<std::optional<QString>>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(markers.first().name, QStringLiteral("Low Quality"));
    EXPECT_EQ(markers.first().layerIndex, 3);
}

TEST_F(ClipHealth, LowQualityEdgesOfTheThreshold)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
                    mediaClip(QStringLiteral("C"), 60, 30)})});
    publish(scored(0.6, 0.4, {shotAt(0, 30, 0.79), shotAt(30, 60, 0.8)}));
    const AIEditResult result = AgentClipHealth::lowQualityClips(*store, current(), scan(), 0.4);
    // 0.395 is flagged, 0.4 is not, and C without a shot scores the base 0.5.
    EXPECT_EQ(parentsOf(markersWithRole(current(), QStringLiteral("warning-quality"))),
              (QList<std::optional<QString>>{QStringLiteral("A")}));
    EXPECT_EQ(result.affectedClipIDs.size(), 1);

    publish(scored(0.3, 0.3, {}));
    const AIEditResult low = AgentClipHealth::lowQualityClips(*store, current(), scan(), 0.4);
    EXPECT_EQ(low.affectedClipIDs.size(), 3);
}

TEST_F(ClipHealth, GraphlessChecksAnswerNoData)
{
    open({timeline(QStringLiteral("T"), {mediaClip(QStringLiteral("A"), 0, 30)})});
    const Timeline before = current();
    for (const AIEditResult& result : {AgentClipHealth::lowQualityClips(*store, before, scan(), 0.4),
                                       AgentClipHealth::continuity(*store, before, scan())}) {
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("No analysis data. Run Analyze Project first."));
    }
    EXPECT_EQ(current(), before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(ClipHealth, ContinuityJumpsAreConfidenceStepsOrChangedFirstTags)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 30), mediaClip(QStringLiteral("B"), 30, 30),
                    mediaClip(QStringLiteral("C"), 60, 30), mediaClip(QStringLiteral("D"), 90, 30),
                    mediaClip(QStringLiteral("E"), 120, 30), mediaClip(QStringLiteral("F"), 150, 30),
                    mediaClip(QStringLiteral("G"), 180, 30)})});
    PerceptionShot a = shotAt(0, 30, 0.9);
    PerceptionShot b = shotAt(30, 60, 0.5); // 0.4 below A: a jump
    PerceptionShot c = shotAt(60, 90, 0.7); // 0.2 above B: none
    c.tags = {QStringLiteral("outdoor")};
    PerceptionShot d = shotAt(90, 120, 0.8);
    d.tags = {QStringLiteral("indoor"), QStringLiteral("outdoor")}; // first tags differ: a jump
    PerceptionShot e = shotAt(120, 150, 0.6);
    e.tags = {QStringLiteral("indoor")}; // 0.2 below D, same first tag: none
    // F and G have no shot: 0.7 each, and E to F is 0.1: none.
    publish(scored(1, 1, {a, b, c, d, e}));
    const AIEditResult result = AgentClipHealth::continuity(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Found 2 continuity issues."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("warning-continuity"));
    EXPECT_EQ(parentsOf(markers), (QList<std::optional<QString>>{QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(markers.first().name, QStringLiteral("Continuity Jump"));
    EXPECT_EQ(markers.first().timelineStartFrame, 30);
}

TEST_F(ClipHealth, ExportIssuesComeInGroupOrder)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("G1"), 100, 6, NLEClipType::gap),
                    mediaClip(QStringLiteral("S12"), 106, 12), mediaClip(QStringLiteral("S11"), 118, 11),
                    clip(QStringLiteral("G2"), 129, 5, NLEClipType::gap), mediaClip(QStringLiteral("B"), 134, 100)})});
    // Poor audio: low-confidence shots inside a clip; one in a gap gives nothing.
    publish(
        scored(0.29, 1, {shotAt(10, 20, 0.39), shotAt(101, 102, 0.1), shotAt(150, 160, 0.4), shotAt(200, 210, 0.2)}));
    const AIEditResult result = AgentClipHealth::exportReadiness(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Found 4 export issues. Review flagged clips before export."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("export-issue"));
    QStringList labels;
    for (const Clip& m : markers)
        labels << m.name + u'@' + QString::number(m.timelineStartFrame) + u'>' + m.parentClipId.value_or(QString());
    EXPECT_EQ(labels, (QStringList{"Too short@118>S11", "Gap 6f@100>G1", "Poor audio@10>A", "Poor audio@200>B"}));

    publish(scored(0.3, 1, {shotAt(10, 20, 0.1)}));
    const AIEditResult fine = AgentClipHealth::exportReadiness(*store, current(), scan());
    EXPECT_EQ(fine.affectedClipIDs.size(), 2); // only the short clip and the gap
}

} // namespace
