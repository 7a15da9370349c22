// The grade preset list's edits through the real store: a preset's temperature and
// tint land in their own parameters as one "Color Grade" step, an apply without a
// clip is reported as blocked, and a save takes the clip's grade as it is now.

#include "Core/Store/Inspector/GradePresetEdits.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn {
namespace {

using namespace test;
using C = VideoGradeControl;

class GradePresetEditsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip graded = clip(QStringLiteral("graded"), 0, 60);
        Effect grade;
        grade.id = QStringLiteral("color_grade_graded");
        grade.type = EffectTypeName::colorGrade;
        for (const auto& [key, value] :
             {std::pair{"exposure", 10.0}, {"shadows", -5.0}, {"hue", 33.0}, {"temperature", 40.0}, {"tint", -12.0}})
            grade.parameters.insert(QString::fromLatin1(key), CodableValue(value));
        graded.editDetails().effects.append(grade);
        store = makeStore(project({timeline(QStringLiteral("T"), {graded, clip(QStringLiteral("plain"), 60, 30)})}));
        presets = std::make_unique<ColorGradePresetStore>(*m_defaults);
    }

    VideoGradeValues stored(const QString& id) const
    {
        return VideoGradeValues::stored(*findClip(*store->currentTimeline(), id));
    }

    static ColorGradePreset warm()
    {
        ColorGradePreset p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Warm");
        p.grade.exposure = 5;
        p.grade.saturation = 20;
        p.grade.temperature = 70;
        p.grade.tint = 15;
        return p;
    }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ColorGradePresetStore> presets;
};

TEST_F(GradePresetEditsTest, ApplyWritesTemperatureAndTintToTheirOwnParametersAsOneStep)
{
    for (const QString& id : {QStringLiteral("graded"), QStringLiteral("plain")}) {
        SCOPED_TRACE(id.toStdString());
        const VideoGradeValues before = stored(id);
        const qsizetype steps = store->undoStack().size();
        const GradePresetStatus status = GradePresetEdits::apply(*store, id, warm());
        EXPECT_EQ(status.message, QStringLiteral("Grade preset 'Warm' applied."));
        EXPECT_FALSE(status.blocked);
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
        const VideoGradeValues after = stored(id);
        EXPECT_EQ(after[C::temperature], 70.0);
        EXPECT_EQ(after[C::tint], 15.0);
        EXPECT_EQ(after[C::hue], before[C::hue]) << "a preset holds no hue";
        EXPECT_EQ(after[C::exposure], 5.0);
        EXPECT_EQ(after[C::shadows], 0.0) << "the preset's own value, not the clip's";
        EXPECT_EQ(after[C::saturation], 20.0);
        store->undo();
        EXPECT_EQ(stored(id), before);
    }
}

TEST_F(GradePresetEditsTest, ApplyWithoutAClipIsBlockedAndChangesNothing)
{
    for (const QString& id : {QString(), QStringLiteral("deleted meanwhile")}) {
        const Timeline before = *store->currentTimeline();
        const GradePresetStatus status = GradePresetEdits::apply(*store, id, warm());
        EXPECT_EQ(status.message, QStringLiteral("Select a clip to apply a grade preset."));
        EXPECT_TRUE(status.blocked);
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_EQ(*store->currentTimeline(), before);
    }
}

TEST_F(GradePresetEditsTest, SaveTakesTheClipsGradeNowOrNothing)
{
    const std::optional<GradePresetStatus> saved = GradePresetEdits::save(*store, *presets, "graded", "Look");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->message, QStringLiteral("Grade preset 'Look' saved."));
    ASSERT_EQ(presets->presets().size(), 1);
    const GradeParams& g = presets->presets().first().grade;
    EXPECT_EQ(g.exposure, 10.0);
    EXPECT_EQ(g.shadows, -5.0);
    EXPECT_EQ(g.temperature, 40.0);
    EXPECT_EQ(g.tint, -12.0);

    EXPECT_FALSE(GradePresetEdits::currentGrade(*store, "plain")) << "no grade effect";
    EXPECT_FALSE(GradePresetEdits::save(*store, *presets, "plain", "Look"));
    EXPECT_FALSE(GradePresetEdits::save(*store, *presets, {}, "Look"));
    EXPECT_EQ(presets->presets().size(), 1);

    GradePresetEdits::apply(*store, "plain", warm());
    ASSERT_TRUE(GradePresetEdits::currentGrade(*store, "plain"));
    EXPECT_EQ(GradePresetEdits::currentGrade(*store, "plain")->temperature, 70.0) << "the grade as it is now";
}

} // namespace
} // namespace oryn
