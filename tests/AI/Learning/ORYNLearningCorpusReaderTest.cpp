/*
 * Checks how a learning folder on disk is read back as typed records, and how strictly the JSON is
 * decoded on the way. The codec tests work on JSON in memory; the folder tests share a fixture
 * that points a reader at a temporary directory, write files there and then query it. Identifiers
 * are sanitised before a path is built, so a file is written under the sanitised name and may be
 * asked for under the raw one. Input that cannot be read shows up as an empty optional or as an
 * entry left out of a list.
 */
#include "AI/Learning/ORYNLearningCorpusReader.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

// Goes through the struct and toJson() instead of a JSON literal, so the keys follow the
// serializer and a test states just the values it cares about.
Json dnaJson(const char* analyzedAt, const char* name = "Channel")
{
    ORYNStyleDNA dna;
    dna.schemaVersion = QStringLiteral("1");
    dna.channelId = QStringLiteral("UC1");
    dna.channelName = QString::fromUtf8(name);
    dna.analyzedAtISO = QString::fromLatin1(analyzedAt);
    dna.avgViewsPerVideo = 1520;
    dna.uploadCadenceDays = 3.5;
    dna.titlePatterns.avgWordCount = 9;
    return toJson(dna);
}

// Makes the parent folders first, because QFile::open() does not create them. The file is closed
// when it leaves scope, so the bytes are there before a reader looks. A failed ASSERT_TRUE returns
// from this helper but not from the calling test.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ORYNStyleDNA, OptionalKeysAndStrictTypes)
{
    Json j = dnaJson("2024-01-01T00:00:00Z");
    // Both keys are optional: reading without them succeeds and leaves the member empty, and
    // writing omits an empty member's key again.
    j.erase("channelId");
    j.erase("uploadCadenceDays");
    ORYNStyleDNA dna;
    ASSERT_TRUE(fromJson(j, dna));
    EXPECT_FALSE(dna.channelId);
    EXPECT_FALSE(toJson(dna).contains("uploadCadenceDays"));
    ORYNStyleDNA back;
    ASSERT_TRUE(fromJson(toJson(dna), back));
    EXPECT_EQ(back, dna);

    // Each change is applied to a fresh copy of j, which was just shown to read, so a refusal
    // comes from the one spoiled key. The 1520.5 case holds that a whole-number field refuses a
    // fraction instead of rounding it.
    const std::pair<const char*, std::function<void(Json&)>> spoils[] = {
        {"no perceptionConfidence", [](Json& x) { x.erase("perceptionConfidence"); }},
        {"fractional views", [](Json& x) { x["avgViewsPerVideo"] = 1520.5; }},
        {"caption density as number", [](Json& x) { x["captionDensity"] = 3; }},
        {"title patterns without word count", [](Json& x) { x["titlePatterns"].erase("avgWordCount"); }},
    };
    for (const auto& [name, spoil] : spoils) {
        Json x = j;
        spoil(x);
        EXPECT_FALSE(fromJson(x, dna)) << name;
    }
}

TEST(AnyCodableValue, CasesFollowTheJsonKindAndNullFails)
{
    auto read = [](const char* text) { return decodeValue<AnyCodableValue>(QByteArrayView(text)); };
    EXPECT_EQ(read("true")->value, (AnyCodableValue{true}.value));
    EXPECT_EQ(read("1")->value, (AnyCodableValue{qint64(1)}.value));
    EXPECT_EQ(read("1.5")->value, (AnyCodableValue{1.5}.value));
    EXPECT_EQ(read("\"1\"")->value, (AnyCodableValue{QStringLiteral("1")}.value));
    EXPECT_EQ(*read("[1,\"a\"]"), (AnyCodableValue{AnyCodableValue::Array{{qint64(1)}, {QStringLiteral("a")}}}));
    EXPECT_EQ(*read("{}"), (AnyCodableValue{AnyCodableValue::Object{}}));
    // A null nested in an array fails the whole value; the array is not returned with a gap in it.
    const auto null = read("[1,null]");
    ASSERT_FALSE(null);
    EXPECT_EQ(null.error().reason, QStringLiteral("Unsupported JSON value"));
    // Integer and floating values stay distinct even when numerically equal, so 1 and 1.0 do not
    // compare equal.
    EXPECT_NE((AnyCodableValue{qint64(1)}), (AnyCodableValue{1.0}));
}

class CorpusReaderTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the path needs the directory, and the reader
    // needs the path.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString learning = dir->path() + QStringLiteral("/ORYN/learning");
    ORYNLearningCorpusReader reader{learning};
};

TEST_F(CorpusReaderTest, IdentifiersBecomeSafeFileNames)
{
    // Letters are lowered, including non-ASCII ones, while "-" and "_" stay; spaces, dots, slashes
    // and "@" are dropped. "../../etc/passwd" therefore becomes the plain name "etcpasswd" and
    // cannot climb out of the folder. The result is cut to 64 characters.
    const struct {
        QString id;
        QString sanitized;
    } cases[] = {
        {QStringLiteral("UC_Ab-12"), QStringLiteral("uc_ab-12")},
        {QStringLiteral("My Channel.Name"), QStringLiteral("mychannelname")},
        {QStringLiteral("ÜBER"), QStringLiteral("über")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
        {QStringLiteral("@@ @"), QString()},
        {QString(100, QLatin1Char('A')), QString(64, QLatin1Char('a'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ORYNLearningCorpusReader::sanitize(c.id), c.sanitized) << c.id.toStdString();
    EXPECT_EQ(reader.modelSnapshotURL(QStringLiteral("Hook Kinds")),
              learning + QStringLiteral("/model/hookkinds.json"));
    // An identifier with nothing left after sanitising has no path at all, rather than one ending
    // in "/.json".
    EXPECT_FALSE(reader.modelSnapshotURL(QStringLiteral("@ @")));
    EXPECT_FALSE(ORYNLearningCorpusReader(std::nullopt).styleDNA(QStringLiteral("a")));
}

TEST_F(CorpusReaderTest, StyleDNAIsReadFromTheSanitisedFile)
{
    write(learning + QStringLiteral("/style-dna/uc_ab-12.json"), *encodeJson(dnaJson("2024-01-01")));
    const auto dna = reader.styleDNA(QStringLiteral("UC_Ab-12"));
    ASSERT_TRUE(dna);
    EXPECT_EQ(dna->avgViewsPerVideo, 1520);
    EXPECT_FALSE(reader.styleDNA(QStringLiteral("missing")));
    write(learning + QStringLiteral("/style-dna/broken.json"), "{not json");
    EXPECT_FALSE(reader.styleDNA(QStringLiteral("broken")));
}

TEST_F(CorpusReaderTest, AllStyleDNASkipsWhatDoesNotReadAndSortsNewestFirst)
{
    const QString folder = learning + QStringLiteral("/style-dna/");
    write(folder + QStringLiteral("a.json"), *encodeJson(dnaJson("2024-03-01T09:00:00Z", "A")));
    write(folder + QStringLiteral("b.json"), *encodeJson(dnaJson("2024-05-01T09:00:00Z", "B")));
    // Same day as B but without a time of day; it must sort after B's 09:00.
    write(folder + QStringLiteral("e.json"), *encodeJson(dnaJson("2024-05-01", "E")));
    // C and D carry the newest date, so either would head the list if upper-case extensions or
    // hidden files were accepted.
    write(folder + QStringLiteral("c.JSON"), *encodeJson(dnaJson("2025-01-01", "C")));
    write(folder + QStringLiteral(".d.json"), *encodeJson(dnaJson("2025-01-01", "D")));
    write(folder + QStringLiteral("notes.txt"), "hello");
    write(folder + QStringLiteral("broken.json"), "[]");
    // A folder whose name ends in .json must be passed over as well.
    QDir().mkpath(folder + QStringLiteral("x.json"));
    QStringList names;
    for (const ORYNStyleDNA& dna : reader.allStyleDNA())
        names.append(dna.channelName);
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("A")}));
    EXPECT_TRUE(ORYNLearningCorpusReader(dir->path() + QStringLiteral("/none")).allStyleDNA().isEmpty());
}

TEST_F(CorpusReaderTest, LinksThatLeaveTheLearningFolderAreNotFollowed)
{
    // The target holds a readable record, so the refusals below are due to its location and not to
    // its content.
    const QString outside = dir->path() + QStringLiteral("/outside.json");
    write(outside, *encodeJson(dnaJson("2024-01-01", "Outside")));
    QDir().mkpath(learning + QStringLiteral("/style-dna"));
    ASSERT_TRUE(QFile::link(outside, learning + QStringLiteral("/style-dna/sneaky.json")));
    EXPECT_FALSE(reader.styleDNA(QStringLiteral("sneaky")));
    EXPECT_TRUE(reader.allStyleDNA().isEmpty());

    // A link that stays inside the folder is fine.
    write(learning + QStringLiteral("/style-dna/real.json"), *encodeJson(dnaJson("2024-01-01", "Inside")));
    ASSERT_TRUE(QFile::link(learning + QStringLiteral("/style-dna/real.json"),
                            learning + QStringLiteral("/style-dna/alias.json")));
    ASSERT_TRUE(reader.styleDNA(QStringLiteral("alias")));
}

TEST_F(CorpusReaderTest, TrendsNeedAnObjectWithoutNullsAndSnapshotsUseTheCallersType)
{
    write(learning + QStringLiteral("/trends/gaming.json"), R"({"rising":["a"],"score":0.5})");
    write(learning + QStringLiteral("/trends/empty.json"), "{}");
    write(learning + QStringLiteral("/trends/list.json"), "[]");
    write(learning + QStringLiteral("/trends/nulls.json"), R"({"a":null})");
    const auto gaming = reader.trends(QStringLiteral("Gaming"));
    ASSERT_TRUE(gaming);
    EXPECT_EQ(gaming->value(QStringLiteral("score")), (AnyCodableValue{0.5}));
    // An empty object is a present but empty result, unlike the list and the null case, which give
    // no result.
    ASSERT_TRUE(reader.trends(QStringLiteral("empty")));
    EXPECT_TRUE(reader.trends(QStringLiteral("empty"))->isEmpty());
    EXPECT_FALSE(reader.trends(QStringLiteral("list")));
    EXPECT_FALSE(reader.trends(QStringLiteral("nulls")));

    write(learning + QStringLiteral("/model/hookkinds.json"), *encodeJson(dnaJson("2024-01-01", "Model")));
    const auto snapshot = reader.modelSnapshot<ORYNStyleDNA>(QStringLiteral("Hook Kinds"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->channelName, QStringLiteral("Model"));
    // The same file read as a different type gives nothing, so the caller's type decides whether a
    // snapshot is readable.
    EXPECT_FALSE(reader.modelSnapshot<ORYNTitlePatterns>(QStringLiteral("Hook Kinds")));
}

} // namespace
} // namespace oryn
