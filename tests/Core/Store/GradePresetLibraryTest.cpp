/*
 * Tests the grade preset library from its catalogue of built-ins to the pixels an applied preset
 * draws. The library sits on a preset store over the user defaults, so reopening it on the same
 * defaults shows what was persisted. Import tests write small preset files, mostly damaged copies
 * of a built-in, and read the refusal text. The drawing test compares the preset effect with an
 * ordinary grade effect given the same values.
 */
#include "Core/Store/StoreFixtures.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/ColourNodes.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/GradePresetLibrary.h"
#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace oryn::grade_preset_tests {

using namespace Qt::Literals::StringLiterals;
using namespace test;
using Category = ClipColorGradePreset::GradeCategory;

static QStringList namesOf(const QList<ClipColorGradePreset>& presets)
{
    QStringList out;
    for (const ClipColorGradePreset& p : presets)
        out << p.name;
    return out;
}

// The fixture has the same name as the class under test and hides it in here, so the library has
// to be written as oryn::GradePresetLibrary.
class GradePresetLibrary : public StoreTest {
protected:
    std::unique_ptr<oryn::GradePresetLibrary> open()
    {
        // A new store on the same defaults is what the next start reads.
        return std::make_unique<oryn::GradePresetLibrary>(std::make_shared<ColorGradePresetStore>(*m_defaults));
    }
    // The file is closed when f goes out of scope on return, so the bytes are on disk before the
    // caller passes the path to an import.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir->path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Builds the bytes of a valid preset file from a built-in with a new name. The optional change
    // edits the JSON just before it is written, so each damaged file differs from a valid one in
    // one known place.
    static QByteArray presetFile(const std::function<void(Json&)>& change = {})
    {
        ClipColorGradePreset p = ClipColorGradePreset::builtIns()[6];
        p.name = u"Imported Blue"_s;
        Json json = toJson(p);
        if (change)
            change(json);
        return QByteArray::fromStdString(json.dump());
    }
};

TEST_F(GradePresetLibrary, ANewLibraryHoldsTheFifteenBuiltInsInCatalogueOrder)
{
    auto library = open();
    const QList<ClipColorGradePreset> all = library->presets();
    ASSERT_EQ(all.size(), 15);
    EXPECT_EQ(all.first().name, u"Orange & Teal"_s);
    EXPECT_EQ(all.last().name, u"Low Key Noir"_s);
    QSet<QString> ids;
    QStringList withLut;
    for (const ClipColorGradePreset& p : all) {
        // A set drops duplicates, so its size of 15 at the end proves that the ids are distinct.
        ids.insert(p.id);
        EXPECT_EQ(p.lutStrength, 1.0);
        EXPECT_FALSE(p.isFavorite);
        if (p.lutName)
            withLut << p.name;
    }
    EXPECT_EQ(ids.size(), 15);
    EXPECT_EQ(withLut,
              (QStringList{u"Orange & Teal"_s, u"Muted Film"_s, u"VSCO A6"_s, u"Super 8"_s, u"Cross Process"_s,
                           u"Silver Gelatin"_s}));
}

TEST_F(GradePresetLibrary, TheFiltersCombine)
{
    struct Case {
        std::optional<Category> category;
        QString search;
        bool favourites;
        QStringList names;
    };
    auto library = open();
    // Search looks beyond the name: "BW" finds Silver Gelatin, and "retro" finds Faded 70s,
    // neither of which has the word in its name. A nullopt category means no category filter.
    const Case cases[] = {
        {Category::music, {}, false, {}},
        {Category::myPresets, {}, false, {}},
        {std::nullopt, u"BW"_s, false, {u"Silver Gelatin"_s, u"High Key BW"_s}},
        {std::nullopt, u"dark"_s, false, {u"High Contrast Drama"_s, u"Low Key Noir"_s}},
        {Category::cinematic, {}, true, {}},
        {Category::vintage, u"retro"_s, false, {u"Faded 70s"_s}},
    };
    for (const Case& c : cases) {
        // The library is shared by all cases and keeps its filters, so each case sets all three; a
        // filter left over from the case before would change the result.
        library->setSelectedCategory(c.category);
        library->setSearchText(c.search);
        library->setFavoritesOnly(c.favourites);
        EXPECT_EQ(namesOf(library->filteredPresets()), c.names) << c.search.toStdString();
    }
}

TEST_F(GradePresetLibrary, SavedImportedAndFavouritePresetsAreKeptAcrossARestart)
{
    {
        auto library = open();
        ClipColorGradePreset grade;
        grade.exposure = 0.5;
        // Saving overrides this category: the preset comes back under myPresets below.
        grade.category = Category::cinematic;
        library->saveCurrentGrade(u"My Look"_s, grade);
        // importFile returns the reason for a refusal and nullopt on success, so EXPECT_FALSE here
        // means that the import worked.
        EXPECT_FALSE(library->importFile(write(u"blue.oryncg"_s, presetFile())));
        // User presets come before the built-ins, newest first. With the import at 0 and "My Look"
        // at 1, the built-ins start at 2, and 2 + 1 is the second of them.
        library->toggleFavorite(library->presets()[2 + 1].id); // "Muted Film"
        library->toggleFavorite(library->presets()[0].id); // the import
    }
    // The first library is gone by now, so everything below comes from the defaults. Favourite
    // marks on built-ins have to be stored too, though the built-ins themselves come from the
    // catalogue.
    auto reopened = open();
    const QList<ClipColorGradePreset> all = reopened->presets();
    ASSERT_EQ(all.size(), 17);
    EXPECT_EQ(all[0].name, u"Imported Blue"_s) << "the newest first";
    EXPECT_EQ(all[0].category, Category::myPresets) << "an import is the user's";
    EXPECT_TRUE(all[0].isFavorite);
    EXPECT_EQ(all[1].name, u"My Look"_s);
    EXPECT_EQ(all[1].category, Category::myPresets);
    EXPECT_EQ(all[1].exposure, 0.5);
    EXPECT_TRUE(all[3].isFavorite) << all[3].name.toStdString();
    EXPECT_EQ(all[3].name, u"Muted Film"_s);
    reopened->setSelectedCategory(Category::myPresets);
    EXPECT_EQ(namesOf(reopened->filteredPresets()), (QStringList{u"Imported Blue"_s, u"My Look"_s}));
    // Built-ins cannot be removed; a user preset can.
    reopened->remove(all[5].id);
    // all is a copy made before the first removal, so its indexes still name the same presets.
    reopened->remove(all[1].id);
    // 17 less the one user preset; the attempt on the built-in changed nothing.
    EXPECT_EQ(open()->presets().size(), 16);
}

TEST_F(GradePresetLibrary, ADamagedPresetFileIsRefusedWithItsReason)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each reason is a fragment of the expected message and names the offending field or value, so
    // the user can tell what is wrong. The category case shows that category names are
    // case-sensitive in a file. The 2 MiB of blanks is checked for the common opening only.
    const Case cases[] = {
        {"missing.oryncg", presetFile([](Json& j) { j.erase("createdDate"); }), "“createdDate” is missing"},
        {"case.oryncg", presetFile([](Json& j) { j["category"] = "cinematic"; }), "the category “cinematic”"},
        {"kind.oryncg", presetFile([](Json& j) { j["exposure"] = "0.5"; }),
         "“exposure” is missing or of the wrong kind"},
        {"text.oryncg", QByteArray("not json"), "it is not JSON"},
        {"big.oryncg", QByteArray(2 * 1024 * 1024, ' '), "This file is not a grade preset: "},
    };
    auto library = open();
    for (const Case& c : cases) {
        const std::optional<QString> refused = library->importFile(write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_TRUE(refused) << c.name;
        EXPECT_TRUE(refused->startsWith(u"This file is not a grade preset: "_s)) << refused->toStdString();
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.reason))) << refused->toStdString();
    }
    EXPECT_EQ(library->presets().size(), 15) << "nothing was added";
    // Without "lutName" it imports with no LUT; twice gives two presets.
    const QString noLut = write(u"nolut.oryncg"_s, presetFile([](Json& j) { j.erase("lutName"); }));
    EXPECT_FALSE(library->importFile(noLut));
    EXPECT_FALSE(library->importFile(noLut));
    ASSERT_EQ(library->presets().size(), 17);
    // An imported preset gets a new id instead of the one in the file. Otherwise two imports of
    // one file would collide, and favourites or removal would hit both.
    EXPECT_NE(library->presets()[0].id, library->presets()[1].id);
    EXPECT_FALSE(library->presets()[0].lutName);
}

TEST_F(GradePresetLibrary, TheSwatchReadsTheLeadingHexDigits)
{
    struct Case {
        const char* text;
        QColor colour;
    };
    // Surrounding blanks and the # are skipped, the hex digits are read as one number, and its low
    // 24 bits are the colour. "#12e2a96b" drops the leading 12 and gives e2, a9, 6b, which is 226,
    // 169, 107; "#ff" is 0000ff, pure blue; "zz" has no digits and gives black.
    const Case cases[] = {{"#8e8e93", QColor(142, 142, 147)},
                          {" \n#e2a96b\n", QColor(226, 169, 107)},
                          {"zz", QColor(0, 0, 0)},
                          {"#12e2a96b", QColor(226, 169, 107)},
                          {"#ff", QColor(0, 0, 255)}};
    for (const Case& c : cases) {
        ClipColorGradePreset p;
        p.thumbnailColor = QString::fromLatin1(c.text);
        EXPECT_EQ(p.swatch(), c.colour) << c.text;
    }
}

TEST_F(GradePresetLibrary, AnAppliedPresetDrawsItsGradeAndItsLook)
{
    const QImage picture = LutFixtures::testsrc2(160, 90);
    ClipColorGradePreset preset = ClipColorGradePreset::builtIns()[0]; // Orange & Teal, with a look
    // Different from the built-ins' strength of 1.0, so a kernel that ignored the preset's
    // strength would draw another picture than the expected one.
    preset.lutStrength = 0.6;
    Effect applied;
    applied.type = EffectTypeName::colorGradePreset;
    // The whole preset travels as JSON text in a single effect parameter, and the kernel has to
    // parse it before it can draw.
    applied.parameters = {{u"presetJSON"_s, CodableValue(QString::fromStdString(toJson(preset).dump()))}};
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(applied.type);
    ASSERT_TRUE(node && node->kernel);
    const QImage drawn = node->kernel({picture}, registry.sample(applied, 0), NodeContext{picture.size(), {}});

    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    const GradeParams g = preset.gradeParams();
    // The same grade spelled out as separate parameters, with the look named by lutID. The 0.6 has
    // to match the strength set on the preset above.
    grade.parameters = {{u"exposure"_s, CodableValue(g.exposure)},     {u"contrast"_s, CodableValue(g.contrast)},
                        {u"highlights"_s, CodableValue(g.highlights)}, {u"shadows"_s, CodableValue(g.shadows)},
                        {u"lutID"_s, CodableValue(*preset.lutName)},   {u"lutStrength"_s, CodableValue(0.6)}};
    const EffectNode* gradeNode = registry.find(grade.type);
    const QImage expected = gradeNode->kernel({picture}, registry.sample(grade, 0), NodeContext{picture.size(), {}});
    EXPECT_EQ(drawn, expected);
    // applyGrade gets the same effect, yet its picture differs. Without this check, a look that
    // failed to load in both kernels would still pass the comparison above.
    EXPECT_NE(drawn, ColorGradeProcessor::applyGrade(picture, grade)) << "the look is drawn too";
}

} // namespace oryn::grade_preset_tests
