// The keyer section's and the chroma key panel's rows take their labels and ranges
// from the keyer node's schema, and the section starts from the schema's defaults.

#include "Core/Engine/Picture/KeyerNodes.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/ChromaKeySettings.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Clip.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/ORYNKeyerSection.h"
#include "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.h"
#include "support/PanelShots.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The keyer node is the single source of expected values in both tests. A key it doesn't know is
// recorded as a failure that doesn't stop the test, and an empty schema is returned so that the
// caller still has something valid to read.
const EffectParameterSchema& schemaOf(const char* key)
{
    // Kept for the whole run, because the caller goes on using the schema found in this node after
    // the function has returned.
    static const EffectNode node = KeyerNodes::chromaKey();
    const EffectParameterSchema* schema = node.parameter(QString::fromLatin1(key));
    EXPECT_TRUE(schema) << key;
    static const EffectParameterSchema none;
    return schema ? *schema : none;
}

TEST(KeyRowsFromSchema, TheKeyerSectionsSlidersAreTheSchemas)
{
    // Built without a clip, since the rows and their ranges have to exist before anything is
    // selected.
    ORYNKeyerSection section(std::nullopt, {});
    EXPECT_EQ(section.params(), KeyerParams{}) << "the section starts from the keyer's defaults";
    Clip keyed;
    keyed.id = QStringLiteral("keyed");
    keyed.editDetails().effects = {KeyerParams{}.toEffect()};
    // This second section, opened on a clip that carries the keyer effect, is there to be seen
    // switched on and to be drawn; the rows are checked on the first one.
    ORYNKeyerSection shown(keyed, {});
    ASSERT_TRUE(shown.isOn());
    shown.resize(280, 300);
    test::savePanelShots(&shown, QStringLiteral("keyer-section"));
    const char* keys[] = {"hueRange", "satThreshold", "spillSuppression", "lumaMidpoint", "lumaRange", "softness"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Rows are found by object name, which has to equal the schema's parameter key.
        const auto* row = section.findChild<ORYNSliderRow*>(QString::fromLatin1(key));
        ASSERT_TRUE(row) << "a row per parameter";
        const EffectParameterSchema& schema = schemaOf(key);
        EXPECT_DOUBLE_EQ(row->slider()->lower(), schema.minimum);
        EXPECT_DOUBLE_EQ(row->slider()->upper(), schema.maximum);
        bool labelled = false;
        for (const QLabel* label : row->findChildren<QLabel*>())
            labelled = labelled || label->text() == schema.label;
        EXPECT_TRUE(labelled) << schema.label.toStdString();
        // A default that is not a number is read as -1, so the closeness check below has a value
        // to compare with.
        const double initial = CodableNumber::of(schema.defaultValue).value_or(-1);
        // The handle stands at the default, within one of the slider's steps.
        EXPECT_NEAR(row->slider()->valueAt(row->slider()->value()), initial, (schema.maximum - schema.minimum) / 100);
    }
}

TEST(KeyRowsFromSchema, TheChromaKeyPanelsSlidersAreTheSchemas)
{
    ORYNChromaKeyPanel panel(ChromaKeySettings{}, {});
    test::savePanelShots(&panel, QStringLiteral("chroma-key-panel"));
    const char* keys[] = {"hue",        "hueTolerance", "saturationMin",   "lumaTolerance",
                          "edgeSoften", "edgeShrink",   "spillSuppression"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Unlike the keyer section, the named row is looked up as a plain widget here, so its
        // slider has to be found among the row's children.
        const auto* row = panel.findChild<QWidget*>(QString::fromLatin1(key));
        ASSERT_TRUE(row) << "a row per parameter";
        const auto* slider = row->findChild<BoundSlider*>();
        ASSERT_TRUE(slider);
        const EffectParameterSchema& schema = schemaOf(key);
        EXPECT_DOUBLE_EQ(slider->lower(), schema.minimum);
        EXPECT_DOUBLE_EQ(slider->upper(), schema.maximum);
        // The spill row is the panel's "Amount"; every other row is labelled as the schema says.
        const QString label = QString::fromLatin1(key) == u"spillSuppression" ? QStringLiteral("Amount") : schema.label;
        bool labelled = false;
        // A parameter without a unit passes from the start; otherwise at least one label in the
        // row must end with the unit.
        bool united = schema.unit.isEmpty();
        for (const QLabel* text : row->findChildren<QLabel*>()) {
            labelled = labelled || text->text() == label;
            united = united || text->text().endsWith(schema.unit);
        }
        EXPECT_TRUE(labelled) << label.toStdString();
        EXPECT_TRUE(united) << "the value shows its unit " << schema.unit.toStdString();
    }
}

} // namespace
} // namespace oryn
