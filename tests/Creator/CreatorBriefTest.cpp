/*
 * These tests cover the creator brief from its value type up to its store. The first group checks
 * the summary text, the enum raw values, the JSON codec, and equality with hashing. The fixture
 * group then runs CreatorBriefStore on a settings file in a temporary folder and watches two
 * results of each save: what reaches the settings and what reaches the activity log. The rule
 * running through the store tests is that stored data is not lost and a failed save leaves no
 * trace, neither in memory nor in the log.
 */
#include "Creator/CreatorBrief.h"
#include "Core/Activity/ActivityCenter.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <QDir>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Captures Qt log messages for as long as an instance lives, then puts the previous handler back.
// The captured lines are not forwarded, so they don't appear in the test output. The list is
// shared by all instances, so use one at a time.
class LogLines {
public:
    LogLines()
    {
        // The list is static and outlives each instance, so lines from an earlier test have to go
        // before capturing starts.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    // Counts the lines that contain the text; a line holding it twice still counts once.
    qsizetype count(const QString& text) const
    {
        return std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const QString& l) { return l.contains(text); });
    }

private:
    // Qt takes a plain function pointer with no context argument, so the handler has to be static
    // and so does the list it fills.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// brandPackID stays unset on purpose: the codec test expects its key to be absent. The quotes in
// rawIdea make the JSON round trip go through escaping.
CreatorBrief sampleBrief()
{
    CreatorBrief b;
    b.videoGoal = BriefVideoGoal::educate;
    b.targetAudience = QStringLiteral("New editors");
    b.platform = BriefPlatform::youtubeLong;
    b.tone = BriefTone::calm;
    b.durationSeconds = 600;
    b.contentType = BriefContentType::tutorial;
    b.keyMessage = QStringLiteral("Cut on the beat");
    b.cta = QStringLiteral("Subscribe");
    b.visualStyle = BriefVisualStyle::cinematic;
    b.editingStyle = BriefEditingStyle::jumpCut;
    b.language = BriefLanguage::english;
    b.rawIdea = QStringLiteral("A \"quick\" **guide**");
    return b;
}

TEST(CreatorBrief, SummaryDurationText)
{
    // Part seconds are dropped, so 59.9 stays 59s and 90.5 gives 1m 30s. A zero seconds part is
    // left out, and minutes never roll over into hours: 4500 gives 75m. 1e300 is finite but far
    // beyond any integer type, so it gets the same dash as NaN and infinity.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0s"},
                 {59.9, "59s"},
                 {60, "1m"},
                 {61, "1m 1s"},
                 {90.5, "1m 30s"},
                 {3599, "59m 59s"},
                 {3600, "60m"},
                 {4500, "75m"},
                 {45, "45s"},
                 {150, "2m 30s"},
                 {std::numeric_limits<double>::quiet_NaN(), "—"},
                 {std::numeric_limits<double>::infinity(), "—"},
                 {1e300, "—"}};
    for (const auto& c : cases)
        EXPECT_EQ(briefDurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    CreatorBrief b = sampleBrief();
    EXPECT_EQ(b.summary(), QString::fromUtf8("Educate · YouTube — long form · 10m · English"));
    b.language = BriefLanguage::hindi;
    EXPECT_TRUE(b.summary().endsWith(QString::fromUtf8("Hindi (हिन्दी)")));
}

TEST(CreatorBrief, EnumerationsReadOnlyTheirExactRawValues)
{
    // Matching is case-sensitive: the display name "Casual" is not the raw value "casual".
    EXPECT_FALSE(enumFromRaw<BriefTone>(QStringView(u"Casual")));
    ASSERT_EQ(enumFromRaw<BriefTone>(QStringView(u"casual")), BriefTone::casual);
    EXPECT_EQ(displayName(BriefTone::casual), QStringLiteral("Casual"));
    EXPECT_EQ(allCases<BriefPlatform>().size(), 8);
    EXPECT_EQ(allCases<BriefContentType>().size(), 12);
    EXPECT_EQ(allCases<BriefTone>().size(), 10);
    EXPECT_EQ(targetSeconds(BriefPlatform::xTwitter), (BriefTargetRange{15, 140}));
}

TEST(CreatorBrief, CodecAcceptsAndRejects)
{
    const Json good = toJson(sampleBrief());
    // An unset optional is written as no key at all, not as null.
    EXPECT_FALSE(good.contains("brandPackID"));
    CreatorBrief back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, sampleBrief());

    // For brandPackID a null means unset, while an empty string is a value of its own and must
    // survive decoding. The other fields tried here are strict: a missing key, a null, a wrong
    // type or an unknown enum value rejects the whole brief.
    const struct {
        const char* name;
        std::function<void(Json&)> edit;
        bool accepted;
        std::optional<QString> brandPackID;
    } cases[] = {
        {"null brandPackID", [](Json& j) { j["brandPackID"] = nullptr; }, true, std::nullopt},
        {"empty brandPackID", [](Json& j) { j["brandPackID"] = ""; }, true, QString()},
        {"extra key ignored", [](Json& j) { j["extra"] = 1; }, true, std::nullopt},
        {"unknown platform", [](Json& j) { j["platform"] = "youtube"; }, false, std::nullopt},
        {"tone in capitals", [](Json& j) { j["tone"] = "Calm"; }, false, std::nullopt},
        {"missing rawIdea", [](Json& j) { j.erase("rawIdea"); }, false, std::nullopt},
        {"missing durationSeconds", [](Json& j) { j.erase("durationSeconds"); }, false, std::nullopt},
        {"duration as text", [](Json& j) { j["durationSeconds"] = "60"; }, false, std::nullopt},
        {"null cta", [](Json& j) { j["cta"] = nullptr; }, false, std::nullopt},
        {"brandPackID number", [](Json& j) { j["brandPackID"] = 3; }, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case edits its own copy, so one case's damage can't reach the next.
        Json j = good;
        c.edit(j);
        CreatorBrief out;
        const auto status = fromJson(j, out);
        EXPECT_EQ(status.has_value(), c.accepted) << c.name;
        // The decoded brief is compared only after a successful decode; rejected cases make no
        // promise about what out holds.
        if (status) {
            EXPECT_EQ(out.brandPackID, c.brandPackID) << c.name;
        }
    }
    CreatorBrief out;
    EXPECT_FALSE(fromJson(Json::array(), out));
}

TEST(CreatorBrief, EqualityAndHashTreatMinusZeroAsZero)
{
    CreatorBrief a = sampleBrief();
    CreatorBrief b = sampleBrief();
    a.durationSeconds = 0.0;
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash taken from the raw bits would
    // break the rule that equal values hash alike.
    b.durationSeconds = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The optional now holds a null string while the one in a is empty, and those two states must
    // stay different.
    b.brandPackID = QString();
    EXPECT_NE(a, b);
}

// GoogleTest builds a new fixture object for each test, so every test gets its own folder,
// settings file and activity log. The member order matters: defaults takes its path from dir, so
// dir must be built first and destroyed last.
class CreatorBriefStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ActivityCenter::setShared(&activity); }
    // The shared pointer refers to a member of this fixture, so it is reset before that member is
    // destroyed.
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    // Each call makes a new store over the same settings, which is how the tests imitate a
    // restart.
    std::unique_ptr<CreatorBriefStore> open() { return std::make_unique<CreatorBriefStore>(*defaults); }
    // Reads the raw settings value past the store, so a test sees what was written and not what
    // the store holds in memory. An absent value comes back as JSON null.
    Json stored() const
    {
        return parseJson(defaults->dataValue(QStringLiteral("oryn.creator.briefs.v1")).value_or("null")).value();
    }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
    ActivityCenter activity;
};

TEST_F(CreatorBriefStoreTest, SavesAcrossARestartAndLogsEachSave)
{
    {
        // The inner block destroys this store before the next one opens, so the checks after it
        // depend on the settings alone.
        auto store = open();
        EXPECT_TRUE(store->briefs().isEmpty());
        EXPECT_FALSE(store->brief(QStringLiteral("dashboard")));
        CreatorBrief first = sampleBrief();
        CreatorBrief second = sampleBrief();
        second.durationSeconds = 90.5;
        second.brandPackID = QStringLiteral("pack-1");
        ASSERT_TRUE(store->save(first, QStringLiteral("dashboard")));
        // Saving under the same key replaces the first brief. Three saves therefore give three log
        // entries, in save order, but only two stored briefs.
        ASSERT_TRUE(store->save(second, QStringLiteral("dashboard")));
        ASSERT_TRUE(store->save(first, QStringLiteral("plan-room")));
        ASSERT_EQ(activity.entries().size(), 3);
        EXPECT_EQ(activity.entries().at(1).title, QStringLiteral("Brief saved"));
        EXPECT_EQ(activity.entries().at(1).detail, second.summary());
        EXPECT_EQ(activity.entries().at(2).detail, first.summary());
    }
    auto reopened = open();
    EXPECT_EQ(reopened->briefs().size(), 2);
    CreatorBrief expected = sampleBrief();
    expected.durationSeconds = 90.5;
    expected.brandPackID = QStringLiteral("pack-1");
    EXPECT_EQ(reopened->brief(QStringLiteral("dashboard")), expected);
    EXPECT_EQ(reopened->brief(QStringLiteral("plan-room")), sampleBrief());
}

TEST_F(CreatorBriefStoreTest, KeepsAnUnreadableBriefAndWritesItBack)
{
    Json value = Json::object();
    value["dashboard"] = toJson(sampleBrief());
    Json bad = toJson(sampleBrief());
    bad["tone"] = "grumpy";
    value["old-project"] = bad;
    defaults->setData(QStringLiteral("oryn.creator.briefs.v1"), encodeJson(value).value());

    // The handler must be in place before the store opens, because the store decodes its briefs on
    // construction and logs the failure then.
    LogLines log;
    auto store = open();
    EXPECT_EQ(log.count(QStringLiteral("ORYN/CreatorBriefLab: Failed to decode briefs")), 1);
    EXPECT_EQ(store->briefs().keys(), QStringList{QStringLiteral("dashboard")});
    EXPECT_EQ(store->unreadableCount(), 1);

    ASSERT_TRUE(store->save(sampleBrief(), QStringLiteral("plan-room")));
    // The save rewrites the whole value, so an entry the store couldn't decode has to be carried
    // along unchanged or it would be lost here.
    EXPECT_EQ(stored()["old-project"], bad);
    EXPECT_TRUE(stored().contains("plan-room"));
    EXPECT_TRUE(stored().contains("dashboard"));
}

TEST_F(CreatorBriefStoreTest, RefusesAValueThatIsNotJsonOrTooLargeWithoutLosingIt)
{
    const QString key = QStringLiteral("oryn.creator.briefs.v1");
    // The second value is valid JSON, since leading spaces are allowed, so only its size of just
    // over 5 MiB can cause the refusal.
    const QList<QByteArray> values{QByteArray("{not json"), QByteArray(5 * 1024 * 1024, ' ') + QByteArray("{}")};
    for (const QByteArray& value : values) {
        // All three keys are emptied for each round. Otherwise a copy kept from the first value
        // would be found below and hide a loss of the second.
        defaults->remove(key);
        defaults->remove(key + QStringLiteral(".unreadable"));
        defaults->remove(key + QStringLiteral(".tooLarge"));
        defaults->setData(key, value);
        auto store = open();
        EXPECT_TRUE(store->briefs().isEmpty());
        // This save overwrites the main key, so the original bytes can survive only under one of
        // the two side keys.
        ASSERT_TRUE(store->save(sampleBrief(), QStringLiteral("dashboard")));
        const auto kept = defaults->dataValue(key + QStringLiteral(".unreadable"))
                              .value_or(defaults->dataValue(key + QStringLiteral(".tooLarge")).value_or(QByteArray()));
        EXPECT_EQ(kept, value);
    }
}

TEST_F(CreatorBriefStoreTest, ANonFiniteLengthIsNotSavedNorLogged)
{
    auto store = open();
    // A good brief is stored first to show that the refused one doesn't replace it.
    ASSERT_TRUE(store->save(sampleBrief(), QStringLiteral("dashboard")));
    CreatorBrief broken = sampleBrief();
    broken.durationSeconds = std::numeric_limits<double>::infinity();
    const auto result = store->save(broken, QStringLiteral("dashboard"));
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().isEmpty());
    EXPECT_EQ(store->brief(QStringLiteral("dashboard")), sampleBrief());
    EXPECT_EQ(activity.entries().size(), 1);
    // A new store gives the same answer, so the refused brief didn't reach the settings either.
    EXPECT_EQ(open()->brief(QStringLiteral("dashboard")), sampleBrief());
}

TEST_F(CreatorBriefStoreTest, ABriefThatCannotBeWrittenIsNotReportedAsSaved)
{
    // A folder stands where the settings file should be.
    const QString blocked = dir->filePath(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    UserDefaults unwritable(blocked);
    CreatorBriefStore store(unwritable);
    const auto result = store.save(sampleBrief(), QStringLiteral("dashboard"));
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().isEmpty());
    // The brief must not stay in memory after a failed write, or it would look saved until the
    // next start.
    EXPECT_FALSE(store.brief(QStringLiteral("dashboard")));
    EXPECT_TRUE(activity.entries().isEmpty()) << "no \"Brief saved\" for a brief that was not";
}

TEST_F(CreatorBriefStoreTest, ClearRemovesOneKeyAndRewrites)
{
    auto store = open();
    ASSERT_TRUE(store->save(sampleBrief(), QStringLiteral("dashboard")));
    ASSERT_TRUE(store->save(sampleBrief(), QStringLiteral("plan-room")));
    // Clearing an unknown key changes nothing and is not an error.
    store->clear(QStringLiteral("nothing-here"));
    EXPECT_EQ(store->briefs().size(), 2);
    store->clear(QStringLiteral("dashboard"));
    EXPECT_FALSE(stored().contains("dashboard"));
    EXPECT_TRUE(stored().contains("plan-room"));
    // Both entries come from the two saves; clearing adds none.
    EXPECT_EQ(activity.entries().size(), 2);
}

} // namespace
} // namespace oryn
