/*
 * Checks that media assets and whole projects read from JSON, report the path of the value at
 * fault, and survive being written and read back. The tables edit a fresh copy of a minimal valid
 * document and compare the outcome with the expected path, while the round trips fill in optional
 * fields and compare the result by value. A recurring rule is that an absent optional differs from
 * one holding false or an empty map. The last test fixes the order of two enumerations and the
 * spelling of a raw string.
 */
#include "Core/Models/Project/Project.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::errorText;

// Carries the required keys and no optional ones. The asset's frame rate is a plain number here:
// 23.976 reads, whereas a project frame rate must match an exact quotient.
constexpr const char* kAsset =
    R"({"id":"A1","filePath":"/media/a.mov","name":"a","type":"video","durationFrames":240,"frameRate":23.976,"keywordRanges":[],"ratingRanges":[],"assetRating":"unrated","assetKeywords":[]})";

constexpr const char* kTimeline =
    R"({"id":"T","name":"Main","frameRate":30,"durationFrames":0,"primaryStoryline":[],"connectedClips":[],"markers":[]})";

// Builds a new document on each call, so callers may edit it freely. It holds one timeline and one
// asset, which the rows that edit index 0 rely on, and leaves out compoundTimelines, notes and
// tags.
Json projectJson()
{
    Json j = Json::object();
    j["id"] = "P";
    j["name"] = "Film";
    j["frameRate"] = 24;
    j["width"] = 3840;
    j["height"] = 2160;
    j["colorSpace"] = "Display P3";
    j["timelines"] = Json::array({Json::parse(kTimeline)});
    j["mediaAssets"] = Json::array({Json::parse(kAsset)});
    return j;
}

TEST(MediaAsset, DecodingTable)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath; // null: reads
    };
    // Null in an optional key counts as absent, and unknown keys are ignored. Apart from the
    // import date, a value of the wrong type is an error even in an optional key: 1920.5 is
    // refused as a width, not truncated. Raw strings are case-sensitive, so "Video" fails.
    const Case cases[] = {
        {"only required keys", [](Json&) {}, nullptr},
        {"null optionals",
         [](Json& j) {
             j["codec"] = nullptr;
             j["useProxy"] = nullptr;
         },
         nullptr},
        {"unknown key", [](Json& j) { j["exif"] = Json::object(); }, nullptr},
        // An import date written some other way loses the date, never the asset.
        {"import date in another form", [](Json& j) { j["importedAt"] = "28/12/2026 10:00"; }, nullptr},
        {"import date as a number", [](Json& j) { j["importedAt"] = 788000000; }, nullptr},
        {"missing assetKeywords", [](Json& j) { j.erase("assetKeywords"); }, "assetKeywords"},
        {"missing keywordRanges", [](Json& j) { j.erase("keywordRanges"); }, "keywordRanges"},
        {"missing ratingRanges", [](Json& j) { j.erase("ratingRanges"); }, "ratingRanges"},
        {"missing assetRating", [](Json& j) { j.erase("assetRating"); }, "assetRating"},
        {"type in another case", [](Json& j) { j["type"] = "Video"; }, "type"},
        {"hasAudio as string", [](Json& j) { j["hasAudio"] = "true"; }, "hasAudio"},
        {"width fractional", [](Json& j) { j["width"] = 1920.5; }, "width"},
        {"bad range rating",
         [](Json& j) {
             // The id and frames are valid, leaving the unknown rating as the only fault. The path
             // therefore points inside the first range.
             j["ratingRanges"] = Json::parse(R"([{"id":"R","rating":"liked","startFrame":0,"endFrame":1}])");
         },
         "ratingRanges[0].rating"},
        {"keyword range without color",
         [](Json& j) { j["keywordRanges"] = Json::parse(R"([{"id":"K","keyword":"x","startFrame":0,"endFrame":1}])"); },
         "keywordRanges[0].color"},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(kAsset);
        c.edit(j);
        MediaAsset a;
        const auto status = fromJson(j, a);
        if (!c.errorPath) {
            ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
            // Holds for all rows that read, including the two with unusable import dates, because
            // none gives an optional a usable value. A new row that does so would need its own
            // check.
            EXPECT_FALSE(a.width || a.height || a.codec || a.audioChannels || a.thumbnailCacheKey || a.waveformCacheKey
                         || a.hasAudio || a.proxyFilePath || a.useProxy || a.assetNotes || a.importedAt)
                << c.what;
            continue;
        }
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what;
    }
}

TEST(MediaAsset, RoundTripAndEquality)
{
    MediaAsset a = test::decodeText<MediaAsset>(kAsset).value();
    a.type = NLEMediaAssetType::image;
    a.width = 4000;
    a.height = 3000;
    a.codec = QStringLiteral("hevc");
    a.audioChannels = 2;
    a.thumbnailCacheKey = QStringLiteral("t");
    a.waveformCacheKey = QStringLiteral("w");
    // A stored false must come back as false and not as an absent value.
    a.hasAudio = false;
    a.proxyFilePath = QStringLiteral("/p.mov");
    a.useProxy = true;
    a.keywordRanges = {AssetKeywordRange{QStringLiteral("K"), QStringLiteral("sky"), 10, 20, QStringLiteral("blue")}};
    // A reversed range is stored as given.
    a.ratingRanges = {AssetFavoriteRange{QStringLiteral("R"), AssetRangeRating::rejected, 90, 30}};
    a.assetNotes = QStringLiteral("n");
    a.assetRating = AssetRangeRating::favorite;
    a.assetKeywords = {QStringLiteral("x"), QStringLiteral("y")};
    a.importedAt = IsoTimestamp{QDateTime(QDate(2026, 12, 28), QTime(9, 30, 5), Qt::UTC)};
    const auto back = test::roundTrip(a);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, a);
    EXPECT_EQ(qHash(*back), qHash(a));

    // useProxy has three states: absent, false and true. Merging absent with false would lose the
    // difference between no choice and proxies turned off.
    MediaAsset noProxyFlag = a;
    noProxyFlag.useProxy.reset();
    MediaAsset proxyOff = a;
    proxyOff.useProxy = false;
    EXPECT_NE(noProxyFlag, proxyOff);
}

TEST(Project, DecodingTable)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath; // null: reads
    };
    // Null is accepted for the optional keys but refused for mediaAssets, where an empty array is
    // the valid way to have no assets. The height 1e300 is far beyond the 64-bit limit of about
    // 9.2e18 and must fail instead of wrapping. Indexes count from zero, so the number in ["a",2]
    // is reported as "tags[1]", and a map key becomes a path segment, as X does in
    // "compoundTimelines.X.name".
    const Case cases[] = {
        {"without optionals", [](Json&) {}, nullptr},
        {"null optionals",
         [](Json& j) {
             j["compoundTimelines"] = nullptr;
             j["notes"] = nullptr;
             j["tags"] = nullptr;
         },
         nullptr},
        {"empty media pool", [](Json& j) { j["mediaAssets"] = Json::array(); }, nullptr},
        {"missing mediaAssets", [](Json& j) { j.erase("mediaAssets"); }, "mediaAssets"},
        {"null mediaAssets", [](Json& j) { j["mediaAssets"] = nullptr; }, "mediaAssets"},
        {"asset without assetKeywords", [](Json& j) { j["mediaAssets"][0].erase("assetKeywords"); },
         "mediaAssets[0].assetKeywords"},
        {"timeline without markers", [](Json& j) { j["timelines"][0].erase("markers"); }, "timelines[0].markers"},
        {"width as string", [](Json& j) { j["width"] = "3840"; }, "width"},
        {"height beyond 64 bits", [](Json& j) { j["height"] = 1e300; }, "height"},
        {"tags with a number", [](Json& j) { j["tags"] = Json::parse(R"(["a",2])"); }, "tags[1]"},
        {"compound timeline unreadable", [](Json& j) { j["compoundTimelines"] = Json::parse(R"({"X":{"id":"X"}})"); },
         "compoundTimelines.X.name"},
    };
    for (const auto& c : cases) {
        Json j = projectJson();
        c.edit(j);
        Project p;
        const auto status = fromJson(j, p);
        if (!c.errorPath) {
            ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
            // All rows that read leave these three empty, whether the key was null or missing.
            EXPECT_FALSE(p.compoundTimelines || p.notes || p.tags) << c.what;
            EXPECT_FALSE(toJson(p).contains("compoundTimelines")) << c.what;
            EXPECT_FALSE(toJson(p).contains("notes")) << c.what;
            continue;
        }
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what << ": " << errorText(status.error());
    }
}

TEST(Project, RoundTripAndEquality)
{
    Project p;
    // Must stop the test on failure, because first() below needs a list that is not empty.
    ASSERT_TRUE(fromJson(projectJson(), p));
    Timeline compound = p.timelines.first();
    compound.id = QStringLiteral("CT");
    // The map key repeats the timeline's own id.
    p.compoundTimelines = QMap<QString, Timeline>{{compound.id, compound}};
    p.notes = QStringLiteral("notes");
    p.tags = QList<QString>{QStringLiteral("doc")};

    // Writes with a non-default style, so reading must not depend on the layout of the text.
    auto text = encodeValue(p, JsonStyle::prettySorted());
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains("exif"));
    const auto back = decodeValue<Project>(*text);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, p);

    // No map and an empty map are different values. Hashes of unequal values may normally
    // coincide, but here they must differ too, so the hash has to reflect whether the map is
    // present.
    Project noCompound = p;
    noCompound.compoundTimelines.reset();
    Project emptyCompound = p;
    emptyCompound.compoundTimelines = QMap<QString, Timeline>();
    EXPECT_NE(noCompound, emptyCompound);
    EXPECT_NE(qHash(noCompound), qHash(emptyCompound));
}

TEST(MediaAsset, EnumerationRawStrings)
{
    EXPECT_EQ(allCases<NLEMediaAssetType>(),
              QList<NLEMediaAssetType>({NLEMediaAssetType::video, NLEMediaAssetType::audio, NLEMediaAssetType::image}));
    EXPECT_EQ(
        allCases<AssetRangeRating>(),
        QList<AssetRangeRating>({AssetRangeRating::favorite, AssetRangeRating::rejected, AssetRangeRating::unrated}));
    // Matching is exact: the capital letter alone makes the lookup fail, just as "Video" does in
    // the asset table.
    EXPECT_FALSE(enumFromRaw<AssetRangeRating>(std::string_view("Favorite")));
}

} // namespace
} // namespace oryn
