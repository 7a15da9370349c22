#include "Core/Store/Compositing/LayerCompositorStore.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Panels/Effects/LayerCompositor/LayerCompositorEffectWriter.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Timeline layered()
{
    Clip a = test::clip(QStringLiteral("a"), 0, 100);
    a.name = QStringLiteral("Base");
    Clip b = test::clip(QStringLiteral("b"), 100, 100);
    Clip upper = test::connected(QStringLiteral("up"), 10, 50, QStringLiteral("a"), 2);
    upper.editDetails().transform.blendMode = QStringLiteral("Hard Light");
    upper.editDetails().transform.opacity = 0.4;
    Clip lower = test::connected(QStringLiteral("low"), 10, 50, QStringLiteral("a"), 1);
    lower.editDetails().transform.blendMode = QStringLiteral("multiply");
    Clip sound = test::connected(QStringLiteral("sfx"), 0, 50, QStringLiteral("a"), -1);
    sound.type = NLEClipType::audio;
    return test::timeline(QStringLiteral("T"), {a, b}, {upper, lower, sound});
}

QStringList ids(const LayerCompositorStore& s)
{
    QStringList out;
    for (const LayerEntry& e : s.layers())
        out.append(e.id);
    return out;
}

TEST(LayerCompositor, ListsEveryVideoLayerWithItsStoredModeAndOpacity)
{
    LayerCompositorStore s;
    s.buildFromTimeline(std::nullopt);
    EXPECT_TRUE(s.layers().isEmpty());
    s.buildFromTimeline(layered());
    EXPECT_EQ(ids(s), (QStringList{u"a"_qs, u"b"_qs, u"low"_qs, u"up"_qs})) << "sound is no layer; lanes in order";
    const LayerEntry& up = s.layers()[3];
    EXPECT_EQ(up.blendMode, BlendFormula::hardLight);
    EXPECT_DOUBLE_EQ(up.opacity, 0.4);
    EXPECT_EQ(up.lane, 2);
    EXPECT_EQ(s.layers()[2].blendMode, BlendFormula::multiply) << "the lower-case spelling reads too";
    EXPECT_TRUE(LayerCompositorStore::labelPalette().contains(up.colorLabel));
}

TEST(LayerCompositor, ARebuildKeepsSoloLockOrderAndLabelsByClip)
{
    LayerCompositorStore s;
    Timeline t = layered();
    s.buildFromTimeline(t);
    s.toggleSolo(u"up"_qs);
    s.setLocked(u"b"_qs, true);
    s.move(3, 0);
    s.select(u"low"_qs);
    const QColor label = s.layers()[0].colorLabel;
    // An edit elsewhere: a clip goes, one comes, a mode changes.
    t.primaryStoryline.removeAt(1);
    Clip extra = test::connected(QStringLiteral("new"), 0, 10, QStringLiteral("a"), 3);
    t.connectedClips.append(extra);
    t.connectedClips[0].editDetails().transform.blendMode = QStringLiteral("Screen");
    s.buildFromTimeline(t);
    EXPECT_EQ(ids(s), (QStringList{u"up"_qs, u"a"_qs, u"low"_qs, u"new"_qs}));
    EXPECT_TRUE(s.layers()[0].isSolo);
    EXPECT_EQ(s.layers()[0].colorLabel, label);
    EXPECT_EQ(s.layers()[0].blendMode, BlendFormula::screen) << "the stored mode, not the old row's";
    EXPECT_EQ(s.selectedLayer()->id, u"low"_qs);
}

TEST(LayerCompositor, SoloIsExclusive)
{
    LayerCompositorStore s;
    s.buildFromTimeline(layered());
    const auto soloed = [&] {
        QStringList out;
        for (const LayerEntry& e : s.layers())
            if (e.isSolo)
                out.append(e.id);
        return out;
    };
    s.toggleSolo(u"a"_qs);
    s.toggleSolo(u"b"_qs);
    EXPECT_EQ(soloed(), QStringList{u"b"_qs});
    s.toggleSolo(u"b"_qs);
    EXPECT_TRUE(soloed().isEmpty());
    s.toggleSolo(u"a"_qs);
    s.toggleSolo(u"nobody"_qs);
    EXPECT_TRUE(soloed().isEmpty());
}

TEST(LayerCompositor, CategoriesHoldTheTwentyModes)
{
    const auto groups = LayerCompositorStore::blendModesByCategory();
    ASSERT_EQ(groups.size(), 7);
    QStringList names;
    int modes = 0;
    for (const auto& [name, members] : groups) {
        names.append(name);
        modes += int(members.size());
    }
    EXPECT_EQ(names,
              (QStringList{u"Normal"_qs, u"Arithmetic"_qs, u"Darken"_qs, u"Lighten"_qs, u"Contrast"_qs, u"Inversion"_qs,
                           u"Component"_qs}));
    EXPECT_EQ(modes, BlendFormulas::kCount);
}

class LayerCompositorApply : public test::StoreTest { };

TEST_F(LayerCompositorApply, AnAppliedModeIsStoredAndReadBack)
{
    auto store = makeStore(test::project({layered()}));
    const PanelApplyContext context{*store, {}, {}, {}};
    LayerCompositorEffectWriter::write(context, u"low"_qs, BlendFormulas::nameOf(BlendFormula::difference), 0.25);
    EXPECT_EQ(store->undoStack().last()->name(), u"Blend Mode: Difference"_qs);
    LayerCompositorStore s;
    s.buildFromTimeline(store->currentTimeline());
    EXPECT_EQ(s.layers()[2].blendMode, BlendFormula::difference);
    EXPECT_DOUBLE_EQ(s.layers()[2].opacity, 0.25);
}

} // namespace
} // namespace oryn
