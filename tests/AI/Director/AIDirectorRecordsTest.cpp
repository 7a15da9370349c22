/*
 * Checks two records: the style DNA of a video channel, and statistics per niche with global
 * fallbacks. Both are read from JSON, and damaged copies of a valid document must be refused
 * without touching the target. The DNA is also turned into a channel style profile, where free
 * text is mapped to known choices and numbers are held to fixed ranges. The statistics are looked
 * up by niche name, with the global value used on a miss.
 */
#include "AI/Director/GenreCorpusFeatures.h"
#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Platform/Foundation/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace oryn {
namespace {

RemoteStyleDNA fullDNA()
{
    // Tests below rely on several of these values: UC123 is expected back from id(), the 0.3
    // warmth is searched for in the JSON text, and the 30 analysed videos become the profile's
    // clip count. Change one and its expectation has to follow.
    RemoteStyleDNA dna;
    dna.schemaVersion = QStringLiteral("2.1");
    dna.channelId = QStringLiteral("UC123");
    dna.channelName = QStringLiteral("Tech Guru");
    dna.channelHandle = QStringLiteral("@Tech_Guru-42!");
    dna.niche = QStringLiteral("cooking");
    dna.subscriberCount = 120'000;
    dna.videoCount = 300;
    dna.analyzedVideoCount = 30;
    dna.analyzedAtISO = QStringLiteral("2026-12-19T10:00:00Z");
    dna.hookTargetSeconds = 6.5;
    dna.introStyle = QStringLiteral("teaser_hook");
    dna.chapterDensityTarget = 5;
    dna.captionDensity = QStringLiteral("high");
    dna.avgVideoDurationSeconds = 600;
    dna.formatDistribution = {0.2, 0.5, 0.3};
    dna.uploadCadenceDays = 3.5;
    dna.titlePatterns = {0.1, 0.2, 0.3, 8, 0.05};
    dna.thumbnailStyle = QStringLiteral("faces");
    dna.avgViewsPerVideo = 50'000;
    dna.engagementRate = 0.04;
    dna.growthTrajectory = QStringLiteral("rising");
    dna.nicheSaturation = 0.6;
    dna.pacingMultiplier = 1.2;
    dna.avgCutLengthSeconds = 2.5;
    dna.colorWarmth = 0.3;
    dna.saturationBoost = 0.1;
    dna.contrastLevel = 0.5;
    dna.musicPresence = 0.7;
    dna.brollFrequency = 0.4;
    dna.subjectDensity = 0.6;
    dna.titleCardFrequency = 0.1;
    dna.silenceRatio = 0.05;
    dna.loudnessTargetLUFS = -14;
    dna.perceptionConfidence = 0.95;
    return dna;
}

TEST(AIDirectorStyleDNA, RoundTripsAndRejectsTable)
{
    const RemoteStyleDNA dna = fullDNA();
    const Json valid = toJson(dna);
    RemoteStyleDNA back;
    ASSERT_TRUE(fromJson(valid, back));
    EXPECT_EQ(back, dna);

    struct Case {
        const char* what;
        std::function<void(Json&)> mutate;
        bool reads;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first row shows that the channel id may be missing and the cadence null; a missing
    // loudness, a null name or a missing nested share is refused. Numbers must be finite and
    // counts whole, and a number written as text is not converted.
    const Case cases[] = {
        {"no channel id, null cadence",
         [](Json& j) {
             j.erase("channelId");
             j["uploadCadenceDays"] = nullptr;
         },
         true},
        {"unknown keys are ignored",
         [](Json& j) {
             j["extra"] = Json::array({1, 2});
         },
         true},
        {"no loudness", [](Json& j) { j.erase("loudnessTargetLUFS"); }, false},
        {"null name", [](Json& j) { j["channelName"] = nullptr; }, false},
        {"number as text", [](Json& j) { j["pacingMultiplier"] = "1.2"; }, false},
        {"fractional word count", [](Json& j) { j["titlePatterns"]["avgWordCount"] = 7.5; }, false},
        {"fractional subscribers", [](Json& j) { j["subscriberCount"] = 10.5; }, false},
        {"huge subscribers", [](Json& j) { j["subscriberCount"] = 1e308; }, false},
        {"NaN warmth", [nan](Json& j) { j["colorWarmth"] = nan; }, false},
        {"infinite loudness", [inf](Json& j) { j["loudnessTargetLUFS"] = -inf; }, false},
        {"infinite nested share", [inf](Json& j) { j["formatDistribution"]["midPct"] = inf; }, false},
        {"NaN cadence", [nan](Json& j) { j["uploadCadenceDays"] = nan; }, false},
        {"missing nested key", [](Json& j) { j["formatDistribution"].erase("longPct"); }, false},
        {"reply as array", [](Json& j) { j = Json::array(); }, false},
    };
    for (const Case& c : cases) {
        Json j = valid;
        c.mutate(j);
        RemoteStyleDNA out = dna;
        EXPECT_EQ(bool(fromJson(j, out)), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_EQ(out, dna) << c.what;
        }
    }
    // A reply whose text overflows a double is refused, not read as infinity.
    QByteArray text = QByteArray::fromStdString(valid.dump());
    text.replace("\"colorWarmth\":0.3", "\"colorWarmth\":1e999");
    EXPECT_FALSE(decodeValue<RemoteStyleDNA>(QByteArrayView(text)).has_value());
}

TEST(AIDirectorStyleDNA, IdIsTheChannelsOrOneFixedForTheReply)
{
    RemoteStyleDNA dna = fullDNA();
    EXPECT_EQ(dna.id(), QStringLiteral("UC123"));
    // Without a channel id, id() has to derive one from the record's data. Two calls agree, a copy
    // that went through JSON agrees, and another handle gives another id. A value drawn at random
    // for each object would not survive the copy.
    dna.channelId.reset();
    const QString id = dna.id();
    EXPECT_TRUE(id.startsWith(QStringLiteral("dna_")));
    EXPECT_EQ(dna.id(), id);
    RemoteStyleDNA read;
    ASSERT_TRUE(fromJson(toJson(dna), read));
    EXPECT_EQ(read.id(), id);
    dna.channelHandle = QStringLiteral("@other");
    EXPECT_NE(dna.id(), id);
}

TEST(AIDirectorStyleDNA, ToChannelStyleProfileTable)
{
    struct HandleCase {
        QString handle;
        QString id;
    };
    // The profile id is yt_ plus the handle in lower case, reduced to letters and digits and cut
    // to 16 of them: the twenty letters a to t end at p. Letters outside ASCII are kept, and a
    // handle of nothing but punctuation leaves a bare yt_. The handle itself is passed on
    // unchanged.
    for (const HandleCase& c :
         {HandleCase{QStringLiteral("@Tech_Guru-42!"), QStringLiteral("yt_techguru42")},
          HandleCase{QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("yt_abcdefghijklmnop")},
          HandleCase{QStringLiteral("@_-. !"), QStringLiteral("yt_")},
          HandleCase{QStringLiteral("@\u00C9lodie.Cuisine"), QStringLiteral("yt_\u00E9lodiecuisine")}}) {
        RemoteStyleDNA dna = fullDNA();
        dna.channelHandle = c.handle;
        EXPECT_EQ(dna.toChannelStyleProfile().id, c.id) << c.handle.toStdString();
        EXPECT_EQ(dna.toChannelStyleProfile().youtubeHandle, c.handle);
    }

    struct NicheCase {
        const char* niche;
        ChannelNiche expected;
    };
    // The niche name is matched exactly, so Cooking with a capital falls back to vlog just as an
    // unknown name does. The icon follows the niche that was chosen, not the text that came in.
    for (const NicheCase c : {NicheCase{"cooking", ChannelNiche::cooking}, NicheCase{"Cooking", ChannelNiche::vlog},
                              NicheCase{"knitting", ChannelNiche::vlog}}) {
        RemoteStyleDNA dna = fullDNA();
        dna.niche = QString::fromLatin1(c.niche);
        const ChannelStyleProfile profile = dna.toChannelStyleProfile();
        EXPECT_EQ(profile.niche, c.expected) << c.niche;
        EXPECT_EQ(profile.channelIcon, icon(c.expected)) << c.niche;
    }

    struct IntroCase {
        const char* intro;
        const char* transition;
    };
    // Intro styles are matched exactly too. Teaser_Hook is not recognised and gets cut, which is
    // also what cold_open maps to, so the result does not tell a known style from the fallback.
    for (const IntroCase c :
         {IntroCase{"cold_open", "cut"}, IntroCase{"teaser_hook", "flash"}, IntroCase{"slow_build", "crossfade"},
          IntroCase{"quick_intro", "push"}, IntroCase{"Teaser_Hook", "cut"}, IntroCase{"", "cut"}}) {
        RemoteStyleDNA dna = fullDNA();
        dna.introStyle = QString::fromLatin1(c.intro);
        EXPECT_EQ(dna.toChannelStyleProfile().preferredTransition, QLatin1String(c.transition)) << c.intro;
    }

    // In range: copied as they are; confidence and count fixed.
    const ChannelStyleProfile plain = fullDNA().toChannelStyleProfile();
    EXPECT_DOUBLE_EQ(plain.pacingMultiplier, 1.2);
    EXPECT_DOUBLE_EQ(plain.loudnessTargetDB, -14);
    EXPECT_DOUBLE_EQ(plain.bRollFrequency, 0.4);
    // The DNA's own perceptionConfidence of 0.95 is not carried over into this score.
    EXPECT_DOUBLE_EQ(plain.confidenceScore, 0.3);
    EXPECT_EQ(plain.analysisCount, 1);
    EXPECT_EQ(plain.clipCount, 30);

    // Out of range: held to the profile's ranges.
    RemoteStyleDNA wild = fullDNA();
    wild.loudnessTargetLUFS = -1e308;
    wild.colorWarmth = 40;
    wild.saturationBoost = -9;
    wild.contrastLevel = 1e300;
    wild.musicPresence = -0.5;
    wild.silenceRatio = 2;
    wild.pacingMultiplier = 0;
    wild.avgCutLengthSeconds = -3;
    wild.analyzedVideoCount = -7;
    const ChannelStyleProfile held = wild.toChannelStyleProfile();
    EXPECT_DOUBLE_EQ(held.loudnessTargetDB, -70);
    EXPECT_DOUBLE_EQ(held.colorWarmth, 1);
    EXPECT_DOUBLE_EQ(held.saturationBoost, -1);
    EXPECT_DOUBLE_EQ(held.contrastLevel, 1);
    EXPECT_DOUBLE_EQ(held.musicPresence, 0);
    EXPECT_DOUBLE_EQ(held.silenceRatio, 1);
    EXPECT_DOUBLE_EQ(held.pacingMultiplier, 0.1);
    EXPECT_DOUBLE_EQ(held.avgCutLengthSecs, 0);
    EXPECT_EQ(held.clipCount, 0);
}

TEST(AIDirectorGenreCorpus, LookupsFallBackToTheGlobalValues)
{
    GenreCorpusFeatures f;
    // The key is lower case while the queries are not: Gaming and GAMING both find gaming, so the
    // lookup ignores the case of its argument.
    f.perNicheTopStyle = QMap<QString, QString>{{QStringLiteral("gaming"), QStringLiteral("viralShort")}};
    f.globalTopStyle = QStringLiteral("educational");
    f.perNicheTargetDurationSeconds = QMap<QString, double>{{QStringLiteral("gaming"), 480}};
    f.globalTargetDurationSeconds = 600;
    EXPECT_EQ(f.topStyle(QStringLiteral("Gaming")), QStringLiteral("viralShort"));
    EXPECT_EQ(f.targetDurationSeconds(QStringLiteral("GAMING")), 480);
    // These niches all miss: absent, null, unknown, and one with a leading space, which shows that
    // the name is not trimmed. A miss gives the global value, not an error.
    for (const std::optional<QString>& niche :
         {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral("cooking")),
          std::optional(QStringLiteral(" gaming"))}) {
        EXPECT_EQ(f.topStyle(niche), QStringLiteral("educational"));
        EXPECT_EQ(f.targetDurationSeconds(niche), 600);
    }
    // With both sources gone the result is an empty optional, so callers need a default of their
    // own.
    f.perNicheTopStyle.reset();
    f.globalTopStyle.reset();
    EXPECT_FALSE(f.topStyle(QStringLiteral("gaming")));
}

TEST(AIDirectorGenreCorpus, JsonRoundTripAndRejects)
{
    GenreCorpusFeatures f;
    f.schemaVersion = QStringLiteral("1");
    f.analyzedAtISO = QStringLiteral("2026-12-19T10:00:00Z");
    f.sampleVideoCount = 500;
    f.perNicheTargetDurationSeconds = QMap<QString, double>{{QStringLiteral("tech"), 720.5}};
    // globalTopStyle is unset in f, so its key must not be written. Rows below that assign it
    // therefore add the key, because operator[] creates a missing member.
    const Json valid = toJson(f);
    EXPECT_FALSE(valid.contains("globalTopStyle"));
    GenreCorpusFeatures back;
    ASSERT_TRUE(fromJson(valid, back));
    EXPECT_EQ(back, f);
    // Equal records must hash alike, or hashed containers would fail to find them.
    EXPECT_EQ(qHash(back), qHash(f));

    struct Case {
        const char* what;
        std::function<void(Json&)> mutate;
        bool reads;
    };
    const Case cases[] = {
        {"null optional", [](Json& j) { j["globalTopStyle"] = nullptr; }, true},
        {"no sample count", [](Json& j) { j.erase("sampleVideoCount"); }, false},
        {"fractional sample count", [](Json& j) { j["sampleVideoCount"] = 7.5; }, false},
        {"null version", [](Json& j) { j["schemaVersion"] = nullptr; }, false},
        {"style as number", [](Json& j) { j["globalTopStyle"] = 3; }, false},
        {"duration as text", [](Json& j) { j["perNicheTargetDurationSeconds"]["tech"] = "long"; }, false},
        {"NaN duration", [](Json& j) { j["globalTargetDurationSeconds"] = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"infinite niche duration",
         [](Json& j) { j["perNicheTargetDurationSeconds"]["tech"] = std::numeric_limits<double>::infinity(); }, false},
        {"too many niches",
         [](Json& j) {
             // All 5000 entries are well-formed strings, so only their number can be the reason
             // for the refusal.
             Json many = Json::object();
             for (int i = 0; i < 5000; ++i)
                 many[std::to_string(i)] = "x";
             j["perNicheTopStyle"] = std::move(many);
         },
         false},
    };
    for (const Case& c : cases) {
        Json j = valid;
        c.mutate(j);
        // The target is a copy of f and not a default record, since only existing values can show
        // whether a refused read left them alone.
        GenreCorpusFeatures out = f;
        EXPECT_EQ(bool(fromJson(j, out)), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_EQ(out, f) << c.what;
        }
    }
}

} // namespace
} // namespace oryn
