/*
 * Checks the logic behind the effects browser, the parameter editor, the title style readouts and
 * the applied effects list. The catalogue turns a category and the saved preset names into tiles,
 * and a stored effect type decides the row title, the flags and the group of parameter rows. Those
 * rows then read from an effect and write to a changed copy of it. The functions work on plain
 * values, so tests build a clip or effect, call one function and compare, without a store. Type
 * and category names are case-sensitive throughout.
 */
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/EffectParamRows.h"
#include "Core/Store/Inspector/TitleStyleReadouts.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

namespace C = EffectsCatalogue;

TEST(EffectsCatalogue, SeventeenCategoriesOfNinetyFiveEntries)
{
    // Stops the test on a wrong count, so first() and last() are not called on an empty list.
    ASSERT_EQ(C::categories().size(), 17);
    EXPECT_EQ(C::categories().first(), C::initialCategory());
    EXPECT_EQ(C::categories().last(), "Comic Looks");
    qsizetype total = 0;
    for (const QString& category : C::categories())
        total += C::entries(category).size();
    EXPECT_EQ(total, 95);
    EXPECT_EQ(C::entries(QStringLiteral("Transitions")).size(), 8);
    EXPECT_EQ(C::entries(QStringLiteral("Color Grading Presets")).at(3),
              (EffectCatalogueEntry{QStringLiteral("Teal & Orange"), QStringLiteral("to1")}));
}

// A name alone does not identify an entry: the tag has to be looked up within its category. An
// empty string from the helper means the name is not listed there.
TEST(EffectsCatalogue, ZoomBlurIsListedUnderBothCategoriesWithItsOwnTag)
{
    const auto find = [](const QString& category) {
        for (const EffectCatalogueEntry& e : C::entries(category))
            if (e.name == u"Zoom Blur")
                return e.tag;
        return QString();
    };
    EXPECT_EQ(find(QStringLiteral("Blur")), "zb");
    EXPECT_EQ(find(QStringLiteral("Transitions")), "zoom");
}

// The two saved presets come first, whatever the category. Blur shows 2 + 5 = 7 tiles, Comic Looks
// 2 + 3 = 5, and an unknown category just the 2 saved ones.
TEST(EffectsCatalogue, SavedPresetsHeadEveryGridAndKeepTheirOwnTileKeys)
{
    const QStringList saved{QStringLiteral("My Look"), QStringLiteral("Gaussian Blur")};
    const struct {
        const char* category;
        qsizetype count;
    } cases[] = {{"Blur", 7}, {"Comic Looks", 5}, {"No Such Category", 2}};
    for (const auto& c : cases) {
        const auto shown = C::displayPresets(QString::fromLatin1(c.category), saved);
        ASSERT_EQ(shown.size(), c.count) << c.category;
        EXPECT_EQ(shown[0], (EffectCatalogueEntry{QStringLiteral("My Look"), QStringLiteral("saved")}));
        EXPECT_EQ(shown[1].name, "Gaussian Blur");
        // A set drops duplicates, so equal sizes mean unique keys. In Blur, the saved Gaussian
        // Blur sits beside the catalogue's entry of that name.
        QSet<QString> keys;
        for (const auto& e : shown)
            keys.insert(e.tileKey());
        EXPECT_EQ(keys.size(), shown.size()) << "a saved preset named like an entry is its own tile";
    }
    EXPECT_TRUE(C::displayPresets(QStringLiteral("nowhere"), {}).isEmpty());
    EXPECT_EQ(C::itemCountText(12), "12 items");
}

TEST(EffectsCatalogue, KeyerShowsForKeyedClipsOrTheKeyingCategory)
{
    Clip keyed;
    Effect key;
    key.type = EffectTypeName::chromaKey;
    // Disabled on purpose: having a key effect on the clip is enough, whether or not it is
    // switched on. With no clip selected, the category alone decides.
    key.enabled = false;
    keyed.editDetails().effects = {key};
    EXPECT_TRUE(C::showsKeyer(keyed, QStringLiteral("Blur")));
    EXPECT_FALSE(C::showsKeyer(Clip{}, QStringLiteral("Blur")));
    EXPECT_TRUE(C::showsKeyer(std::nullopt, QStringLiteral("Keying")));
    EXPECT_FALSE(C::showsKeyer(std::nullopt, QStringLiteral("keying")));
}

// The title is made for display by turning underscores into spaces and capitalising words, but the
// flags look at the stored spelling. So cross_dissolve is a transition while Cross Dissolve is
// not, although both get the same title.
TEST(EffectsCatalogue, RowTitlesAndTypeLists)
{
    const struct {
        const char* type;
        const char* title;
        bool transition;
        bool editable;
    } cases[] = {
        {"color_grade", "Color Grade", false, false},
        {"ai_audio_enhance", "Ai Audio Enhance", false, false},
        {"Teal & Orange", "Teal & Orange", false, true},
        {"Lens Flare", "Lens Flare", false, true},
        {"cross_dissolve", "Cross Dissolve", true, false},
        {"Cross Dissolve", "Cross Dissolve", false, false},
        {"vignette", "Vignette", false, false},
        {"zoom_blur", "Zoom Blur", true, false},
    };
    for (const auto& c : cases) {
        // Types as a document stores them, known or not.
        const EffectType type = test::storedEffectType(QString::fromUtf8(c.type));
        EXPECT_EQ(C::rowTitle(type), QString::fromUtf8(c.title)) << c.type;
        EXPECT_EQ(C::isTransitionType(type), c.transition) << c.type;
        EXPECT_EQ(C::isEditableType(type), c.editable) << c.type;
    }
    EXPECT_EQ(C::editableEffectTypes().size(), 25);
    EXPECT_EQ(C::nameFromDragText(C::dragText(QStringLiteral("Glow"))), QStringLiteral("Glow"));
    // Text from another kind of drag gives no name, so a drop can be told apart from a dragged
    // effect.
    EXPECT_EQ(C::nameFromDragText(QStringLiteral("asset:x")), std::nullopt);
}

// Sets a fixed id so that a test can see whether it survives an edit.
Effect effectOf(const char* type, QMap<QString, CodableValue> parameters = {})
{
    Effect e;
    e.id = QStringLiteral("e1");
    e.type = test::storedEffectType(QString::fromUtf8(type));
    e.parameters = std::move(parameters);
    return e;
}

// Keeps the row order, so comparing the result checks the order of rows as well as their names.
QStringList labels(const QList<EffectParamRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.label);
    return out;
}

// Display names and short tags lead to the same group, as with Vignette and vi. The effects here
// store no parameters, so a type outside the groups, such as vignette or Film grain, has nothing
// to build generic rows from and gives an empty list.
TEST(EffectParamEditor, TheTypePicksTheGroup)
{
    const struct {
        const char* type;
        QStringList labels;
    } cases[] = {
        {"Vignette", {"Intensity", "Size", "Falloff"}},
        {"vi", {"Intensity", "Size", "Falloff"}},
        {"fgh", {"Amount", "Size", "Softness"}},
        {"gb", {"Amount"}},
        {"bloom", {"Brightness", "Radius", "Threshold"}},
        {"glow", {"Brightness", "Radius", "Threshold"}},
        {"sharp", {"Amount", "Radius"}},
        {"Aged Film", {"Scratches", "Dust", "Grain", "Vignette"}},
        {"vignette", {}},
        {"Film grain", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels(EffectParamRows::rows(effectOf(c.type))), c.labels) << c.type;
}

// Of the eight parameters, four become rows: source and kind are left out by key, style and flag
// because they are not numbers. Zed comes first since capital letters precede small ones in code
// point order. The label capitalises the first letter and lowers the rest, turning blurRadius into
// Blurradius.
TEST(EffectParamEditor, GenericRowsAreNumbersInCodePointOrderWithoutSourceAndKind)
{
    QMap<QString, CodableValue> p;
    p.insert(QStringLiteral("intensity"), CodableValue(0.8));
    p.insert(QStringLiteral("count"), CodableValue(qint64(3)));
    p.insert(QStringLiteral("kind"), CodableValue(qint64(2)));
    p.insert(QStringLiteral("source"), CodableValue(5.0));
    p.insert(QStringLiteral("style"), CodableValue(QStringLiteral("warm")));
    p.insert(QStringLiteral("Zed"), CodableValue(1.0));
    p.insert(QStringLiteral("blurRadius"), CodableValue(4.0));
    p.insert(QStringLiteral("flag"), CodableValue(true));
    const Effect flare = effectOf("Lens Flare", p);
    const auto rows = EffectParamRows::rows(flare);
    EXPECT_EQ(labels(rows), (QStringList{"Zed", "Blurradius", "Count", "Intensity"}));
    for (const auto& r : rows) {
        EXPECT_EQ(r.lower, 0);
        EXPECT_EQ(r.upper, 100);
    }
    EXPECT_EQ(EffectParamRows::valueText(EffectParamRows::value(flare, rows[2])), "3");
    // The stored 0.8 is shown rounded to a whole number, hence 1.
    EXPECT_EQ(EffectParamRows::valueText(EffectParamRows::value(flare, rows[3])), "1");
    // The only number here is under source, so no row is left.
    QMap<QString, CodableValue> none;
    none.insert(QStringLiteral("source"), CodableValue(1.0));
    none.insert(QStringLiteral("text"), CodableValue(QStringLiteral("x")));
    none.insert(QStringLiteral("list"), CodableValue(CodableValue::Array{}));
    none.insert(QStringLiteral("nothing"), CodableValue());
    EXPECT_TRUE(EffectParamRows::rows(effectOf("Color Board", none)).isEmpty());
}

TEST(EffectParamEditor, ReadingAndWritingARow)
{
    Effect v = effectOf("Vignette");
    v.enabled = false;
    const auto rows = EffectParamRows::rows(v);
    // Nothing is stored yet, so 60 is the row's own default.
    EXPECT_EQ(EffectParamRows::value(v, rows[0]), 60);
    const Effect moved = EffectParamRows::withValue(v, QStringLiteral("size"), 70);
    // Moving one slider stores that value alone; the defaults of the other rows are not written
    // along with it.
    EXPECT_EQ(moved.parameters.size(), 1);
    EXPECT_EQ(moved.parameters.value(QStringLiteral("size")), CodableValue(70.0));
    EXPECT_EQ(moved.id, v.id);
    EXPECT_EQ(moved.enabled, false);
    QMap<QString, CodableValue> p;
    p.insert(QStringLiteral("size"), CodableValue(qint64(40)));
    const Effect grain = effectOf("Film Grain", p);
    EXPECT_EQ(EffectParamRows::valueText(EffectParamRows::value(grain, EffectParamRows::rows(grain)[1])), "40");
    EXPECT_EQ(EffectParamRows::withValue(grain, QStringLiteral("size"), 7).parameters.value(QStringLiteral("size")),
              CodableValue(7.0))
        << "an integer becomes a double once moved";
    EXPECT_EQ(EffectParamRows::valueText(12.6), "13");
    // The tie at 2.5 goes down to 2, where std::round would give 3.
    EXPECT_EQ(EffectParamRows::valueText(2.5), "2");
}

TEST(TitleStyleEditor, ReadoutTexts)
{
    using namespace TitleStyleReadouts;
    const double inf = std::numeric_limits<double>::infinity();
    // Opacity and angle are cut, not rounded: 0.29 * 100 is slightly under 29 in binary, hence
    // 28%. Whole numbers round ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Signed
    // texts take the sign from the value before rounding, which turns -0.4 into -0%. Values that
    // are not finite, or too large such as 1e300, show a dash.
    const struct {
        QString shown;
        const char* expected;
    } cases[] = {
        {opacityText(0.5), "50%"},
        {opacityText(1), "100%"},
        {opacityText(0.999), "99%"},
        {opacityText(0.29), "28%"},
        {opacityText(std::nan("")), "—"},
        {opacityText(inf), "—"},
        {opacityText(1e300), "—"},
        {angleText(315), "315°"},
        {angleText(359.9), "359°"},
        {angleText(-inf), "—"},
        {wholeText(2.5), "2"},
        {wholeText(3.5), "4"},
        {wholeText(29.5), "30"},
        {pointsText(0.4), "0 pt"},
        {pointsText(20), "20 pt"},
        {durationText(0.1), "0.1s"},
        {durationText(5), "5.0s"},
        {trackingText(25), "+25%"},
        {trackingText(-100), "-100%"},
        {trackingText(0), "+0%"},
        {trackingText(-0.4), "-0%"},
        {lineGapText(10), "+10"},
        {baselineText(-3), "-3 pt"},
        {baselineText(0), "+0 pt"},
        {fractionText(0.5), "0.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected));
    EXPECT_TRUE(acceptsFontSize(120));
    EXPECT_FALSE(acceptsFontSize(500));
    EXPECT_FALSE(acceptsFontSize(4));
    EXPECT_EQ(buildAnimations().size(), 12);
    EXPECT_EQ(backgrounds().at(2), (Choice{QStringLiteral("Blur BG"), QStringLiteral("blur")}));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The target is a gap in the list as it was before the move, so moving offset 0 to 2 puts a in
// front of c. Moving an item to its own gap or the one just after it changes nothing. Several
// items keep their list order whatever the order of the offsets: {3, 1} to 0 gives b, d, a, c.
// Unknown offsets are ignored, and a target beyond the end means the end.
TEST(AppliedEffectsStack, MovesFromOffsetsToAnOffset)
{
    const QStringList ids{"a", "b", "c", "d"};
    const struct {
        QList<qsizetype> from;
        qsizetype to;
        QStringList expected;
    } cases[] = {
        {{2}, 0, {"c", "a", "b", "d"}},    {{0}, 4, {"b", "c", "d", "a"}}, {{0}, 2, {"b", "a", "c", "d"}},
        {{1}, 1, {"a", "b", "c", "d"}},    {{1}, 2, {"a", "b", "c", "d"}}, {{0, 2}, 4, {"b", "d", "a", "c"}},
        {{3, 1}, 0, {"b", "d", "a", "c"}}, {{9}, 0, {"a", "b", "c", "d"}}, {{3}, 99, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectsCatalogue::moved(ids, c.from, c.to), c.expected) << c.to;
}

TEST(AppliedEffectsStack, AllEnabledDecidesTheButton)
{
    Clip clip;
    // A clip without effects counts as all enabled, since nothing on it is off.
    EXPECT_TRUE(EffectsCatalogue::allEnabled(clip));
    // Left as constructed: an effect is enabled by default.
    Effect on;
    Effect off;
    off.enabled = false;
    clip.editDetails().effects = {on, on};
    EXPECT_TRUE(EffectsCatalogue::allEnabled(clip));
    clip.editDetails().effects = {on, off};
    EXPECT_FALSE(EffectsCatalogue::allEnabled(clip));
}

} // namespace
} // namespace oryn
