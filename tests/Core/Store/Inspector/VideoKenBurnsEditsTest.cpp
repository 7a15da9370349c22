// KEN BURNS through its model: the reports the switch, presets and sliders send
// (with their counts), and over the real store one step per slider drag, a preset
// one step however many reports it sends, and off removing the effect.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoKenBurnsModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;
using Field = VideoKenBurnsModel::Field;
using Framings = std::array<double, 6>;

TEST(VideoInspectorTreatments, KenBurnsReportsWhatTheControlsSet)
{
    QList<std::optional<Framings>> sent;
    VideoInspectorCallbacks callbacks;
    callbacks.onKenBurnsChange = [&](const std::optional<Framings>& f, const QString&) { sent.append(f); };

    const struct {
        const char* preset;
        qsizetype reports;
        Framings values;
    } table[] = {
        {"Zoom In", 2, {100, 118, 0, 0, 0, 0}},
        {"Pan L→R", 5, {110, 110, -5, 0, 5, 0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.preset);
        VideoKenBurnsModel model(std::nullopt, callbacks);
        model.setEnabled(true);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.last(), (Framings{100, 115, 0, 0, 0, 0}));
        sent.clear();
        const auto& presets = VideoKenBurnsModel::presets();
        const auto it = std::find_if(presets.begin(), presets.end(), [&](const auto& p) {
            return QString::fromUtf8(p.name) == QString::fromUtf8(row.preset);
        });
        ASSERT_NE(it, presets.end());
        model.applyPreset(size_t(it - presets.begin()));
        EXPECT_EQ(sent.size(), row.reports);
        for (const auto& f : sent)
            EXPECT_EQ(f, row.values);
        sent.clear();
        model.applyPreset(size_t(it - presets.begin()));
        EXPECT_EQ(sent.size(), 1) << "a preset already in force reports once";
        sent.clear();
        model.setEnabled(false);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_FALSE(sent.last().has_value());
        model.setValue(Field::startX, 10); // off: nothing is sent
        EXPECT_EQ(sent.size(), 1);
        sent.clear();
    }

    VideoKenBurnsModel clamped(std::nullopt, callbacks);
    clamped.setValue(Field::endScale, 500);
    clamped.setValue(Field::startY, -90);
    EXPECT_EQ(clamped.value(Field::endScale), 200);
    EXPECT_EQ(clamped.value(Field::startY), -50);
}

class VideoKenBurnsEdits : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 90)})}));
        store->setScheduler(clock);
    }
    Clip current() const { return *findClip(*store->currentTimeline(), QStringLiteral("a")); }
    const Effect* kenBurns() const
    {
        static Clip held;
        held = current();
        for (const Effect& e : held.details().effects)
            if (e.type == EffectTypeName::kenBurns)
                return &e;
        return nullptr;
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoKenBurnsEdits, ASliderDragAndAPresetAreOneStepEach)
{
    const Clip before = current();
    VideoKenBurnsModel model(current(), InspectorStoreActions::video(*store, QStringLiteral("a")));
    model.setEnabled(true);
    ASSERT_NE(kenBurns(), nullptr);
    clock.advance(1000);
    store->beginGesture();
    for (double zoom = 120; zoom <= 180; zoom += 5) {
        model.setValue(Field::endScale, zoom);
        clock.advance(EditorStore::kMergeWindowMs);
    }
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(kenBurns()->parameters.value(QStringLiteral("endScale")), CodableValue(180.0));
    clock.advance(1000);
    model.applyPreset(2); // five reports
    EXPECT_EQ(store->undoStack().size(), 3);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Ken Burns"));
    EXPECT_EQ(kenBurns()->parameters.value(QStringLiteral("startX")), CodableValue(-5.0));

    VideoKenBurnsModel seeded(current(), {});
    EXPECT_TRUE(seeded.enabled());
    EXPECT_EQ(seeded.value(Field::endX), 5.0);

    clock.advance(1000);
    model.setEnabled(false);
    EXPECT_EQ(kenBurns(), nullptr);
    while (store->canUndo())
        store->undo();
    EXPECT_EQ(current(), before);
}

} // namespace
} // namespace oryn
