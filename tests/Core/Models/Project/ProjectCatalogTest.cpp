/*
 * Checks how project references and the project library read from JSON, how frame rates map to
 * numbers, labels and JSON, and how creation settings default, compare and hash. The decoding
 * tests are tables: each row supplies or edits a JSON text, and the loop then expects either a
 * successful read or a failure whose error path matches the row. One valid entry text feeds the
 * reference table, the library documents and the library round trip. No mutable state is shared
 * between tests, so they can run in any order.
 */
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Models/Project/ProjectFrameRate.h"
#include "Core/Models/Project/ProjectLibrary.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::decodeText;
using test::errorText;

// Holds the keys that the rows below remove or corrupt, but no thumbnailPath, so an unedited parse
// also covers the absent optional.
constexpr const char* kEntry =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Film","filePath":"/p/Film.oryn","lastOpenedAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-01T10:00:00.000Z","durationFrames":900,"frameRate":30,"width":1920,"height":1080,"colorSpace":"Rec.709","tags":[],"status":{"missingMedia":false,"hasProxy":true,"hasRenderCache":false,"archived":false}})";

TEST(ProjectReference, DecodingTable)
{
    struct Case {
        const char* what;
        // Changes the parsed document in place; an empty lambda leaves the valid entry as it is.
        std::function<void(Json&)> edit;
        const char* errorPath; // null: reads
    };
    // Date strings are not validated, so even an empty one reads. Structural faults do fail, and
    // the path names the deepest key at fault: erasing archived inside status gives
    // "status.archived", not "status".
    const Case cases[] = {
        {"without thumbnail", [](Json&) {}, nullptr},
        {"empty date", [](Json& j) { j["lastOpenedAt"] = ""; }, nullptr},
        {"other date format", [](Json& j) { j["updatedAt"] = "1 March 2024"; }, nullptr},
        {"missing status", [](Json& j) { j.erase("status"); }, "status"},
        {"status missing a flag", [](Json& j) { j["status"].erase("archived"); }, "status.archived"},
        {"thumbnail as number", [](Json& j) { j["thumbnailPath"] = 3; }, "thumbnailPath"},
        {"tags missing", [](Json& j) { j.erase("tags"); }, "tags"},
        {"frame rate as string", [](Json& j) { j["frameRate"] = "30"; }, "frameRate"},
    };
    for (const auto& c : cases) {
        // Parsed again for each row, so one row's edit cannot leak into the next.
        Json j = Json::parse(kEntry);
        c.edit(j);
        ProjectReference r;
        const auto status = fromJson(j, r);
        if (!c.errorPath) {
            ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
            EXPECT_FALSE(r.thumbnailPath);
            // Dates are kept as text, unchanged.
            EXPECT_EQ(toJson(r)["lastOpenedAt"], j["lastOpenedAt"]) << c.what;
            EXPECT_EQ(toJson(r)["updatedAt"], j["updatedAt"]) << c.what;
            // An absent optional is left out of the output instead of being written as null.
            EXPECT_FALSE(toJson(r).contains("thumbnailPath"));
            continue;
        }
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what;
    }
}

TEST(ProjectLibrary, DecodingTable)
{
    struct Case {
        const char* what;
        // Owns its text because two rows are built by concatenation; a plain pointer into that
        // temporary string would dangle once the array is initialised.
        std::string json;
        const char* errorPath;
    };
    // A std::string is needed for the + below, as two character pointers cannot be added.
    const std::string entry = kEntry;
    // Lists must be present even when empty. Favourite ids are not matched against the entries:
    // "x" reads although no entry has that id. In the last row index 0 is valid and index 1 has
    // only an id, so the path is "recentProjects[1].name", though other keys are missing there
    // too.
    const Case cases[] = {
        {"four empty values",
         R"({"recentProjects":[],"favoriteProjectIds":[],"archivedProjectIds":[],"defaultProjectLocation":""})",
         nullptr},
        {"one entry",
         R"({"recentProjects":[)" + entry
             + R"(],"favoriteProjectIds":["x"],"archivedProjectIds":[],"defaultProjectLocation":"/p"})",
         nullptr},
        {"no default location", R"({"recentProjects":[],"favoriteProjectIds":[],"archivedProjectIds":[]})",
         "defaultProjectLocation"},
        {"no favourites", R"({"recentProjects":[],"archivedProjectIds":[],"defaultProjectLocation":""})",
         "favoriteProjectIds"},
        {"no archive", R"({"recentProjects":[],"favoriteProjectIds":[],"defaultProjectLocation":""})",
         "archivedProjectIds"},
        {"no entries", R"({"favoriteProjectIds":[],"archivedProjectIds":[],"defaultProjectLocation":""})",
         "recentProjects"},
        {"one malformed entry",
         R"({"recentProjects":[)" + entry
             + R"(,{"id":"x"}],"favoriteProjectIds":[],"archivedProjectIds":[],"defaultProjectLocation":""})",
         "recentProjects[1].name"},
    };
    for (const auto& c : cases) {
        const auto library = decodeText<ProjectLibrary>(c.json.c_str());
        if (!c.errorPath) {
            EXPECT_TRUE(library) << c.what << ": " << (library ? "" : errorText(library.error()));
            continue;
        }
        ASSERT_FALSE(library) << c.what;
        EXPECT_EQ(library.error().path.toStdString(), c.errorPath) << c.what;
    }
}

TEST(ProjectLibrary, RoundTrip)
{
    ProjectLibrary library;
    ProjectReference entry = decodeText<ProjectReference>(kEntry).value();
    // Fills the optional that the entry text lacks, so the round trip also covers a thumbnail that
    // is present.
    entry.thumbnailPath = QStringLiteral("/p/Film.oryn/poster.jpg");
    entry.status.archived = true;
    entry.tags = {QStringLiteral("a")};
    library.recentProjects = {entry};
    library.archivedProjectIds = {entry.id};
    library.defaultProjectLocation = QStringLiteral("/home/u/Projects");
    const auto back = test::roundTrip(library);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(back->recentProjects, library.recentProjects);
    EXPECT_EQ(back->archivedProjectIds, library.archivedProjectIds);
    EXPECT_EQ(back->defaultProjectLocation, library.defaultProjectLocation);
    EXPECT_EQ(qHash(back->recentProjects.first()), qHash(entry));
}

TEST(ProjectFrameRate, ValuesLabelsAndJson)
{
    // Compares the whole list in order, so adding, removing or moving a rate fails here.
    EXPECT_EQ(allProjectFrameRates(),
              QList<ProjectFrameRate>({ProjectFrameRate::fps23_976, ProjectFrameRate::fps24, ProjectFrameRate::fps25,
                                       ProjectFrameRate::fps29_97, ProjectFrameRate::fps30, ProjectFrameRate::fps50,
                                       ProjectFrameRate::fps59_94, ProjectFrameRate::fps60}));
    EXPECT_EQ(rawValue(ProjectFrameRate::fps25), 25.0);
    EXPECT_EQ(label(ProjectFrameRate::fps25), QStringLiteral("25 fps"));
    EXPECT_EQ(label(ProjectFrameRate::fps60), QStringLiteral("60 fps"));
    EXPECT_EQ(label(ProjectFrameRate::fps23_976), QStringLiteral("23.976 fps"));
    EXPECT_EQ(label(ProjectFrameRate::fps29_97), QStringLiteral("29.97 fps"));
    EXPECT_EQ(label(ProjectFrameRate::fps59_94), QStringLiteral("59.94 fps"));
    // The lookup wants the exact quotient: 30000 / 1001 is about 29.97003, so the rounded 29.97
    // used in the label finds nothing.
    EXPECT_EQ(projectFrameRate(30000.0 / 1001.0), ProjectFrameRate::fps29_97);
    EXPECT_FALSE(projectFrameRate(29.97));
    EXPECT_EQ(projectFrameRate(50.0), ProjectFrameRate::fps50);

    struct Case {
        const char* json;
        // Empty means that decoding must fail.
        std::optional<ProjectFrameRate> expected;
    };
    // Integer and decimal spellings of the same number both read. A number outside the list, a
    // quoted number and null are all refused.
    const Case cases[] = {
        {"30", ProjectFrameRate::fps30},
        {"30.0", ProjectFrameRate::fps30},
        {"24", ProjectFrameRate::fps24},
        {"29.97", std::nullopt},
        {"48", std::nullopt},
        {"\"30\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rate = decodeText<ProjectFrameRate>(c.json);
        if (c.expected) {
            ASSERT_TRUE(rate) << c.json;
            EXPECT_EQ(*rate, *c.expected) << c.json;
        } else {
            ASSERT_FALSE(rate) << c.json;
            EXPECT_FALSE(rate.error().reason.isEmpty());
        }
    }
    EXPECT_EQ(encodeValue(ProjectFrameRate::fps60).value(), QByteArray("60"));
    // The exact quotient survives its own JSON.
    for (const ProjectFrameRate rate : allProjectFrameRates()) {
        // Enough digits must be written to hit the same quotient again; text rounded to 29.97
        // would be refused, as in the table above.
        const QByteArray text = encodeValue(rate).value();
        const auto back = decodeText<ProjectFrameRate>(text.constData());
        ASSERT_TRUE(back) << label(rate).toStdString();
        EXPECT_EQ(*back, rate);
    }
}

TEST(ProjectCreationSettings, StandardSetAndEquality)
{
    ProjectCreationSettings a;
    EXPECT_EQ(a.width, 1920);
    EXPECT_EQ(a.height, 1080);
    EXPECT_EQ(a.frameRate, ProjectFrameRate::fps30);
    EXPECT_EQ(a.colorSpace, QStringLiteral("Rec.709"));
    EXPECT_EQ(a.startingTimelineName, QStringLiteral("Timeline 1"));
    a.saveLocation = QUrl::fromLocalFile(QStringLiteral("/tmp/a"));
    // Equal values must have equal hashes. The copy then differs in saveLocation alone, which
    // shows that equality takes that field into account. Hashes of unequal settings are not
    // compared, since they may collide.
    ProjectCreationSettings b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    b.saveLocation = QUrl::fromLocalFile(QStringLiteral("/tmp/b"));
    EXPECT_NE(a, b);
}

} // namespace
} // namespace oryn
