/*
 * Checks the music cue sheet from its time texts and CSV rows to its storage in the defaults and
 * its filling from a timeline. The store loads when it is constructed, so tests of damaged data
 * plant raw bytes under the key first and build the store afterwards. What was saved is checked
 * through a second store over the same defaults or by reading the stored bytes. Damage comes in
 * two sizes: a bad entry is skipped but stays in the list, while a value that is no list is moved
 * aside whole.
 */
#include "Export/MusicCueSheetStore.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JsonCodec.h"

#include "support/TempDefaults.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Has to equal the key the store uses. With another key the check that loading writes nothing
// would pass without testing anything, and the planted bad data would never be read.
const QString kKey = QStringLiteral("oryn.musicCueSheet.v1");

// The id follows from the number, so removeCue("ID-3") finds cue 3, and two cues made with the
// same number share an id.
MusicCue cue(qint64 number, const QString& title, MusicCue::LicenseType license = MusicCue::LicenseType::syncLicense)
{
    MusicCue c;
    c.id = QStringLiteral("ID-%1").arg(number);
    c.cueNumber = number;
    c.title = title;
    c.licenseType = license;
    return c;
}

QByteArray storedArray(const QList<Json>& entries)
{
    // Starting from an explicit array makes an empty list dump as [] and not as null.
    Json array = Json::array();
    for (const Json& e : entries)
        array.push_back(e);
    return QByteArray::fromStdString(array.dump());
}

TEST(MusicCueSheet, TimesAreWholeMinutesAndSecondsWithoutAnHourField)
{
    // Seconds are cut, not rounded: 65.9 gives 1:05 and 59.99 stays 0:59. Minutes run past 59, so
    // 3725 = 62 * 60 + 5 gives 62:05. Negative, NaN and hugely oversized values all give 0:00.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {65.9, "1:05"},  {600, "10:00"}, {3725, "62:05"},        {59.99, "0:59"},
        {3599, "59:59"}, {3600, "60:00"}, {-5, "0:00"},   {std::nan(""), "0:00"}, {1e300, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MusicCue::minutesAndSeconds(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(MusicCueSheet, CsvHasTheHeaderAndOneRowPerCueWithFieldsQuotedAndNeverFormulas)
{
    const QString header =
        QStringLiteral("Cue #,Title,Composer,Publisher,License Type,Usage,Start,Duration,License #\n");
    // With no cues the header keeps its newline, although the last row of a filled sheet has none.
    EXPECT_EQ(MusicCueSheetStore::csvText({}), header);

    MusicCue night = cue(3, QStringLiteral("Night Drive"));
    night.composer = QStringLiteral("R. Vale");
    night.publisher = QStringLiteral("Blue Harbour Music");
    night.usageType = MusicCue::UsageType::featured;
    night.startTimeSeconds = 75;
    night.durationSeconds = 30.5;
    night.licenseNumber = QStringLiteral("L-42");
    EXPECT_EQ(MusicCueSheetStore::csvText({night}),
              header + QStringLiteral("3,Night Drive,R. Vale,Blue Harbour Music,Sync License,Featured,1:15,0:30,L-42"));

    struct Case {
        const char* title;
        const char* field;
    };
    // The apostrophe goes in before the quoting. The =HYPERLINK title therefore has it inside the
    // outer quotes, with its own quotes doubled, while "+1 Mix" needs no quotes at all.
    const Case cases[] = {
        {"Plain", "Plain"},
        {"Hello, World", "\"Hello, World\""},
        {"The \"Big\" One", "\"The \"\"Big\"\" One\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1 Mix", "'+1 Mix"},
        {"-2 dB", "'-2 dB"},
        {"@SUM(A1)", "'@SUM(A1)"},
    };
    for (const Case& c : cases) {
        // The number -7 shows that the cue number column is written bare, without the apostrophe a
        // title starting with a minus gets.
        const QString csv = MusicCueSheetStore::csvText({cue(-7, QString::fromUtf8(c.title))});
        EXPECT_EQ(csv,
                  header + QStringLiteral("-7,") + QString::fromUtf8(c.field)
                      + QStringLiteral(",,,Sync License,Background,0:00,0:00,"))
            << c.title;
    }
    // Rows keep the order they are passed in, even with a repeated or smaller number. indexOf
    // returns -1 for a missing row, so losing b or c fails the comparisons as well.
    const QString order = MusicCueSheetStore::csvText(
        {cue(7, QStringLiteral("a")), cue(7, QStringLiteral("b")), cue(2, QStringLiteral("c"))});
    EXPECT_TRUE(order.contains(QStringLiteral("7,a,"))
                && order.indexOf(QStringLiteral("7,b,")) > order.indexOf(QStringLiteral("7,a,"))
                && order.indexOf(QStringLiteral("2,c,")) > order.indexOf(QStringLiteral("7,b,")));
    EXPECT_FALSE(order.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(order.contains(QLatin1Char('\r')));
}

TEST(MusicCueSheet, CuesSurviveANewStoreAndCountTheUnlicensed)
{
    test::TempDefaults defaults;
    {
        // The inner scope destroys this store before the next one opens, so the later cues can
        // only come from the defaults.
        MusicCueSheetStore store(*defaults);
        EXPECT_TRUE(store.cues().isEmpty());
        EXPECT_FALSE(defaults->contains(kKey)) << "loading never writes";
        for (const auto& c : {cue(1, QStringLiteral("a"), MusicCue::LicenseType::original),
                              cue(2, QStringLiteral("b"), MusicCue::LicenseType::publicDomain),
                              cue(3, QStringLiteral("c"), MusicCue::LicenseType::none),
                              cue(4, QStringLiteral("d"), MusicCue::LicenseType::none)})
            ASSERT_TRUE(store.saveCue(c));
        // Only the licence type none counts as unlicensed; original and public domain do not.
        // Removing ID-3 then takes the count from 2 to 1.
        EXPECT_EQ(store.unlicensedCount(), 2);
        ASSERT_TRUE(store.removeCue(QStringLiteral("ID-3")));
    }
    MusicCueSheetStore again(*defaults);
    ASSERT_EQ(again.cues().size(), 3);
    EXPECT_EQ(again.unlicensedCount(), 1);
    EXPECT_EQ(again.cues()[2].title, QStringLiteral("d"));
    MusicCue edited = again.cues()[0];
    edited.title = QStringLiteral("renamed");
    // Saving a cue whose id is already listed replaces it in its place, so the new title is found
    // at index 0 again.
    again.saveCue(edited);
    EXPECT_EQ(MusicCueSheetStore(*defaults).cues()[0].title, QStringLiteral("renamed"));
}

TEST(MusicCueSheet, ABadStoredCueIsSkippedAndKeptThroughTheNextSave)
{
    test::TempDefaults defaults;
    const Json good = toJson(cue(1, QStringLiteral("Good")));
    // Each fault spoils a single member of an otherwise valid cue. Known members are read
    // strictly: they must be present, have the right type, and match a licence text exactly,
    // including case and dash.
    const std::pair<const char*, std::function<void(Json&)>> faults[] = {
        {"notes missing", [](Json& j) { j.erase("notes"); }},
        {"notes null", [](Json& j) { j["notes"] = nullptr; }},
        {"licence in other case", [](Json& j) { j["licenseType"] = "sync license"; }},
        {"hyphen for the em dash", [](Json& j) { j["licenseType"] = "Unlicensed - Needs License"; }},
        {"cue number as text", [](Json& j) { j["cueNumber"] = "3"; }},
    };
    for (const auto& [name, spoil] : faults) {
        Json bad = toJson(cue(2, QStringLiteral("Bad")));
        spoil(bad);
        Json extra = good;
        // An unknown member does not make a cue unreadable. It also makes a silent rewrite during
        // loading visible, should that rewrite drop the member.
        extra["unknownMember"] = 5;
        const QByteArray stored = storedArray({extra, bad});
        defaults->setData(kKey, stored);
        MusicCueSheetStore store(*defaults);
        ASSERT_EQ(store.cues().size(), 1) << name;
        EXPECT_EQ(store.cues()[0].title, QStringLiteral("Good")) << name;
        EXPECT_EQ(store.unreadableCount(), 1) << name;
        EXPECT_FALSE(store.loadProblem().isEmpty()) << name;
        EXPECT_EQ(defaults->dataValue(kKey), stored) << name << ": loading never writes";
        // Removing the good cue forces a save with no readable cue left, so the one remaining
        // entry must be the bad one, member for member as it was stored.
        ASSERT_TRUE(store.removeCue(QStringLiteral("ID-1")));
        const auto after = parseJson(*defaults->dataValue(kKey));
        ASSERT_TRUE(after && after->is_array()) << name;
        ASSERT_EQ(after->size(), 1u) << name << ": the unreadable cue is written back";
        EXPECT_EQ((*after)[0], bad) << name;
    }
}

TEST(MusicCueSheet, AStoredValueThatIsNotAListIsRefusedWithAMessageAndKeptAside)
{
    // Three ways to be no list: broken syntax, valid JSON of another type, and brackets nested so
    // deeply that a parser recursing once per bracket could exhaust the stack.
    for (const QByteArray& stored :
         {QByteArray("{not json"), QByteArray("{\"cues\": 1}"), QByteArray(3'000'000, '[')}) {
        test::TempDefaults defaults;
        defaults->setData(kKey, stored);
        MusicCueSheetStore store(*defaults);
        EXPECT_TRUE(store.cues().isEmpty());
        EXPECT_FALSE(store.loadProblem().isEmpty()) << stored.left(20).constData();
        // The name is known before anything is saved; the save that follows puts a fresh list
        // under the main key.
        const std::optional<QString> aside = store.keptAsideName();
        ASSERT_TRUE(aside.has_value());
        ASSERT_TRUE(store.saveCue(cue(1, QStringLiteral("New"))));
        EXPECT_EQ(defaults->dataValue(*aside), stored) << "kept aside before the save replaced it";
        EXPECT_EQ(MusicCueSheetStore(*defaults).cues().size(), 1);
    }
}

TEST(MusicCueSheet, FillFromTimelineAddsOneCuePerMusicClipOnce)
{
    test::TempDefaults defaults;
    MusicCueSheetStore store(*defaults);
    Timeline t;
    t.frameRate = 25;
    const auto clip = [](const char* id, const char* role, qint64 start, qint64 length) {
        Clip c;
        c.id = QString::fromLatin1(id);
        c.name = QStringLiteral("Track ") + c.id;
        c.type = NLEClipType::audio;
        c.timelineStartFrame = start;
        c.durationFrames = length;
        c.editDetails().audio.role = QString::fromLatin1(role);
        return c;
    };
    t.primaryStoryline = {clip("v", "dialogue", 0, 250)};
    // The role matches in any case, so "Music" and "music" both count while dialogue and effects
    // are passed over. The later clip is listed first to show that cues are numbered by start
    // time.
    t.connectedClips = {clip("m2", "Music", 1500, 500), clip("m1", "music", 250, 1000), clip("e", "effects", 0, 10)};
    EXPECT_EQ(store.fillFromTimeline(t), 2);
    ASSERT_EQ(store.cues().size(), 2);
    EXPECT_EQ(store.cues()[0].title, QStringLiteral("Track m1"));
    EXPECT_EQ(store.cues()[0].cueNumber, 1);
    // At 25 frames a second, start 250 is 10 s and length 1000 is 40 s.
    EXPECT_EQ(store.cues()[0].formattedStart(), QStringLiteral("0:10"));
    EXPECT_EQ(store.cues()[0].formattedDuration(), QStringLiteral("0:40"));
    EXPECT_EQ(store.cues()[1].cueNumber, 2);
    EXPECT_EQ(store.fillFromTimeline(t), 0) << "clips already listed are not added twice";
    EXPECT_EQ(MusicCueSheetStore(*defaults).cues().size(), 2);
}

} // namespace
} // namespace oryn
