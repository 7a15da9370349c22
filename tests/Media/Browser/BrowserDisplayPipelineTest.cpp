/*
 * Pins down what the media browser shows for a given set of display inputs: which assets pass the
 * filters, in what order, and with which labels, colours and templates. Filter and sort tests fill
 * the inputs by hand, run the pipeline and compare bare ids, so a failure reads as an ordered
 * list. Many of them sort by "Date Added", which keeps project order, so that only filtering can
 * change the result. Nothing is shared between tests, but within one the same inputs are often
 * changed step by step, and each check depends on the assignments before it.
 */
#include "Media/Browser/BrowserDisplayPipeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The defaults give ten seconds of unrated video without keywords (300 frames at 30 per second),
// so a test names only what it varies. Size, codec and notes stay as MediaAsset leaves them and
// have to be set on the result.
MediaAsset asset(const QString& id, const QString& name, NLEMediaAssetType type = NLEMediaAssetType::video,
                 AssetRangeRating rating = AssetRangeRating::unrated, QList<QString> keywords = {}, qint64 frames = 300,
                 double rate = 30)
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.type = type;
    a.assetRating = rating;
    a.assetKeywords = std::move(keywords);
    a.durationFrames = frames;
    a.frameRate = rate;
    return a;
}

QStringList ids(const QList<BrowserDisplayAsset>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.id);
    return out;
}

QStringList idsOf(BrowserDisplayInputs in)
{
    return ids(BrowserDisplayPipeline::displayAssets(in));
}

TEST(BrowserDisplayPipeline, SearchMatchesNamesAndKeywordsCaseInsensitively)
{
    BrowserDisplayInputs in;
    in.mediaAssets = {asset("1", "Beach Day"), asset("2", "BEACH"),
                      asset("3", "Trip", NLEMediaAssetType::video, AssetRangeRating::unrated, {"beach"}),
                      asset("4", "Notes")};
    // Notes are outside the search: asset 4 has the word only here and must not turn up in either
    // result.
    in.mediaAssets[3].assetNotes = QStringLiteral("beach");
    in.filterText = QStringLiteral("Beach");
    EXPECT_EQ(idsOf(in), (QStringList{"2", "1", "3"})); // name sort: "BEACH" < "Beach Day" < "Trip"
    // The same matches in project order, which shows that the lead of "BEACH" above comes from
    // sorting: "E" has a smaller code than "e".
    in.sortKeyRaw = QStringLiteral("Date Added");
    EXPECT_EQ(idsOf(in), (QStringList{"1", "2", "3"}));
}

TEST(BrowserDisplayPipeline, SearchFieldReplacesTheSidebarFilter)
{
    BrowserDisplayInputs in;
    in.sortKeyRaw = QStringLiteral("Date Added");
    in.mediaAssets = {asset("1", "Interview"), asset("2", "Drone")};
    in.sidebarFilter = QStringLiteral("Interview");
    EXPECT_EQ(idsOf(in), QStringList{"1"});
    // Both filters are set now. Were they combined, no name would hold both "Interview" and "dro"
    // and the list would be empty; getting asset 2 shows that the search text alone decides.
    in.filterText = QStringLiteral("dro");
    EXPECT_EQ(idsOf(in), QStringList{"2"});
    in.filterText.clear();
    in.sidebarFilter.clear();
    EXPECT_EQ(idsOf(in), (QStringList{"1", "2"}));
}

TEST(BrowserDisplayPipeline, TypeAndSmartCollectionTable)
{
    // Ids double as names, so expected lists can be read directly. hq and lq are built just like
    // v; the quality reports added in the loop are what sets them apart.
    const QList<MediaAsset> assets{
        asset("v", "v", NLEMediaAssetType::video),
        asset("a", "a", NLEMediaAssetType::audio),
        asset("i", "i", NLEMediaAssetType::image),
        asset("vr", "vr", NLEMediaAssetType::video, AssetRangeRating::rejected),
        asset("af", "af", NLEMediaAssetType::audio, AssetRangeRating::favorite),
        asset("fr", "fr", NLEMediaAssetType::video, AssetRangeRating::rejected), // favourite by set, rated rejected
        asset("hq", "hq", NLEMediaAssetType::video),
        asset("lq", "lq", NLEMediaAssetType::video),
    };
    struct Case {
        const char* type;
        const char* collection;
        QStringList expected;
    };
    // Rejected assets are hidden under "All" and "Video", yet "Favorites" still shows fr, because
    // the set of favourite ids counts beside the asset's own rating. "Unrated" leaves out hq and
    // lq although their rating is unrated: having a quality report is enough to drop them. Type
    // and collection must both hold, so "image" with "Video" gives nothing, while an unknown
    // collection acts like "All".
    const QList<Case> cases{
        {"", "All", {"v", "a", "i", "af", "hq", "lq"}},
        {"", "Favorites", {"af", "fr"}},
        {"", "High Quality", {"hq"}},
        {"", "Unrated", {"v", "a", "i"}},
        {"", "Rejected", {"vr", "fr"}},
        {"", "Video", {"v", "hq", "lq"}},
        {"", "Audio", {"a", "af"}},
        {"", "No Such Collection", {"v", "a", "i", "af", "hq", "lq"}},
        {"image", "Video", {}},
        {"image", "All", {"i"}},
        {"audio", "All", {"a", "af"}},
        {"Video", "All", {"v", "a", "i", "af", "hq", "lq"}}, // not a raw value: filters nothing
        {"clips", "All", {"v", "a", "i", "af", "hq", "lq"}},
    };
    for (const Case& c : cases) {
        BrowserDisplayInputs in;
        in.mediaAssets = assets;
        in.sortKeyRaw = QStringLiteral("Date Added");
        in.favoriteIDs = {QStringLiteral("fr")};
        // Reports are filed under the asset's id; the id inside is a separate one. With a normal
        // exposure counting 1, hq scores (1 + 0.6 + 0.5) / 3 = 0.7 and gets into "High Quality".
        // lq stays out despite its higher sharpness and stability, so the bar lies between the two
        // scores.
        in.clipQualityReports.insert("hq", {"c1", ExposureFlag::normal, 0.6, 0.5});
        in.clipQualityReports.insert("lq", {"c2", ExposureFlag::underExposed, 0.8, 0.8}); // ≈ 0.683
        in.typeFilterRaw = QString::fromUtf8(c.type);
        in.smartCollectionRaw = QString::fromUtf8(c.collection);
        EXPECT_EQ(idsOf(in), c.expected) << c.type << " / " << c.collection;
    }
}

TEST(BrowserDisplayPipeline, KeywordFilterIsExactAndCaseSensitive)
{
    BrowserDisplayInputs in;
    in.sortKeyRaw = QStringLiteral("Date Added");
    in.mediaAssets = {asset("1", "a", NLEMediaAssetType::video, AssetRangeRating::unrated, {"Intro"}),
                      asset("2", "b", NLEMediaAssetType::video, AssetRangeRating::unrated, {"intro"}),
                      asset("3", "c", NLEMediaAssetType::video, AssetRangeRating::unrated, {"Intro Part"})};
    // Only a whole keyword in the same case counts: "intro" differs in its first letter and "Intro
    // Part" merely starts with the filter. The free text search is looser and ignores case.
    in.keywordFilter = QStringLiteral("Intro");
    EXPECT_EQ(idsOf(in), QStringList{"1"});
    // Because case matters, "Intro" and "intro" stay separate entries, and the capital sorts
    // first.
    EXPECT_EQ(BrowserDisplayPipeline::allKeywords(in.mediaAssets), (QStringList{"Intro", "Intro Part", "intro"}));
}

TEST(BrowserDisplayPipeline, SortsAreStableInBothDirections)
{
    // Ties in every key: two "Take"s, equal durations, equal types, equal ratings.
    const QList<MediaAsset> assets{
        asset("t1", "Take", NLEMediaAssetType::video, AssetRangeRating::unrated, {}, 300),
        asset("z", "Zebra", NLEMediaAssetType::audio, AssetRangeRating::favorite, {}, 90),
        asset("t2", "Take", NLEMediaAssetType::video, AssetRangeRating::unrated, {}, 300),
        asset("ap", "apple", NLEMediaAssetType::image, AssetRangeRating::favorite, {}, 90),
        asset("n10", "10", NLEMediaAssetType::audio, AssetRangeRating::unrated, {}, 600),
        asset("n9", "9", NLEMediaAssetType::image, AssetRangeRating::unrated, {}, 30),
    };
    struct Case {
        const char* key;
        bool ascending;
        QStringList expected;
    };
    // Descending turns the comparison round but not the ties: t1 stays ahead of t2 both ways, so
    // simply reversing the ascending list would fail. Names compare by character code, hence "10"
    // before "9" and "apple" after "Zebra". Types run audio, image, video, and favourites come
    // before unrated. "Date Added" ignores the direction, and an unknown key falls back to the
    // name.
    const QList<Case> cases{
        {"Name", true, {"n10", "n9", "t1", "t2", "z", "ap"}},
        {"Name", false, {"ap", "z", "t1", "t2", "n9", "n10"}},
        {"Duration", true, {"n9", "z", "ap", "t1", "t2", "n10"}},
        {"Duration", false, {"n10", "t1", "t2", "z", "ap", "n9"}},
        {"Type", true, {"z", "n10", "ap", "n9", "t1", "t2"}},
        {"Type", false, {"t1", "t2", "ap", "n9", "z", "n10"}},
        {"Rating", true, {"z", "ap", "t1", "t2", "n10", "n9"}},
        {"Rating", false, {"t1", "t2", "n10", "n9", "z", "ap"}},
        {"Date Added", true, {"t1", "z", "t2", "ap", "n10", "n9"}},
        {"Date Added", false, {"t1", "z", "t2", "ap", "n10", "n9"}},
        {"Bogus", true, {"n10", "n9", "t1", "t2", "z", "ap"}},
    };
    for (const Case& c : cases) {
        BrowserDisplayInputs in;
        in.mediaAssets = assets;
        in.sortKeyRaw = QString::fromUtf8(c.key);
        in.sortAscending = c.ascending;
        EXPECT_EQ(idsOf(in), c.expected) << c.key << (c.ascending ? " asc" : " desc");
    }
}

TEST(BrowserDisplayPipeline, NameOrderIsOrdinalOverNormalisedUnicode)
{
    // "é" precomposed and decomposed compare equal after normalisation, so they tie
    // and keep project order; an astral character (𝒜, U+1D49C) sorts after U+FFFD
    // by code point even though its UTF-16 surrogates are smaller.
    const QString composed = QString::fromUtf8("\u00e9t\u00e9");
    const QString decomposed = QString::fromUtf8("e\u0301te\u0301");
    BrowserDisplayInputs in;
    // The input order works against the expected one: the astral name stands ahead of U+FFFD, and
    // the empty name, which must sort first, comes last.
    in.mediaAssets = {asset("astral", QString::fromUtf8("\U0001D49C")),
                      asset("repl", QString::fromUtf8("\uFFFD")),
                      asset("dec", decomposed),
                      asset("com", composed),
                      asset("Z", "Zulu"),
                      asset("empty", "")};
    EXPECT_EQ(idsOf(in), (QStringList{"empty", "Z", "dec", "com", "repl", "astral"}));
    // This direction is what proves the normalisation. Compared raw, "e" (U+0065) sorts below "é"
    // (U+00E9), so ascending would give dec, com anyway, but descending would give com, dec. Only
    // a real tie keeps dec first both times.
    in.sortAscending = false;
    EXPECT_EQ(idsOf(in), (QStringList{"astral", "repl", "dec", "com", "Z", "empty"}));
}

TEST(BrowserDisplayPipeline, RowsCarryFormattedLabels)
{
    MediaAsset a = asset("1", "Clip", NLEMediaAssetType::video, AssetRangeRating::favorite, {"k"}, 1800, 30);
    a.width = 3840;
    a.height = 2160;
    a.codec = QStringLiteral("avc1");
    // A rate of 0 cannot be divided by, so the 90 frames count as 90 seconds and read "1:30". Size
    // and codec are not set, and their labels must then be empty.
    MediaAsset bare = asset("2", "", NLEMediaAssetType::audio, AssetRangeRating::unrated, {}, 90, 0);
    BrowserDisplayInputs in;
    in.sortKeyRaw = QStringLiteral("Date Added");
    in.mediaAssets = {a, bare};
    const auto rows = BrowserDisplayPipeline::displayAssets(in);
    // Ends the test if a row is missing, because the checks below index into the list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0],
              (BrowserDisplayAsset{
                  "1", "Clip", "1:00", NLEMediaAssetType::video, "4K", "H.264", AssetRangeRating::favorite, {"k"}}));
    EXPECT_EQ(rows[1],
              (BrowserDisplayAsset{"2", "", "1:30", NLEMediaAssetType::audio, "", "", AssetRangeRating::unrated, {}}));
}

TEST(BrowserDisplayPipeline, DurationLabels)
{
    struct Case {
        qint64 frames;
        double rate;
        const char* label;
    };
    // Seconds are cut, not rounded, and minutes run past 60 without an hour part: 3725 s is 62 *
    // 60 + 5. A rate below 1 acts as 1, so 45 frames at 0.5 read "0:45", where a plain division
    // would give 90 s.
    for (const Case& c : QList<Case>{{1800, 30, "1:00"},
                                     {90, 0, "1:30"},
                                     {1797, 30, "0:59"}, // 59.9 s
                                     {3725, 1, "62:05"},
                                     {0, 30, "0:00"},
                                     {45, 0.5, "0:45"}})
        EXPECT_EQ(BrowserDisplayPipeline::durationLabel(c.frames, c.rate), QString::fromUtf8(c.label))
            << c.frames << " @ " << c.rate;
}

TEST(BrowserDisplayPipeline, QualityScoreColoursAndPercent)
{
    struct Case {
        ExposureFlag exposure;
        double sharpness, stability;
        int percent;
        QColor colour;
    };
    const QColor green = QColor::fromRgbF(0.15f, 0.72f, 0.38f), amber = QColor::fromRgbF(0.9f, 0.62f, 0.1f),
                 red = QColor::fromRgbF(0.82f, 0.22f, 0.22f);
    // The figures fit a mean of three parts in which exposure counts 1 when normal and 0.45
    // otherwise, with the percentage cut down instead of rounded: (0.45 + 1 + 1) / 3 = 0.8167
    // gives 81, and (1 + 0.5 + 0.5) / 3 = 0.667 gives 66. Changing the cut to rounding would break
    // both rows.
    for (const Case& c : QList<Case>{{ExposureFlag::overExposed, 1, 1, 81, green},
                                     {ExposureFlag::normal, 0.5, 0.5, 66, amber},
                                     {ExposureFlag::underExposed, 0.6, 0.6, 54, amber},
                                     {ExposureFlag::normal, 0.625, 0.625, 75, green},
                                     {ExposureFlag::underExposed, 0, 0.1, 18, red}}) {
        const double s = BrowserDisplayPipeline::qualityScore({"x", c.exposure, c.sharpness, c.stability});
        EXPECT_EQ(BrowserDisplayPipeline::qualityPercent(s), c.percent) << s;
        EXPECT_EQ(BrowserDisplayPipeline::qualityColor(s), c.colour) << s;
    }
    // Each limit belongs to the better colour: exactly 0.75 is already green and exactly 0.45
    // already amber.
    EXPECT_EQ(BrowserDisplayPipeline::qualityColor(0.75), green);
    EXPECT_EQ(BrowserDisplayPipeline::qualityColor(0.45), amber);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion; 0 is the agreed result.
    EXPECT_EQ(BrowserDisplayPipeline::qualityPercent(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(BrowserDisplayPipeline, TemplatesBySectionAndSearch)
{
    BrowserDisplayInputs in;
    in.sidebarSection = ORYNSidebarSection::audio;
    // Captures the inputs by reference, so each call sees the section and filters as they stand at
    // that moment.
    auto names = [&] {
        QStringList out;
        for (const auto& t : BrowserDisplayPipeline::displayTemplates(in))
            out.append(t.name);
        return out;
    };
    const auto audio = BrowserDisplayPipeline::displayTemplates(in);
    ASSERT_EQ(audio.size(), 20);
    EXPECT_EQ(audio[12].name, QStringLiteral("Inspiring Corporate"));
    EXPECT_EQ(audio[12].kind, ORYNBrowserTemplateKind::soundEffect);
    in.filterText = QStringLiteral("whoosh");
    EXPECT_EQ(names(), (QStringList{"Whoosh Fast", "Whoosh Slow"}));

    // The text has to go before the section changes, or "whoosh" would still narrow the titles and
    // the count would be wrong.
    in.filterText.clear();
    in.sidebarSection = ORYNSidebarSection::titles;
    EXPECT_EQ(names().size(), 12);
    in.sidebarSection = ORYNSidebarSection::libraries;
    EXPECT_EQ(names().size(), 12);

    in.sidebarSection = ORYNSidebarSection::transitions;
    in.sidebarFilter = QStringLiteral("Cross Dissolve");
    EXPECT_EQ(names(), QStringList{"Cross Dissolve"});
    // The sidebar filter is still "Cross Dissolve" here. Both zoom templates appear only because
    // the search text replaces it, the same rule as for assets.
    in.filterText = QStringLiteral("zoom");
    EXPECT_EQ(names(), (QStringList{"Zoom In", "Zoom Out"}));
}

} // namespace
} // namespace oryn
