/*
 * Exercises the library that joins the built-in catalogue with the user's own profiles and keeps
 * the latter in the settings. Each test gets a settings file in a temporary folder; the library is
 * started on it, changed through its public calls, and the stored bytes are read back separately.
 * Starting a second library on the same settings stands for a restart. The tests cover the profile
 * limit, blending on repeated upserts, lookup, deletion and damaged stored data.
 */
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

namespace oryn {
namespace {

const QString kKey = PersistedKeys::creatorStyleLibrary().name;

// Builds a profile as a caller would hand it in, with state empty. Measures not set here keep the
// type's defaults, so compare them only with other profiles made the same way.
ChannelStyleProfile userProfile(const QString& id, double pacing = 1.0, const char* transition = "cut")
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = QStringLiteral("Channel ") + id;
    p.youtubeHandle = QStringLiteral("@") + id;
    p.niche = ChannelNiche::travel;
    p.channelIcon = icon(ChannelNiche::travel);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::empty;
    p.clipCount = 2;
    p.lastAnalyzed = *dateFromSecondsSinceReferenceDate(800'000'000);
    p.pacingMultiplier = pacing;
    p.avgCutLengthSecs = 4;
    p.preferredTransition = QString::fromLatin1(transition);
    p.loudnessTargetDB = -16;
    p.analysisCount = 1;
    p.confidenceScore = 0.3;
    return p;
}

// The folder is declared before the settings because members are destroyed in reverse order: the
// settings object goes first, while its file's folder still exists.
class LocalCreatorStyleLibraryTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    // The library gets a plain pointer to the fixture's settings, so several libraries in one test
    // work on the same stored data.
    std::unique_ptr<LocalCreatorStyleLibrary> start()
    {
        return std::make_unique<LocalCreatorStyleLibrary>(defaults.get());
    }
    void store(const QList<ChannelStyleProfile>& profiles) { defaults->setData(kKey, *encodeValue(profiles)); }
    // Reads the stored value as raw JSON, so elements that do not decode as profiles can still be
    // seen and counted. A missing or unparsable value gives a null tree.
    Json storedTree() const { return parseJson(defaults->dataValue(kKey).value_or("null")).value_or(Json()); }
    // Returns an empty list both when nothing is stored and when decoding fails, so an empty
    // result alone does not show that the key is absent.
    QList<ChannelStyleProfile> stored() const
    {
        return decodeValue<QList<ChannelStyleProfile>>(defaults->dataValue(kKey).value_or("[]"))
            .value_or(QList<ChannelStyleProfile>{});
    }
};

TEST_F(LocalCreatorStyleLibraryTest, StartsWithTheCatalogueAndWritesNothing)
{
    auto library = start();
    EXPECT_EQ(library->profiles(), CuratedCreatorLibrary::profiles());
    EXPECT_EQ(library->curatedProfiles().size(), 51);
    EXPECT_TRUE(library->userProfiles().isEmpty());
    EXPECT_EQ(library->activeProfile(), CuratedCreatorLibrary::profiles().first());
    // Starting must not create the key, so that a user who changes nothing has no stored copy.
    EXPECT_FALSE(defaults->contains(kKey));
}

TEST_F(LocalCreatorStyleLibraryTest, UserProfilesRoundTripBehindTheCatalogue)
{
    auto library = start();
    const QString id = library->addChannel(QStringLiteral(" My Channel "), QStringLiteral("@me"), ChannelNiche::diy);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^user_[0-9A-F]{8}$")).match(id).hasMatch()) << id.toStdString();
    // An id without the "user_" prefix is accepted too: what makes this a user profile is its
    // source, not the form of its id.
    library->upsertProfile(userProfile(QStringLiteral("yt_other")));
    ASSERT_EQ(library->userProfiles().size(), 2);
    const ChannelStyleProfile added = library->userProfiles().first();
    EXPECT_EQ(added.channelName, QStringLiteral(" My Channel ")); // stored as given, untrimmed
    EXPECT_EQ(added.channelIcon, icon(ChannelNiche::diy));
    EXPECT_EQ(added.state, ChannelStyleProfile::AnalysisState::empty);
    EXPECT_EQ(added.saturationBoost, 8.0);
    // Each change is saved at once; no separate save call is needed before the next start.
    EXPECT_EQ(stored(), library->userProfiles());

    auto again = start();
    EXPECT_EQ(again->profiles(), library->profiles());
}

TEST_F(LocalCreatorStyleLibraryTest, TheLimitGatesOnlyNewUserProfiles)
{
    struct Case {
        int existing;
        bool accepted;
    };
    // The limit is 26 user profiles. From 25, addChannel takes the last place and the later
    // "fresh" is refused, giving 26; from 26 both are refused, and the count stays at 26.
    for (const Case c : {Case{25, true}, Case{26, false}}) {
        QList<ChannelStyleProfile> users;
        for (int i = 0; i < c.existing; ++i)
            users.append(userProfile(QStringLiteral("u%1").arg(i)));
        store(users);
        auto library = start();
        const QString id = library->addChannel(QStringLiteral("New"), QStringLiteral("@new"), ChannelNiche::vlog);
        EXPECT_EQ(!id.isEmpty(), c.accepted) << c.existing;
        library->upsertProfile(userProfile(QStringLiteral("fresh")));
        const qsizetype expected = c.existing + (c.accepted ? 1 : 0);
        EXPECT_EQ(library->userProfiles().size(), expected) << c.existing;
        // An upsert of a known id adds no element, so it must work even when the list is full.
        library->upsertProfile(userProfile(QStringLiteral("u0"), 2.0));
        EXPECT_EQ(library->userProfiles().first().analysisCount, 2) << "an existing id still blends";
    }
}

TEST_F(LocalCreatorStyleLibraryTest, UpsertsFoldLaterAnalysesInMoreLightly)
{
    auto library = start();
    ChannelStyleProfile first = userProfile(QStringLiteral("yt_a"), 1.0, "cut");
    // Deliberately wrong history: the library sets its own count of 1 and confidence of 0.43 for a
    // new id, whatever the caller claims.
    first.analysisCount = 7;
    first.confidenceScore = 0.9;
    struct Step {
        ChannelStyleProfile given;
        qint64 count;
        double confidence;
        double pacing;
        const char* transition;
    };
    // Pacing traced through the steps: 1.0, then 1.0 + 0.5 * (2.0 - 1.0) = 1.5, then 1.5 + 0.25 *
    // (3.5 - 1.5) = 2.0. The last weight is below 0.5, so the transition stays "flash".
    const Step steps[] = {
        {first, 1, 0.43, 1.0, "cut"},
        {userProfile(QStringLiteral("yt_a"), 2.0, "flash"), 2, 0.56, 1.5, "flash"}, // weight 0.5
        {userProfile(QStringLiteral("yt_a"), 3.5, "crossfade"), 3, 0.69, 2.0, "flash"}, // weight 0.25
    };
    for (const Step& s : steps) {
        library->upsertProfile(s.given);
        const ChannelStyleProfile p = library->userProfiles().last();
        EXPECT_EQ(p.analysisCount, s.count);
        EXPECT_NEAR(p.confidenceScore, s.confidence, 1e-12);
        EXPECT_NEAR(p.pacingMultiplier, s.pacing, 1e-12);
        EXPECT_EQ(p.preferredTransition, QString::fromLatin1(s.transition));
        EXPECT_EQ(stored().last(), p);
    }
    // The profiles came in with state empty; going through upsertProfile marks them ready.
    EXPECT_EQ(library->userProfiles().last().state, ChannelStyleProfile::AnalysisState::ready);
}

TEST_F(LocalCreatorStyleLibraryTest, CataloguePrecedenceAndWhatIsNeverSaved)
{
    auto library = start();
    // Counts change signals, so the refused calls below are shown to be silent as well as without
    // effect on storage.
    QSignalSpy changed(library.get(), &LocalCreatorStyleLibrary::profilesChanged);
    ChannelStyleProfile curated = CuratedCreatorLibrary::profiles().at(1);
    curated.pacingMultiplier = 5;
    library->upsertProfile(curated); // not a user profile: refused
    library->deleteChannel(QStringLiteral("curated_clean_tech"));
    library->deleteChannel(QStringLiteral("nobody"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(defaults->contains(kKey));

    // A user profile with a catalogue id blends into that entry in memory only.
    library->upsertProfile(userProfile(QStringLiteral("curated_clean_tech"), 2.0));
    EXPECT_NE(library->profiles().at(1).pacingMultiplier, 0.9);
    // The blended entry keeps its curated source, which is why it is left out of the saved user
    // profiles and the change is gone after a restart.
    EXPECT_EQ(library->profiles().at(1).source, ChannelStyleProfile::ProfileSource::curatedLibrary);
    EXPECT_TRUE(stored().isEmpty());

    struct Lookup {
        const char* text;
        const char* id;
    };
    // Lookup ignores case. The whole catalogue shares the handle "@archetype", so that text
    // returns the first entry in list order. Empty text finds nothing, although every string
    // contains it.
    const Lookup lookups[] = {{"tech", "curated_clean_tech"},
                              {"TECH", "curated_clean_tech"},
                              {"@archetype", "curated_high_energy"},
                              {"zzz", ""},
                              {"", ""}};
    for (const Lookup& l : lookups) {
        const auto found = library->profile(QString::fromLatin1(l.text));
        EXPECT_EQ(found ? found->id : QString(), QString::fromLatin1(l.id)) << l.text;
    }
}

TEST_F(LocalCreatorStyleLibraryTest, DeletingTheActiveProfileLeavesNoActiveProfile)
{
    auto library = start();
    const QString id = library->addChannel(QStringLiteral("Mine"), QStringLiteral("@mine"), ChannelNiche::vlog);
    library->setActiveProfileID(id);
    EXPECT_EQ(library->activeProfile()->id, id);
    library->deleteChannel(id);
    // Deleting does not reset the chosen id. The id now points at nothing, so activeProfile() is
    // empty and does not fall back to the first catalogue entry as it does on a fresh start;
    // callers must handle that.
    EXPECT_EQ(library->activeProfileID(), id);
    EXPECT_FALSE(library->activeProfile());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(LocalCreatorStyleLibraryTest, DamagedStoredProfilesNeverCostTheOthers)
{
    const Json good1 = toJson(userProfile(QStringLiteral("a")));
    const Json good2 = toJson(userProfile(QStringLiteral("b")));
    Json badState = good1;
    badState["id"] = "bad";
    badState["state"] = "done";
    // Valid as a profile, but it does not belong among the user's own, so it tests dropping rather
    // than preserving.
    Json curated = toJson(CuratedCreatorLibrary::profiles().first());
    struct Case {
        const char* name;
        QByteArray data;
        QStringList loaded;
        qsizetype keptAfterSave; // stored elements after the next change
        bool backedUp;
    };
    const auto array = [](std::initializer_list<Json> elements) { return *encodeJson(Json(elements)); };
    // Counts after one added channel: two good profiles, the preserved unreadable one and the new
    // one make 4. A curated element is dropped, leaving 2 + 1 = 3. When the whole value cannot be
    // read, the new channel stands alone and the old bytes move to a backup key.
    const Case cases[] = {
        {"one element with an unknown state", array({good1, badState, good2}), {"a", "b"}, 3 + 1, false},
        {"a curated element", array({good1, curated, good2}), {"a", "b"}, 2 + 1, false},
        {"not an array", R"({"profiles":[]})", {}, 1, true},
        {"not JSON", "\x01garbage", {}, 1, true},
    };
    for (const Case& c : cases) {
        // The cases share one settings object, so the value and its backup from the previous case
        // have to go first.
        defaults->remove(kKey);
        defaults->remove(kKey + QStringLiteral(".unreadable"));
        defaults->setData(kKey, c.data);
        auto library = start();
        QStringList ids;
        for (const ChannelStyleProfile& p : library->userProfiles())
            ids.append(p.id);
        EXPECT_EQ(ids, c.loaded) << c.name;
        EXPECT_EQ(defaults->dataValue(kKey), c.data) << c.name << ": nothing is written at start";

        // The first change triggers the first write, and this is when unreadable data would be
        // lost if it were not carried over.
        library->addChannel(QStringLiteral("New"), QStringLiteral("@new"), ChannelNiche::vlog);
        const Json after = storedTree();
        ASSERT_TRUE(after.is_array()) << c.name;
        EXPECT_EQ(after.size(), static_cast<size_t>(c.keptAfterSave)) << c.name;
        if (std::string(c.name).starts_with("one element")) {
            // The unreadable element was stored second but is written back first, ahead of the
            // readable profiles.
            EXPECT_EQ(after.front(), badState) << "the unreadable profile is written back as it was";
        }
        // The backup must equal the original bytes exactly. For a list with just one bad element
        // there is none, since that element stays in the list.
        EXPECT_EQ(defaults->dataValue(kKey + QStringLiteral(".unreadable")),
                  c.backedUp ? std::optional(c.data) : std::nullopt)
            << c.name;

        auto reloaded = start(); // the preserved element stays unreadable, the rest reads back
        EXPECT_EQ(reloaded->userProfiles(), library->userProfiles()) << c.name;
    }
}

} // namespace
} // namespace oryn
