#include "Actions/HandlerTableFixture.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/ColorGradePreset.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/Inspector/GradePresetEdits.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class GradePresetHandlers : public HandlerTableTest {
public:
    void reset()
    {
        Clip graded = clip(u"g"_s, 0, 60);
        Effect grade;
        grade.id = u"cg"_s;
        grade.type = EffectTypeName::colorGrade;
        grade.enabled = true;
        grade.parameters.insert(u"hue"_s, CodableValue(15.0));
        grade.parameters.insert(u"contrast"_s, CodableValue(qint64(2)));
        graded.editDetails().effects = {grade};
        open(timeline(u"T"_s, {graded, clip(u"plain"_s, 60, 60)}));
        presets = std::make_unique<ColorGradePresetStore>(store->defaults());
    }
    double value(const char* clipID, const char* key) const
    {
        for (const Effect& e : clipNow(QString::fromLatin1(clipID)).details().effects)
            if (e.type == EffectTypeName::colorGrade)
                return CodableNumber::in(e.parameters, QString::fromLatin1(key), -999);
        return -999;
    }
    std::unique_ptr<ColorGradePresetStore> presets;
};

ColorGradePreset preset(double temperature, double tint, double exposure = 0.3)
{
    ColorGradePreset p;
    p.id = u"P"_s;
    p.name = u"Warm"_s;
    p.grade.exposure = exposure;
    p.grade.temperature = temperature;
    p.grade.tint = tint;
    return p;
}

TEST_F(GradePresetHandlers, ApplyWritesEveryValueWhereItBelongs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QString clipID;
        ColorGradePreset preset;
        bool changes;
        QString message;
        bool blocked;
    };
    const Case cases[] = {
        {"graded clip keeps its hue", u"g"_s, preset(12, -4), true, u"Grade preset 'Warm' applied."_s, false},
        {"plain clip gets a grade", u"plain"_s, preset(30, 5), true, u"Grade preset 'Warm' applied."_s, false},
        {"no clip", {}, preset(12, -4), false, u"Select a clip to apply a grade preset."_s, true},
        {"clip gone", u"gone"_s, preset(12, -4), false, u"Select a clip to apply a grade preset."_s, true},
        {"a preset holding NaN", u"g"_s, preset(nan, 0), false,
         u"That grade preset holds a value that is not a number."_s, true},
    };
    for (const Case& c : cases) {
        reset();
        const Timeline before = now();
        const GradePresetStatus status = GradePresetEdits::apply(*store, c.clipID, c.preset);
        EXPECT_EQ(status.message, c.message) << c.name;
        EXPECT_EQ(status.blocked, c.blocked) << c.name;
        if (!c.changes) {
            EXPECT_EQ(now(), before) << c.name;
            EXPECT_EQ(steps(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(steps(), 1) << c.name;
        EXPECT_EQ(lastStep(), u"Color Grade"_s) << c.name;
        const char* id = c.clipID == u"g"_s ? "g" : "plain";
        EXPECT_EQ(value(id, "temperature"), c.preset.grade.temperature) << c.name;
        EXPECT_EQ(value(id, "tint"), c.preset.grade.tint) << c.name;
        EXPECT_EQ(value(id, "exposure"), c.preset.grade.exposure) << c.name;
        if (c.clipID == u"g"_s) {
            EXPECT_EQ(value(id, "hue"), 15.0) << c.name << ": temperature is not written into the hue";
        }
        expectRoundTrip(before, c.name);
    }
}

TEST_F(GradePresetHandlers, SavingTakesTheGradeAsItIsOrNothing)
{
    reset();
    EXPECT_FALSE(GradePresetEdits::save(*store, *presets, u"plain"_s, u"Look"_s));
    EXPECT_TRUE(presets->presets().isEmpty());
    const auto saved = GradePresetEdits::save(*store, *presets, u"g"_s, u"Look"_s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->message, u"Grade preset 'Look' saved."_s);
    ASSERT_EQ(presets->presets().size(), 1);
    EXPECT_EQ(presets->presets()[0].grade.contrast, 2.0) << "a whole number reads as a double";
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn::test
