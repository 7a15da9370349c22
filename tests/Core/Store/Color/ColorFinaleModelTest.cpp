/*
 * Checks the model behind the colour finale panel, which lists a clip's colour effects as nodes
 * and adds a set of global adjustments to the clip's grade. The nodes are read from a clip with
 * nodesOf and handed over with setGrades, and toggles then act on the model's own list. The status
 * text is a snapshot written by applyGrade, so it can lag behind the toggles. addGlobals takes the
 * other direction: it writes the model's values into the clip it is given and returns whether it
 * changed anything.
 */
#include "Core/Store/Color/ColorFinaleModel.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

Effect effect(const QString& id, const QString& type, bool enabled, QMap<QString, CodableValue> parameters = {})
{
    Effect e;
    e.id = id;
    e.type = test::storedEffectType(type);
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

TEST(ColorFinale, ANewModelHasTheDefaults)
{
    ColorFinaleModel model;
    EXPECT_EQ(model.mode, ColorFinaleMode::single);
    EXPECT_EQ(model.gradingOrder, GradingOrder::logToDisplay);
    EXPECT_TRUE(model.grades().isEmpty());
    EXPECT_EQ(model.saturation, 1.0);
    EXPECT_TRUE(model.globalsAreNeutral());
    EXPECT_FALSE(model.applyToAll);
    EXPECT_TRUE(model.status().isEmpty());
    // Applying with no nodes is still valid: it writes the status with a count of zero, where a
    // new model has an empty one.
    model.applyGrade();
    EXPECT_EQ(model.status(), u"Color finale applied (0 nodes active)"_s);
    EXPECT_EQ(gradingOrderName(GradingOrder::linearToLog), u"Linear \u2192 Log"_s);
    EXPECT_EQ(gradingOrderFromName(u"Log \u2192 Display"_s), GradingOrder::logToDisplay);
    // The enumerator's spelling in lower case is not a mode name, so the lookup gives no value.
    EXPECT_FALSE(colorFinaleModeFromName(u"single"_s));
}

TEST(ColorFinale, TheNodesAreTheClipsColourEffectsAndTogglesFlipTheFirstOfAnId)
{
    Clip clip;
    // Two effects share the id "g" on purpose, and the volume effect between them has to be
    // dropped, so the second "g" ends up as node 2 although it is effect 3 of the clip.
    clip.editDetails().effects = {effect(u"g"_s, u"color_grade"_s, true), effect(u"v"_s, u"volume"_s, true),
                                  effect(u"b"_s, u"color_board"_s, false), effect(u"g"_s, u"color_wheels"_s, true)};
    ColorFinaleModel model;
    model.setGrades(ColorFinaleModel::nodesOf(clip));
    ASSERT_EQ(model.grades().size(), 3) << "only colour effects";
    EXPECT_EQ(model.grades()[1].name, u"Color Board"_s);
    EXPECT_FALSE(model.grades()[1].isApplied);
    EXPECT_EQ(model.activeCount(), 2);
    QSignalSpy changed(&model, &ColorFinaleModel::changed);
    // An id that matches no node must not emit changed, otherwise listeners would refresh for
    // nothing.
    model.toggleGrade(u"nobody"_s);
    EXPECT_EQ(changed.count(), 0);
    model.applyGrade();
    model.toggleGrade(u"g"_s);
    EXPECT_FALSE(model.grades()[0].isApplied);
    EXPECT_TRUE(model.grades()[2].isApplied) << "only the first of a shared id";
    EXPECT_EQ(model.status(), u"Color finale applied (2 nodes active)"_s) << "the status waits for Apply";
    model.applyGrade();
    model.applyGrade();
    EXPECT_EQ(model.status(), u"Color finale applied (1 nodes active)"_s);
}

TEST(ColorFinale, GlobalsAddToTheGradeOnItsScaleAndWithinItsRange)
{
    struct Case {
        double exposure, contrast, saturation, warmth, tint;
        double before[5];
        double after[5]; // exposure, contrast, saturation, temperature, tint
    };
    // Exposure counts 50 per unit and saturation 100 per unit away from 1, while the other three
    // add as they are. In the second row exposure is 10 + (-3 * 50) = -140, held at -100, and
    // temperature is 50 + 100 = 150, held at 100. In the third, 90 + 25 stops at 100.
    const Case cases[] = {
        {1, 20, 1.5, -30, 10, {0, 0, 0, 0, 0}, {50, 20, 50, -30, 10}},
        {-3, -100, 0, 100, -100, {10, 5, 0, 50, -50}, {-100, -95, -100, 100, -100}},
        {0.5, 0, 1, 0, 0, {90, 7, 7, 7, 7}, {100, 7, 7, 7, 7}},
    };
    const char* keys[] = {"exposure", "contrast", "saturation", "temperature", "tint"};
    for (const Case& c : cases) {
        Clip clip;
        clip.id = u"c"_s;
        QMap<QString, CodableValue> p;
        for (int i = 0; i < 5; ++i)
            p.insert(QString::fromLatin1(keys[i]), CodableValue(c.before[i]));
        clip.editDetails().effects = {effect(u"grade"_s, u"color_grade"_s, true, p)};
        ColorFinaleModel model;
        model.exposure = c.exposure;
        model.contrast = c.contrast;
        model.saturation = c.saturation;
        model.warmth = c.warmth;
        model.tint = c.tint;
        EXPECT_TRUE(model.addGlobals(clip));
        ASSERT_EQ(clip.details().effects.size(), 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(CodableNumber::in(clip.details().effects[0].parameters, QString::fromLatin1(keys[i])),
                             c.after[i])
                << keys[i];
    }
    // A clip without a grade gets one; neutral values change nothing.
    Clip bare;
    bare.id = u"x"_s;
    ColorFinaleModel neutral;
    EXPECT_FALSE(neutral.addGlobals(bare));
    EXPECT_TRUE(bare.details().effects.isEmpty());
    // One value off neutral is enough for a grade to be created.
    neutral.warmth = 12;
    EXPECT_TRUE(neutral.addGlobals(bare));
    ASSERT_EQ(bare.details().effects.size(), 1);
    EXPECT_EQ(bare.details().effects[0].type, EffectTypeName::colorGrade);
}

} // namespace
} // namespace oryn
