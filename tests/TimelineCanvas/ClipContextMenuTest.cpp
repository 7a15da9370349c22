#include "TimelineCanvas/ClipContextMenu.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/ClipAppearance.h"
#include "TimelineCanvas/MediaStripMath.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using K = ClipContextAction::Kind;

Clip videoClip()
{
    Clip c;
    c.id = QStringLiteral("C");
    c.type = NLEClipType::video;
    c.durationFrames = 100;
    c.sourceOutFrame = 100;
    c.assetId = QStringLiteral("asset");
    return c;
}

QStringList topTitles(const QList<ClipMenuEntry>& menu)
{
    QStringList out;
    for (const ClipMenuEntry& e : menu)
        if (e.type != ClipMenuEntry::Type::divider)
            out << e.title;
    return out;
}

TEST(ClipContextMenu, ConditionalEntries)
{
    Clip gap = videoClip();
    gap.type = NLEClipType::gap;
    EXPECT_TRUE(ClipContextMenu::build(gap, {{QStringLiteral("asset")}, EditorTool::select, false, {}}).isEmpty());

    const Clip c = videoClip();
    const QStringList plain = topTitles(ClipContextMenu::build(c, {}));
    EXPECT_EQ(plain.first(), QStringLiteral("Blade at Playhead"));
    EXPECT_FALSE(plain.contains(QStringLiteral("Assign Subrole")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Open in Precision Editor")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Paste Attributes")));
    EXPECT_FALSE(plain.contains(QStringLiteral("New Compound Clip")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Detach Audio")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Lock Clip")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Edit Speed")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Add Transition…")));

    Clip rich = c;
    rich.editDetails().semanticRole = QStringLiteral("dialogue");
    rich.editDetails().audioDetached = true;
    rich.editDetails().speed = 0.125;
    rich.editDetails().constraints = ClipConstraints{};
    rich.editDetails().constraints->protectedRegion = true;
    rich.editDetails().keywords = QList<QString>{QStringLiteral("hero"), QStringLiteral("hero")};
    const ClipMenuContext ctx{
        {QStringLiteral("asset")}, EditorTool::trim, true, {QStringLiteral("C"), QStringLiteral("D")}};
    const QList<ClipMenuEntry> menu = ClipContextMenu::build(rich, ctx);
    const QStringList titles = topTitles(menu);
    EXPECT_EQ(titles.first(), QStringLiteral("Relink Media…"));
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("Assign Subrole"))->children.size(), 8); // 6, divider, clear
    for (const char* t : {"Open in Precision Editor", "Paste Attributes", "Unlock Clip", "Speed (12%)", "Keywords (2)",
                          "New Compound Clip", "Synchronize Clips…"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(titles.contains(QStringLiteral("Detach Audio")));
    // A duplicate keyword shows once under Remove.
    const ClipMenuEntry* keywords = ClipContextMenu::find(menu, QStringLiteral("Keywords (2)"));
    EXPECT_EQ(std::count_if(keywords->children.cbegin(), keywords->children.cend(),
                            [](const ClipMenuEntry& e) { return e.action && e.action->kind == K::removeKeyword; }),
              1);
    Clip reversed = c;
    reversed.editDetails().speed = -1;
    EXPECT_TRUE(topTitles(ClipContextMenu::build(reversed, {})).contains(QStringLiteral("Speed (\u21D0100%)")));
}

TEST(ClipContextMenu, ActionsCarryTheirValues)
{
    Clip c = videoClip();
    c.editDetails().transitionOut = TransitionEffect{};
    c.editDetails().transitionOut->type = QStringLiteral("crossfade");
    c.editDetails().transitionOut->durationFrames = 15;
    c.editDetails().colorLabel = QStringLiteral("red");
    const QList<ClipMenuEntry> menu = ClipContextMenu::build(c, {});
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("Reverse Clip"))->action,
              ClipContextAction::withNumber(K::setSpeed, -1.0));
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("None"))->action, ClipContextAction::withLabel(std::nullopt));
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("Clear Role"))->action,
              ClipContextAction::withText(K::assignRole, QString()));
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("Start on Cut"))->action,
              ClipContextAction::withText(K::setTransitionType, QStringLiteral("__align_start__")));
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("½ sec (15f)"))->checked);
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Centered on Cut"))->checked);
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Red"))->checked);
    EXPECT_EQ(ClipContextMenu::find(menu, QStringLiteral("Red"))->icon, QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Cross Dissolve"))->checked);
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Transition: Cross Dissolve")));
}

TEST(ClipContextMenu, EntriesWithoutAHandlerAreDisabled)
{
    QList<ClipMenuEntry> menu = ClipContextMenu::build(videoClip(), {});
    ClipContextMenu::applyAvailability(menu, [](const ClipContextAction& a) { return a.kind == K::bladeAtPlayhead; });
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Blade at Playhead"))->enabled);
    EXPECT_FALSE(ClipContextMenu::find(menu, QStringLiteral("Match Frame"))->enabled);
    EXPECT_FALSE(ClipContextMenu::find(menu, QStringLiteral("AI Tools"))->enabled);
    ClipContextMenu::applyAvailability(menu, {});
    EXPECT_FALSE(ClipContextMenu::find(menu, QStringLiteral("Blade at Playhead"))->enabled);
}

TEST(ClipAppearance, ColoursAndLabels)
{
    Clip c = videoClip();
    c.editDetails().colorLabel = QStringLiteral("red");
    c.editDetails().semanticRole = QStringLiteral("dialogue");
    EXPECT_EQ(ClipAppearance::clipColor(c), ZODColor::literal(0.55, 0.14, 0.14));
    c.editDetails().colorLabel = QStringLiteral("Red");
    EXPECT_EQ(ClipAppearance::clipColor(c), ZODColor::literal(0.16, 0.34, 0.6));
    EXPECT_EQ(ClipAppearance::speedLabel(0.999), QStringLiteral("1\u00D7"));
    EXPECT_EQ(ClipAppearance::speedLabel(-1), QStringLiteral("Freeze"));
    EXPECT_EQ(ClipAppearance::speedLabel(2.5), QStringLiteral("250%"));
    EXPECT_EQ(ClipAppearance::markerColor(QStringLiteral("RED")), ClipAppearance::markerColor(QStringLiteral("red")));
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.enabled = false;
    Clip plain = videoClip();
    plain.editDetails().effects = {grade};
    EXPECT_FALSE(ClipAppearance::effectStatusColor(plain));
    plain.type = NLEClipType::title;
    EXPECT_TRUE(ClipAppearance::effectStatusColor(plain));
}

TEST(MediaStripMath, ClipsShowTheirSourceRange)
{
    // A 100-frame clip taken from frames 300..400 of a 400-frame asset shows the last quarter.
    Clip c = videoClip();
    c.sourceInFrame = 300;
    c.sourceOutFrame = 400;
    const SourceSpan span = MediaStripMath::sourceSpan(c, 400);
    EXPECT_EQ(span, (SourceSpan{0.75, 1.0}));
    EXPECT_EQ(MediaStripMath::sourceSpan(c, 0), SourceSpan{});

    QList<float> samples(2000, 0.1f);
    for (int i = 1500; i < 2000; ++i)
        samples[i] = 0.9f;
    const QList<float> cols = MediaStripMath::waveformColumns(samples, span, 100);
    ASSERT_EQ(cols.size(), 100);
    EXPECT_TRUE(std::all_of(cols.cbegin(), cols.cend(), [](float v) { return v == 0.9f; }));
    // More columns than samples in the span: every column still shows a sample.
    const QList<float> wide = MediaStripMath::waveformColumns(samples, SourceSpan{0.0, 0.001}, 50);
    EXPECT_TRUE(std::all_of(wide.cbegin(), wide.cend(), [](float v) { return v == 0.1f; }));
    EXPECT_DOUBLE_EQ(MediaStripMath::waveformScale({0.005f}), 1.0);
    EXPECT_DOUBLE_EQ(MediaStripMath::waveformScale({0.5f, -1.0f}), 2.0);

    // 40 filmstrip frames of the asset, 4 tiles over the last quarter: frames 31, 33, 36, 38.
    EXPECT_EQ(MediaStripMath::filmstripIndices(40, span, 4), (QList<qsizetype>{31, 33, 36, 38}));
    EXPECT_EQ(MediaStripMath::filmstripIndices(2, SourceSpan{}, 5), (QList<qsizetype>{0, 0, 1, 1, 1}));
    EXPECT_TRUE(MediaStripMath::filmstripIndices(0, SourceSpan{}, 5).isEmpty());
}

} // namespace
} // namespace oryn
