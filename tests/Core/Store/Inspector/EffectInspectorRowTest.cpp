/*
 * Checks the bridge between an effect's stored parameters and the rows an inspector shows for
 * them. Reading goes through the schema of the effect's registered node and samples keyframes at a
 * given frame; an effect without a node has no rows. Writing goes through the same schema: a
 * number is held to its range, and a value that does not fit returns the effect unchanged. Effects
 * are passed and returned as values, so the tests need no store.
 */
#include "Core/Store/Inspector/EffectInspectorRow.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

Effect effectOf(EffectType type, QMap<QString, CodableValue> parameters = {})
{
    Effect e;
    e.type = type;
    e.parameters = std::move(parameters);
    return e;
}

// The rows are the node's schema with the value the picture uses at the frame.
TEST(EffectInspectorRow, RowsFollowTheSchemaAndShowTheSampledValue)
{
    // Contrast is a plain stored value and exposure is animated, while the third row has neither
    // and falls back to its default.
    Effect grade = effectOf(EffectTypeName::colorGrade, {{QStringLiteral("contrast"), CodableValue(20.0)}});
    Keyframe from{QStringLiteral("k1"), QStringLiteral("exposure"), 0, CodableValue(0.0)};
    Keyframe to{QStringLiteral("k2"), QStringLiteral("exposure"), 10, CodableValue(50.0)};
    grade.keyframes = {from, to};
    const QList<EffectInspectorRow> rows = EffectInspectorRow::of(grade, 5);
    const EffectNode* node = EffectNodeRegistry::shared().find(EffectTypeName::colorGrade);
    ASSERT_TRUE(node);
    // Stored texts the node reads (a LUT's id and name) have no row.
    QList<EffectParameterSchema> shown;
    for (const EffectParameterSchema& p : node->parameters)
        if (p.kind != EffectParameterSchema::Kind::text)
            shown.append(p);
    ASSERT_EQ(rows.size(), shown.size());
    // Strictly fewer rows than parameters proves that the node really has a text parameter, so the
    // filter above was put to use.
    ASSERT_LT(shown.size(), node->parameters.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].schema, shown[i]);
    EXPECT_EQ(rows[0].schema.label, QStringLiteral("Exposure"));
    // Halfway between the keyframes at 0 and 10: 0 + (50 - 0) * 5/10 = 25.
    EXPECT_EQ(rows[0].value, CodableValue(25.0));
    EXPECT_EQ(rows[1].value, CodableValue(20.0));
    EXPECT_EQ(rows[2].value, CodableValue(0.0)); // the default

    // No frame is passed, and the effect stores no mode, so the row shows the schema's default
    // choice.
    const QList<EffectInspectorRow> conform = EffectInspectorRow::of(effectOf(EffectTypeName::spatialConform));
    ASSERT_EQ(conform.size(), 1);
    EXPECT_EQ(conform[0].schema.kind, EffectParameterSchema::Kind::choice);
    EXPECT_EQ(conform[0].value, CodableValue(QStringLiteral("fit")));

    EXPECT_TRUE(EffectInspectorRow::of(effectOf(test::storedEffectType(QLatin1String("no_such_effect")))).isEmpty());
    EXPECT_EQ(EffectInspectorRow::gradeSchema(QStringLiteral("tint")).label, QStringLiteral("Tint"));
    EXPECT_EQ(EffectInspectorRow::gradeSchema(QStringLiteral("tint")).maximum, 100);
}

// Numbers outside the range move to the nearest limit: 1e9 becomes 200 and -80 becomes -50. An
// integer is stored as a double. NaN, a wrong kind, an unknown key or an unlisted choice is
// refused outright, not replaced by a default.
TEST(EffectInspectorRow, WritesOnlyWhatTheSchemaAllows)
{
    const Effect kenBurns = effectOf(EffectTypeName::kenBurns);
    const Effect conform = effectOf(EffectTypeName::spatialConform);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Effect effect;
        const char* key;
        CodableValue value;
        std::optional<CodableValue> stored; ///< none: the effect is unchanged
    } cases[] = {
        {"in range", kenBurns, "endScale", CodableValue(150.0), CodableValue(150.0)},
        {"an integer", kenBurns, "endScale", CodableValue(qint64(120)), CodableValue(120.0)},
        {"above the range", kenBurns, "endScale", CodableValue(1e9), CodableValue(200.0)},
        {"below the range", kenBurns, "startX", CodableValue(-80.0), CodableValue(-50.0)},
        {"not finite", kenBurns, "startX", CodableValue(nan), std::nullopt},
        {"the wrong kind", kenBurns, "startX", CodableValue(QStringLiteral("left")), std::nullopt},
        {"an unknown key", kenBurns, "wobble", CodableValue(1.0), std::nullopt},
        {"a choice", conform, "mode", CodableValue(QStringLiteral("fill")), CodableValue(QStringLiteral("fill"))},
        {"not one of the choices", conform, "mode", CodableValue(QStringLiteral("stretch")), std::nullopt},
        {"an unknown effect", effectOf(test::storedEffectType(QLatin1String("no_such_effect"))), "x", CodableValue(1.0),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const Effect written = EffectInspectorRow::withValue(c.effect, QString::fromLatin1(c.key), c.value);
        if (!c.stored) {
            // Comparing the entire effect also catches a refused key that was added to the
            // parameters anyway.
            EXPECT_EQ(written, c.effect) << c.name;
            continue;
        }
        EXPECT_EQ(written.parameters.value(QString::fromLatin1(c.key)), *c.stored) << c.name;
    }
}

} // namespace
} // namespace oryn
