#include "TimelineCanvas/TimelinePanelMath.h"

#include "TimelineCanvas/CanvasLayout.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/ORYNTimelineContentTab.h"
#include "TimelineCanvas/ORYNTimelineModeTab.h"
#include "TimelineCanvas/PinchZoomTracker.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

namespace M = TimelinePanelMath;
using test::clip;

Clip gap(const QString& id, qint64 start, qint64 duration)
{
    return clip(id, start, duration, NLEClipType::gap);
}

Clip onLayer(const QString& id, qint64 layer, NLEClipType type = NLEClipType::video)
{
    Clip c = clip(id, 0, 10, type);
    c.layerIndex = layer;
    return c;
}

Marker marker(const QString& color, qint64 frame = 0)
{
    Marker m;
    m.id = color + QString::number(frame);
    m.frame = frame;
    m.color = color;
    return m;
}

TEST(TimelinePanelTabs, RawValuesAreExact)
{
    EXPECT_EQ(enumFromRaw<ORYNTimelineContentTab>(QStringView(u"Versions")), ORYNTimelineContentTab::versions);
    for (const char16_t* other : {u"versions", u"VERSIONS", u" Versions", u""})
        EXPECT_FALSE(enumFromRaw<ORYNTimelineContentTab>(QStringView(other)));
    EXPECT_EQ(enumFromRaw<ORYNTimelineModeTab>(QStringView(u"AI")), ORYNTimelineModeTab::ai);
    EXPECT_EQ(enumFromRaw<ORYNTimelineModeTab>(QStringView(u"User")), ORYNTimelineModeTab::user);
    EXPECT_FALSE(enumFromRaw<ORYNTimelineModeTab>(QStringView(u"Ai")));
    QStringList labels;
    for (const auto tab : allCases<ORYNTimelineContentTab>())
        labels << rawValue(tab);
    EXPECT_EQ(labels,
              QStringList({"Clips", "Tags", "Roles", "Captions", "Markers", "Transcript", "History", "Versions"}));
    EXPECT_EQ(allCases<ORYNTimelineModeTab>(),
              QList<ORYNTimelineModeTab>({ORYNTimelineModeTab::user, ORYNTimelineModeTab::ai}));
}

TEST(TimelinePanelMath, BadgeCountsAndClipCount)
{
    struct Case {
        const char* what;
        std::optional<Timeline> timeline;
        qsizetype words;
        QMap<QString, qsizetype> badges;
        qsizetype headerClipCount;
    };
    Timeline threeOneGap = test::timeline(QStringLiteral("T"), {clip("a", 0, 10), gap("g", 10, 5), clip("b", 15, 10)});
    threeOneGap.markers = {marker(QStringLiteral("red")), marker(QStringLiteral("blue"))};
    Timeline withConnected = test::timeline(QStringLiteral("T"), {clip("a", 0, 10), gap("g", 10, 5), clip("b", 15, 10)},
                                            {onLayer("c1", 1), onLayer("c2", -1, NLEClipType::audio), gap("c3", 0, 5)});
    const Case cases[] = {
        {"three clips, one a gap, two markers", threeOneGap, 0, {{"Clips", 2}, {"Markers", 2}}, 2},
        {"connected clips count; gaps only in the header count", withConnected, 0, {{"Clips", 4}}, 5},
        {"no timeline, no words", std::nullopt, 0, {}, 0},
        {"no timeline, 40 words", std::nullopt, 40, {{"Transcript", 40}}, 0},
        {"empty timeline with words", test::timeline(QStringLiteral("E"), {}), 3, {{"Transcript", 3}}, 0},
    };
    for (const Case& c : cases) {
        const Timeline* t = c.timeline ? &*c.timeline : nullptr;
        EXPECT_EQ(M::indexBadgeCounts(t, c.words), c.badges) << c.what;
        EXPECT_EQ(M::derivedClipCount(t), c.headerClipCount) << c.what;
    }
}

TEST(TimelinePanelMath, WhichChildrenTheTimelineShows)
{
    struct Case {
        const char* what;
        std::optional<Timeline> timeline;
        bool canvas;
        bool minimap;
    };
    const Case cases[] = {
        {"no timeline", std::nullopt, false, false},
        {"empty timeline", test::timeline(QStringLiteral("E"), {}), false, false},
        {"only gaps", test::timeline(QStringLiteral("G"), {gap("g", 0, 10)}), true, false},
        {"connected clips, empty storyline", test::timeline(QStringLiteral("C"), {}, {onLayer("c", 1)}), true, false},
        {"a storyline clip", test::timeline(QStringLiteral("S"), {clip("a", 0, 10)}), true, true},
    };
    for (const Case& c : cases) {
        const Timeline* t = c.timeline ? &*c.timeline : nullptr;
        EXPECT_EQ(M::showsCanvas(t), c.canvas) << c.what;
        EXPECT_EQ(M::showsMinimap(t), c.minimap) << c.what;
    }
}

TEST(TimelinePanelMath, PinchRatiosAreStepsSinceTheLastChange)
{
    struct Case {
        const char* what;
        QList<double> magnifications;
        QList<double> ratios;
    };
    const Case cases[] = {
        {"1.0, 1.5, 1.2", {1.0, 1.5, 1.2}, {1.0, 1.5, 0.8}},
        {"1.1 then 1.21", {1.1, 1.21}, {1.1, 1.1}},
        {"pinch in", {0.9, 0.45}, {0.9, 0.5}},
        {"unusable values leave the scale", {1.2, 0.0, -1, std::nan(""), 2.4}, {1.2, 1.0, 1.0, 1.0, 2.0}},
    };
    for (const Case& c : cases) {
        PinchZoomTracker tracker;
        double product = 1;
        for (qsizetype i = 0; i < c.magnifications.size(); ++i) {
            const double r = tracker.change(c.magnifications[i]);
            EXPECT_NEAR(r, c.ratios[i], 1e-12) << c.what << " step " << i;
            product *= r;
        }
        const double last = c.magnifications.back();
        if (std::isfinite(last) && last > 0) {
            EXPECT_NEAR(product, last, 1e-12) << c.what << ": the steps multiply to the final magnification";
        }
        tracker.end();
        EXPECT_EQ(tracker.lastScale(), 1.0) << c.what << ": the next pinch starts from 1";
    }
}

TEST(TimelinePanelMath, DropTakesTheFirstItemWithText)
{
    struct Case {
        const char* what;
        QList<std::optional<QString>> items;
        std::optional<QString> handed;
    };
    const Case cases[] = {
        {"two text items", {QStringLiteral("asset-1"), QStringLiteral("asset-2")}, QStringLiteral("asset-1")},
        {"a file without text, then text",
         {std::nullopt, QStringLiteral("effect:blur")},
         QStringLiteral("effect:blur")},
        {"no item with text", {std::nullopt, std::nullopt}, std::nullopt},
        {"no items", {}, std::nullopt},
        {"an empty text is still text", {QString()}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::firstDroppedText(c.items), c.handed) << c.what;
}

TEST(TimelinePanelMath, HeaderTexts)
{
    EXPECT_EQ(M::tcLabel(1000, 30), QStringLiteral("0:00:33:10"));
    EXPECT_EQ(M::tcLabel(1000, 29.97), QStringLiteral("0:00:33:10")) << "the toolbar's 00:00:33:10";
    EXPECT_EQ(M::tcLabel(107892, 29.97), QStringLiteral("0:59:56:12"));
    EXPECT_EQ(M::tcLabel(90000, 25), QStringLiteral("1:00:00:00"));
    EXPECT_EQ(M::tcLabel(59, 30), QStringLiteral("0:00:01:29"));
    EXPECT_EQ(M::tcLabel(0, 30), QStringLiteral("0:00:00:00"));
    EXPECT_EQ(M::tcLabel(7, 0), QStringLiteral("0:00:07:00"));
    EXPECT_EQ(M::tcLabel(7, std::nan("")), QStringLiteral("0:00:07:00"));
    EXPECT_EQ(M::rangeLengthText(0, 4500, 30), QStringLiteral("(2:30)"));
    EXPECT_EQ(M::rangeLengthText(0, 111000, 30), QStringLiteral("(61:40)"));
    EXPECT_EQ(M::rangeLengthText(10, 10, 30), std::nullopt);
    EXPECT_EQ(M::rangeLengthText(20, 10, 30), std::nullopt);
    EXPECT_EQ(M::rangeLengthText(10, std::nullopt, 30), std::nullopt);
    EXPECT_EQ(M::clipCountText(1), QStringLiteral("1 clip"));
    EXPECT_EQ(M::clipCountText(12), QStringLiteral("12 clips"));
    EXPECT_EQ(M::tempoText(120.7), QStringLiteral("120 BPM"));
    EXPECT_EQ(M::tempoText(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(M::zoomText(9.999 / 30, 30), QStringLiteral("10.00 px/s"));
    EXPECT_EQ(M::zoomText(4, 30), QStringLiteral("120 px/s"));
    EXPECT_EQ(M::zoomText(0.5, 30), QStringLiteral("15.0 px/s"));
    EXPECT_EQ(M::renderProgressText(0.425), QStringLiteral("Rendering 42%"));
    EXPECT_EQ(M::renderProgressText(0), QStringLiteral("Rendering 0%"));
    EXPECT_EQ(M::zoomPresets().first(), std::make_pair(QStringLiteral("Fit"), 0.0));
    EXPECT_EQ(M::zoomPresets().size(), 9);
}

TEST(TimelinePanelMath, BadgesAndStats)
{
    EXPECT_TRUE(M::activeBadgeTexts(false, false, false, 0).isEmpty());
    EXPECT_TRUE(M::activeBadgeTexts(false, false, false, -2).isEmpty());
    EXPECT_EQ(M::activeBadgeTexts(true, true, true, 3), QStringList({"Fixed", "Monitor", "Scopes", "+3 lanes"}));
    EXPECT_EQ(M::activeBadgeTexts(false, true, false, 1), QStringList({"Monitor", "+1 lane"}));

    struct Label {
        qint64 frames;
        double fps;
        const char* text;
    };
    const Label labels[] = {
        {0, 30, "0:00:00"},         {45, 30, "0:01:15"}, {1800, 30, "1:00:00"},
        {108000, 30, "1:00:00:00"}, {30, 24, "0:01:06"}, {58, 30, "0:01:28"},
        {59, 30, "0:01:29"},        {1, 0.5, "0:01:00"}, {30, 29.97, "0:01:00"},
    };
    for (const Label& l : labels)
        EXPECT_EQ(M::framesLabel(l.frames, l.fps), QString::fromUtf8(l.text)) << l.frames << " @ " << l.fps;

    // The gap does not extend the edit; the connected clip does not reach past it.
    const Timeline t = test::timeline(QStringLiteral("T"), {clip("a", 0, 100), gap("g", 100, 100)},
                                      {test::connected("c", 50, 20, "a")});
    EXPECT_EQ(M::statsTotalFrames(&t), 100);
    EXPECT_EQ(M::derivedClipCount(&t), 2);
    EXPECT_EQ(M::statsTotalFrames(nullptr), 0);
}

TEST(TimelinePanelMath, GutterLanes)
{
    const auto labels = [](const QList<GutterLane>& lanes) {
        QStringList out;
        for (const auto& l : lanes)
            out << QStringLiteral("%1(%2)").arg(l.label).arg(l.id);
        return out;
    };
    const Timeline five = test::timeline(
        QStringLiteral("T"), {clip("v", 0, 10)},
        {onLayer("a", 3), onLayer("b", 1), onLayer("c", -1, NLEClipType::audio), onLayer("d", -2, NLEClipType::audio)});
    const Timeline gapsOnly = test::timeline(QStringLiteral("G"), {gap("g", 0, 10)}, {gap("h", 0, 5)});
    struct Case {
        const char* what;
        const Timeline* timeline;
        bool audio;
        QStringList rows;
    };
    const Case cases[] = {
        {"no timeline, no audio", nullptr, false, {"V1(0)"}},
        {"no timeline, audio", nullptr, true, {"V1(0)", "A1(-1)"}},
        {"only gaps", &gapsOnly, true, {"V1(0)", "A1(-1)"}},
        // Every layer the canvas draws above the storyline has its row, the empty
        // layer 2 too, numbered up from the storyline.
        {"layers 3, 1, 0, -1, -2", &five, true, {"V4(3)", "V3(2)", "V2(1)", "V1(0)", "A1(-2)", "A2(-1)"}},
        {"same without audio lanes", &five, false, {"V4(3)", "V3(2)", "V2(1)", "V1(0)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(M::gutterLanes(c.timeline, c.audio, ORYNClipHeightMode::standard)), c.rows) << c.what;

    const auto lanes = M::gutterLanes(&five, true, ORYNClipHeightMode::standard);
    EXPECT_EQ(lanes[0].color, ZODColor::roleBRoll());
    EXPECT_EQ(lanes[3].color, ZODColor::roleVideo());
    EXPECT_TRUE(lanes[3].isPrimary);
    EXPECT_EQ(lanes[4].color, ZODColor::roleDialogue());
    EXPECT_EQ(lanes[5].color, ZODColor::roleMusic());
    for (const auto& [mode, v1, other] :
         {std::tuple{ORYNClipHeightMode::compact, 43.68, 34.32}, std::tuple{ORYNClipHeightMode::standard, 56.0, 44.0},
          std::tuple{ORYNClipHeightMode::tall, 71.68, 56.32}}) {
        const auto rows = M::gutterLanes(&five, true, mode);
        EXPECT_NEAR(rows[3].height, v1, 1e-9);
        EXPECT_NEAR(rows[0].height, other, 1e-9);
        EXPECT_NEAR(rows[5].height, other, 1e-9);
    }

    // The rows stand beside the canvas's lanes: the same layers, top to bottom, down
    // to the storyline.
    for (const Timeline* t : {&five, &gapsOnly}) {
        QList<qint64> canvas, gutter;
        for (const TimelineLane& lane : CanvasLayout::deriveLanes(*t))
            if (lane.layerIndex >= 0)
                canvas << lane.layerIndex;
        for (const GutterLane& row : M::gutterLanes(t, true, ORYNClipHeightMode::standard))
            if (row.id >= 0)
                gutter << row.id;
        EXPECT_EQ(gutter, canvas);
    }

    // A lane switched off stays off; a new lane arrives on; vanished lanes drop out.
    EXPECT_EQ(M::reconcileAutoSelect({0}, {1, 0}, {2, 1, 0}), (QSet<qint64>{0, 2}));
    EXPECT_EQ(M::reconcileAutoSelect({1, 0}, {1, 0}, {0}), (QSet<qint64>{0}));
}

TEST(TimelinePanelMath, MinimapColoursAndDrag)
{
    const auto hsb = [](double h, double s, double b) { return QColor::fromHsvF(float(h), float(s), float(b)); };
    struct Colour {
        const char* what;
        NLEClipType type;
        std::optional<QString> role;
        QColor minimap;
        QColor index;
        QStringList tags;
    };
    const Colour colours[] = {
        {"dialogue on a title",
         NLEClipType::title,
         QStringLiteral("dialogue"),
         hsb(0.6, 0.6, 0.55),
         ZODColor::roleDialogue(),
         {"Dialogue"}},
        {"Dialogue with a capital D",
         NLEClipType::video,
         QStringLiteral("Dialogue"),
         hsb(0.6, 0.55, 0.52),
         ZODColor::roleVideo(),
         {"Dialogue"}},
        {"title without role", NLEClipType::title, std::nullopt, hsb(0.68, 0.5, 0.52), ZODColor::textDisabled(), {}},
        {"audio without role", NLEClipType::audio, std::nullopt, hsb(0.38, 0.55, 0.5), ZODColor::roleMusic(), {}},
        {"compound", NLEClipType::compound, std::nullopt, hsb(0, 0, 0.3), ZODColor::textDisabled(), {}},
        {"sfx", NLEClipType::audio, QStringLiteral("sfx"), hsb(0.08, 0.7, 0.55), ZODColor::roleSFX(), {"Sfx"}},
        {"empty role", NLEClipType::video, QString(), hsb(0.6, 0.55, 0.52), ZODColor::roleVideo(), {}},
    };
    for (const Colour& c : colours) {
        Clip k = clip("k", 0, 10, c.type);
        k.editDetails().semanticRole = c.role;
        EXPECT_EQ(M::minimapClipColor(k), c.minimap) << c.what;
        EXPECT_EQ(M::indexRoleColor(k), c.index) << c.what;
        EXPECT_EQ(M::clipTags(k), c.tags) << c.what;
    }
    Clip tagged = clip("t", 0, 10);
    tagged.editDetails().semanticRole = QStringLiteral("broll");
    tagged.editDetails().aiGenerated = true;
    tagged.locked = true;
    tagged.disabled = true;
    EXPECT_EQ(M::clipTags(tagged), QStringList({"B-Roll", "AI", "Locked", "Disabled"}));
    tagged.editDetails().constraints = ClipConstraints{};
    tagged.editDetails().constraints->protectedRegion = true;
    EXPECT_EQ(M::clipTags(tagged), QStringList({"B-Roll", "AI", "Protected", "Locked", "Disabled"}));
    Clip constrainedOnly = clip("c", 0, 10);
    constrainedOnly.editDetails().constraints = ClipConstraints{};
    constrainedOnly.editDetails().constraints->locked = true;
    constrainedOnly.editDetails().aiGenerated = false;
    EXPECT_TRUE(M::clipTags(constrainedOnly).isEmpty());

    EXPECT_EQ(M::minimapMarkerColor(QStringLiteral("blue")), ZODColor::withOpacity(ZODColor::accent(), 0.9));
    EXPECT_EQ(M::minimapMarkerColor(QStringLiteral("Blue")), ZODColor::withOpacity(ZODColor::textPrimary(), 0.6));

    // T = 1000 frames over 1000 points, so k = 1.
    struct Drag {
        const char* what;
        double start;
        QList<double> moves;
        TimelineViewport viewport;
        QList<std::pair<bool, qint64>> steps;
    };
    const Drag drags[] = {
        {"viewport drag clamps to T − span", 300, {300, 950}, {200, 400}, {{true, 200}, {true, 800}}},
        {"a seek from outside keeps seeking", 50, {50, 300}, {200, 400}, {{false, 50}, {false, 300}}},
        {"seeks clamp to 0 and T", 600, {-30, 1200}, {200, 400}, {{false, 0}, {false, 1000}}},
        {"a zero-length viewport box is a seek", 502, {502}, {500, 500}, {{false, 502}}},
        {"a press on the box edge scrolls", 400, {400}, {200, 400}, {{true, 300}}},
    };
    for (const Drag& d : drags) {
        bool dragging = false;
        for (qsizetype i = 0; i < d.moves.size(); ++i)
            EXPECT_EQ(M::minimapDragStep(d.start, d.moves[i], 1000, 1000, d.viewport, dragging), d.steps[i])
                << d.what << " step " << i;
    }
}

} // namespace
} // namespace oryn
