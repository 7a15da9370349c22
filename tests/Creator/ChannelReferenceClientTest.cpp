#include "Creator/ChannelReferenceClient.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "support/TempDefaults.h"

#include <QEventLoop>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Failure = ChannelReferenceStandin::Failure;

/// A client on its own settings, library and learning store, against a fresh stand-in.
struct ChannelReferenceRig {
    // Members are built in this order and destroyed in reverse. The settings come first because
    // the library and the learning store take a pointer to them, and the client comes last so that
    // it goes before the objects it points to.
    test::TempDefaults defaults;
    LoopbackHttpServer server;
    std::unique_ptr<ChannelReferenceStandin> standin;
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    LearningModuleStore learning{defaults.defaults.get()};
    HttpClient http;
    std::unique_ptr<ChannelReferenceClient> client;

    explicit ChannelReferenceRig(int timeoutMs = ChannelReferenceClient::kRequestTimeoutMs)
    {
        // Port 0 lets the system pick a free port, so tests can run side by side. EXPECT is used
        // because a fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(server.listen(0));
        standin = std::make_unique<ChannelReferenceStandin>(server);
        ChannelReferenceClient::ChannelReferenceDependencies deps;
        deps.http = &http;
        deps.library = &library;
        deps.learning = &learning;
        // The address is read after listen(), since the port is not known before.
        deps.baseURL = server.url(QString()).toString();
        deps.requestTimeoutMs = timeoutMs;
        client = std::make_unique<ChannelReferenceClient>(deps);
    }

    std::optional<QString> resolve(const QString& text)
    {
        // The outer optional tells whether the callback has run, the inner one what it delivered.
        // A failed lookup thus still ends the wait, with an outer value that holds an empty id.
        std::optional<std::optional<QString>> out;
        QEventLoop loop;
        client->resolveURL(text, nullptr, [&](std::optional<QString> id) {
            out = std::move(id);
            loop.quit();
        });
        guard(loop, [&] { return out.has_value(); });
        // Both a timeout and a failed lookup come back to the test as an empty optional.
        return out.value_or(std::nullopt);
    }

    std::optional<RemoteStyleDNA> styleDNA(const QString& id)
    {
        // Nested for the same reason as in resolve(): an empty answer has to differ from no answer
        // yet.
        std::optional<std::optional<RemoteStyleDNA>> out;
        QEventLoop loop;
        client->analyzeStyleDNA(id, nullptr, [&](std::optional<RemoteStyleDNA> dna) {
            out = std::move(dna);
            loop.quit();
        });
        guard(loop, [&] { return out.has_value(); });
        return out.value_or(std::nullopt);
    }

    void search(const QString& query)
    {
        // This callback carries no result, so a flag is enough; tests read the hits and the error
        // from the client afterwards.
        bool finished = false;
        QEventLoop loop;
        client->searchChannels(query, nullptr, [&] {
            finished = true;
            loop.quit();
        });
        guard(loop, [&] { return finished; });
    }

    // Waits until done() is true or the time limit is reached. It reports nothing itself, so the
    // caller's own checks have to notice when the answer did not come.
    template <class Done>
    static void guard(QEventLoop& loop, Done done)
    {
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit); // against a hang only
        // A callback may already have run inside the client call. Its quit() had no effect on a
        // loop that was not running, so entering exec() then would wait out the full 20 seconds.
        if (!done())
            loop.exec();
    }
};

// A style with plausible values for the tests to vary. Fields not set here keep their defaults,
// and the confidence of 0.95 leads to the highest merge weight tested below.
RemoteStyleDNA sampleDNA(const QString& handle)
{
    RemoteStyleDNA dna;
    dna.channelName = QStringLiteral("Velara Studio");
    dna.channelHandle = handle;
    dna.niche = QStringLiteral("tech");
    dna.hookTargetSeconds = 7;
    dna.perceptionConfidence = 0.95;
    dna.avgCutLengthSeconds = 3;
    dna.loudnessTargetLUFS = -14;
    return dna;
}

TEST(ChannelReference, QueryAndChannelIdArriveAsOneValue)
{
    ChannelReferenceRig rig;
    // Sent without escaping, the "&" would start a second parameter, the "#" would cut off the
    // rest, and the "+" could be read as a blank. The outer blanks must arrive as well.
    const QString query = QStringLiteral(" a&b=c+d#e ");
    rig.search(query);
    EXPECT_EQ(rig.standin->lastQuery(), query);
    EXPECT_EQ(rig.client->searchResults().size(), 10);

    // The id becomes part of the path, where an unescaped "../" would climb a level and "?" would
    // start the query.
    const auto dna = rig.styleDNA(QStringLiteral("../x?y"));
    EXPECT_EQ(rig.standin->lastChannelId(), QStringLiteral("../x?y"));
    ASSERT_TRUE(dna.has_value());
    EXPECT_EQ(dna->channelId, QStringLiteral("../x?y"));

    // A whole address travels as one value, including its own query and fragment.
    const QString pasted = QStringLiteral("https://www.youtube.com/watch?v=abc&t=42#frag");
    const auto id = rig.resolve(pasted);
    EXPECT_EQ(rig.standin->lastResolvedAddress(), pasted);
    EXPECT_EQ(id, ChannelReferenceStandin::channelIdFor(pasted));
}

TEST(ChannelReference, StyleDNAIsDeterministicAndWithinTheCatalogueRanges)
{
    ChannelReferenceRig rig;
    const auto first = rig.styleDNA(QStringLiteral("ch_0001"));
    const auto again = rig.styleDNA(QStringLiteral("ch_0001"));
    const auto other = rig.styleDNA(QStringLiteral("ch_0002"));
    ASSERT_TRUE(first && again && other);
    // Two requests for one id must agree in all compared fields, while another id has to give a
    // different pacing.
    EXPECT_EQ(*first, *again);
    EXPECT_NE(first->pacingMultiplier, other->pacingMultiplier);
    // The client remembers the style from its latest analysis, here the one for the second id.
    EXPECT_EQ(rig.client->currentStyleDNA(), other);
    EXPECT_EQ(rig.client->analysisProgress(), 1.0);
    EXPECT_FALSE(rig.client->isLoading());
}

TEST(ChannelReference, StatusRulesAndDecodeFailures)
{
    struct Case {
        const char* name;
        Failure failure;
        std::optional<QString> resolveError; // none: lastError untouched by resolve
        bool resolveGivesId;
        // For this field and the next, empty text means that the call succeeds, "?" means that any
        // error will do, and other text is the required start of the error.
        QString dnaErrorStart;
        QString searchErrorStart;
    };
    const QString decodeFailure = QStringLiteral("The reply could not be read");
    const QList<Case> cases{
        {"a 404 with only error", Failure::resolveNotFound, std::nullopt, false, QString(), QString()},
        {"a 500 style DNA", Failure::styleDNAServerError, std::nullopt, true,
         QStringLiteral("Channel Reference: StyleDNA request failed"), QString()},
        {"malformed JSON", Failure::malformedJSON, decodeFailure, false, decodeFailure, decodeFailure},
        {"a huge body", Failure::hugeBody, QString(), false, QString("?"), QString("?")},
    };
    // A new rig for each case keeps an error from one case out of the next. Within a case the
    // three calls share the rig, so they run against the same failure mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelReferenceRig rig;
        rig.standin->setFailure(c.failure);
        const auto id = rig.resolve(QStringLiteral("https://youtu.be/x"));
        EXPECT_EQ(id.has_value(), c.resolveGivesId);
        // Only the presence of an error is compared here, not its text. A plain 404 gives no id
        // and yet leaves lastError empty.
        if (!c.resolveError)
            EXPECT_FALSE(rig.client->lastError().has_value());
        else
            EXPECT_TRUE(rig.client->lastError().has_value());

        const auto dna = rig.styleDNA(QStringLiteral("ch_1"));
        if (c.dnaErrorStart.isEmpty()) {
            EXPECT_TRUE(dna.has_value());
        } else {
            EXPECT_FALSE(dna.has_value());
            ASSERT_TRUE(rig.client->lastError().has_value());
            if (c.dnaErrorStart != QLatin1String("?")) {
                EXPECT_TRUE(rig.client->lastError()->startsWith(c.dnaErrorStart))
                    << rig.client->lastError()->toStdString();
            }
            // A failed analysis must not leave the progress part way or the loading state on.
            EXPECT_EQ(rig.client->analysisProgress(), 0.0);
            EXPECT_FALSE(rig.client->isLoading());
        }

        rig.search(QStringLiteral("cats"));
        if (c.searchErrorStart.isEmpty()) {
            EXPECT_EQ(rig.client->searchResults().size(), 10);
        } else {
            // A failed search leaves an empty list and an error, rather than a list without
            // explanation.
            EXPECT_TRUE(rig.client->searchResults().isEmpty());
            ASSERT_TRUE(rig.client->lastError().has_value());
            if (c.searchErrorStart != QLatin1String("?")) {
                EXPECT_TRUE(rig.client->lastError()->startsWith(c.searchErrorStart));
            }
        }
    }
}

/// Replies the stand-in could not send: wrong statuses, types and sizes.
TEST(ChannelReference, HostileRepliesGiveAClearError)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString expected; // prefix of lastError
    };
    // One complete, valid hit. The bad variants below differ from it in a single place, so each
    // refusal can be put down to that place.
    const QByteArray hit = R"({"channelId":"c","channelName":"n","handle":"h","thumbnailUrl":"t",)"
                           R"("subscriberCount":5,"videoCount":1,"description":"d","niche":"tech"})";
    QByteArray many = "[";
    // The comma goes before every hit but the first, which keeps the 10,000 entries valid JSON;
    // the reply is refused for its count, not for its syntax.
    for (int i = 0; i < 10'000; ++i)
        many += (i ? "," : "") + hit;
    many += "]";
    // 600 arrays nested in one another. The brackets balance, so this too is valid JSON.
    QByteArray deep = QByteArray(600, '[') + QByteArray(600, ']');
    // replace() edits in place, so each variant starts from its own copy of the hit.
    const QByteArray negative = QByteArray(hit).replace("\"subscriberCount\":5", "\"subscriberCount\":-5");
    const QByteArray noNiche = QByteArray(hit).replace(",\"niche\":\"tech\"", "");
    const QByteArray wrongType = QByteArray(hit).replace("\"videoCount\":1", "\"videoCount\":\"1\"");
    // The 201 case carries a good body and still fails, since 200 is the one status accepted. In
    // the case without niche a good hit comes first, which shows that one bad entry discards the
    // whole list.
    const QList<Case> cases{
        {"status 201", 201, "[" + hit + "]", QStringLiteral("Channel Reference: Server returned non-200 status")},
        {"10,000 hits", 200, many, QStringLiteral("The reply could not be read: it lists 10000 channels")},
        {"deep nesting", 200, deep, QStringLiteral("The reply could not be read")},
        {"a negative count", 200, "[" + negative + "]", QStringLiteral("The reply could not be read: a count")},
        {"a hit without niche", 200, "[" + hit + "," + noNiche + "]", QStringLiteral("The reply could not be read")},
        {"a wrong type", 200, "[" + wrongType + "]", QStringLiteral("The reply could not be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelReferenceRig rig;
        rig.server.route("GET", "/youtube/search", LoopbackResponse::json(c.status, c.body));
        rig.search(QStringLiteral("x"));
        EXPECT_TRUE(rig.client->searchResults().isEmpty());
        ASSERT_TRUE(rig.client->lastError().has_value());
        EXPECT_TRUE(rig.client->lastError()->startsWith(c.expected)) << rig.client->lastError()->toStdString();
        EXPECT_FALSE(rig.client->isLoading());
    }
}

TEST(ChannelReference, NonFiniteStyleNumbersAreADecodingError)
{
    ChannelReferenceRig rig;
    Json j = toJson(sampleDNA(QStringLiteral("@a")));
    QByteArray body = encodeJson(j).value();
    // JSON has no way to write infinity, so the number is planted in the encoded text. The edit
    // counts on sampleDNA leaving colorWarmth at zero; with another value it would find nothing to
    // replace.
    body.replace("\"colorWarmth\":0", "\"colorWarmth\":1e999");
    // The channel id is part of the path, so the route matches by prefix.
    rig.server.routePrefix("GET", "/youtube/channel/",
                           [body](const LoopbackRequest&) { return LoopbackResponse::json(200, body); });
    EXPECT_FALSE(rig.styleDNA(QStringLiteral("c")).has_value());
    ASSERT_TRUE(rig.client->lastError().has_value());
    EXPECT_TRUE(rig.client->lastError()->startsWith(QStringLiteral("The reply could not be read")));
}

TEST(ChannelReference, AReplyThatNeverFinishesTimesOut)
{
    // The 300 ms limit must stay far below the 20 seconds of guard(). Otherwise the loop would
    // give up first and there would be no error to check.
    ChannelReferenceRig rig(300);
    rig.server.route("GET", "/youtube/search", [](const LoopbackRequest&) {
        LoopbackResponse r;
        r.behaviour = LoopbackResponse::Behaviour::stall;
        return r;
    });
    rig.search(QStringLiteral("slow"));
    ASSERT_TRUE(rig.client->lastError().has_value());
    EXPECT_EQ(*rig.client->lastError(), QStringLiteral("The request timed out."));
    EXPECT_FALSE(rig.client->isLoading());
}

TEST(ChannelReference, RedirectsToAnotherHostAreNotFollowed)
{
    ChannelReferenceRig rig;
    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(0));
    // Not const, because replace() below changes it in place. The host name is swapped for another
    // name of the same machine, so a client that followed the redirect could really get there.
    QByteArray target = elsewhere.url(QStringLiteral("/youtube/search")).toString().toUtf8();
    rig.server.route("GET", "/youtube/search",
                     LoopbackResponse::redirect(302, target.replace("127.0.0.1", "localhost")));
    rig.search(QStringLiteral("x"));
    // The proof is on the receiving side: the second server saw no request at all.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_TRUE(rig.client->lastError().has_value());
}

TEST(ChannelReference, ADelayedOlderSearchLosesToANewerOne)
{
    ChannelReferenceRig rig;
    rig.standin->setFailure(Failure::slowReply);
    rig.standin->setSlowDelayMs(400);
    bool olderDone = false;
    QEventLoop received;
    // Connected before the search starts, so the arrival of the request cannot be missed.
    QObject::connect(&rig.server, &LoopbackHttpServer::requestReceived, &received, &QEventLoop::quit);
    rig.client->searchChannels(QStringLiteral("older"), nullptr, [&] { olderDone = true; });
    received.exec(); // the older request is with the service, slowed
    // Switched back only after the older request has arrived; any earlier, that request might be
    // answered at the normal speed too and the race would be lost.
    rig.standin->setFailure(Failure::none);
    rig.search(QStringLiteral("newer"));
    ASSERT_EQ(rig.client->searchResults().size(), 10);
    // A copy to compare with after the older reply has come in.
    const auto newer = rig.client->searchResults();
    QEventLoop loop;
    QTimer poll;
    // The older search's callback was set up before this loop existed and can only raise its flag,
    // so a timer looks at the flag every 10 ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (olderDone)
            loop.quit();
    });
    poll.start(10);
    ChannelReferenceRig::guard(loop, [&] { return olderDone; });
    // The older search still finishes and calls back, but its hits must not replace the newer
    // ones.
    EXPECT_EQ(rig.client->searchResults(), newer);
    EXPECT_EQ(rig.client->searchResults().constFirst().channelId,
              ChannelReferenceStandin::channelIdFor(QStringLiteral("newer#0")));
    EXPECT_FALSE(rig.client->isLoading());
}

TEST(ChannelReference, WhiteSpaceSearchSendsNothing)
{
    ChannelReferenceRig rig;
    rig.search(QStringLiteral("cats"));
    const auto hits = rig.client->searchResults();
    // Forgets the first search's request, so that an empty list below proves the second one sent
    // nothing.
    rig.server.clearRequests();
    rig.search(QStringLiteral(" \n\t "));
    EXPECT_TRUE(rig.server.requests().isEmpty());
    // The earlier hits stay in place: a blank query counts as no search, not as a search with no
    // hits.
    EXPECT_EQ(rig.client->searchResults(), hits);
}

TEST(ChannelReference, BaseURLFromTheEnvironment)
{
    const QString configured = QStringLiteral("https://localhost:3005");
    struct Case {
        // No value leaves the variable unset, which is a different case from setting it to empty
        // text.
        std::optional<QString> value;
        QString expected;
    };
    // An https address is taken for a remote host, plain http just for the loopback names;
    // anything else falls back to the configured address. Accepted text is kept as it is, final
    // slash included.
    const QList<Case> cases{
        {std::nullopt, configured},
        {QStringLiteral("file:///etc/passwd"), configured},
        {QString(), configured},
        {QStringLiteral("ftp://example.org"), configured},
        {QStringLiteral("http://example.org"), configured},
        {QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("http://127.0.0.1:9/")},
        {QStringLiteral("https://ref.example.org/"), QStringLiteral("https://ref.example.org/")},
        {QStringLiteral("http://localhost:3005"), QStringLiteral("http://localhost:3005")},
    };
    for (const Case& c : cases) {
        // Starts out empty, so a variable set on the machine running the tests has no influence.
        QProcessEnvironment environment;
        if (c.value)
            environment.insert(QStringLiteral("CHANNEL_REFERENCE_URL"), *c.value);
        EXPECT_EQ(ChannelReferenceClient::chooseBaseURL(environment, configured), c.expected)
            << c.value.value_or(QStringLiteral("(unset)")).toStdString();
    }
}

// The base URL is joined as text; the network stack then sends "//" as one "/".
TEST(ChannelReference, ABaseURLWithATrailingSlashStillReachesTheService)
{
    ChannelReferenceRig rig;
    ChannelReferenceClient::ChannelReferenceDependencies deps;
    deps.http = &rig.http;
    deps.library = &rig.library;
    deps.learning = &rig.learning;
    // Ends in a slash, so joining it with a path that starts with one gives a double slash.
    deps.baseURL = rig.server.url(QStringLiteral("/")).toString();
    ChannelReferenceClient slashed(deps);
    bool done = false;
    slashed.searchChannels(QStringLiteral("x"), nullptr, [&] { done = true; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(5);
    ChannelReferenceRig::guard(loop, [&] { return done; });
    // The rig's own client has sent nothing, so the one request is from the client under test.
    ASSERT_EQ(rig.server.requests().size(), 1);
    EXPECT_TRUE(rig.server.requests().constFirst().path.endsWith("/youtube/search"));
    EXPECT_EQ(slashed.searchResults().size(), 10);
}

TEST(ChannelReference, ApplyMakesTheProfileActiveAndMergesTheThresholds)
{
    ChannelReferenceRig rig;
    const RemoteStyleDNA dna = sampleDNA(QStringLiteral("@Velara.Studio-2026!"));
    rig.client->applyStyleDNA(dna);
    // The id is "yt_" followed by the handle in lower case with just its letters and digits: the
    // "@", dot, hyphen and "!" are gone.
    EXPECT_EQ(rig.library.activeProfileID(), QStringLiteral("yt_velarastudio2026"));
    ASSERT_TRUE(rig.learning.thresholdOverride().has_value());
    EXPECT_EQ(rig.learning.thresholdOverride()->hookDurationSecs, 7.0);
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), QStringLiteral("Velara Studio"));
    EXPECT_FALSE(rig.client->lastError().has_value());
}

TEST(ChannelReference, AFullLibraryKeepsTheActiveProfile)
{
    ChannelReferenceRig rig;
    // addChannel returns the new id, and an empty one would mean that the profile was not added.
    // The loop fills the library to its limit.
    for (qsizetype i = 0; i < LocalCreatorStyleLibrary::kMaxUserProfiles; ++i)
        ASSERT_FALSE(rig.library.addChannel(QStringLiteral("C%1").arg(i), QString(), ChannelNiche::tech).isEmpty());
    const QString active = rig.library.userProfiles().constFirst().id;
    // Makes a known profile active, so that a switch away from it would show.
    rig.library.setActiveProfileID(active);
    rig.client->applyStyleDNA(sampleDNA(QStringLiteral("@another")));
    EXPECT_EQ(rig.library.activeProfileID(), active);
    EXPECT_EQ(rig.client->lastError(), QStringLiteral("Style library is full"));
    // The merge still happens: the channel's style is what the user asked for.
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), QStringLiteral("Velara Studio"));
}

TEST(ChannelReference, MergeWeightFollowsThePerceptionConfidence)
{
    struct Case {
        double confidence;
        double weight;
    };
    // The weight follows the confidence but is held between 0.3 and 0.8: 0.95 comes down to 0.8,
    // 0.1 goes up to 0.3, and 0.5 is used as it is. NaN gets the lowest weight.
    for (const Case c : {Case{0.95, 0.8}, Case{0.1, 0.3}, Case{std::nan(""), 0.3}, Case{0.5, 0.5}}) {
        ChannelReferenceRig rig;
        LearningThresholds before = rig.learning.resolveThresholds();
        // A known starting value makes the blend computable. At weight 0.8 the result is 10 * 0.2
        // plus 0.8 times the channel's own value.
        before.cutsPerMinute = 10;
        rig.learning.setThresholdOverride(before);
        RemoteStyleDNA dna = sampleDNA(QStringLiteral("@w"));
        dna.perceptionConfidence = c.confidence;
        // Taken from the same conversion that the style itself offers, so the test does not repeat
        // how cuts per minute are derived.
        const double target = dna.toChannelStyleProfile().asLearningThresholds().cutsPerMinute;
        rig.client->applyStyleDNA(dna);
        EXPECT_NEAR(rig.learning.thresholdOverride()->cutsPerMinute, 10 * (1 - c.weight) + target * c.weight, 1e-9)
            << c.confidence;
    }
}

TEST(ChannelReference, SubscriberCounts)
{
    struct Case {
        qint64 count;
        const char* text;
    };
    // The unit is chosen before rounding, so 999,999 is still counted in thousands and reads
    // "1000.0K". Counts below a thousand, negative ones included, are shown as they are.
    for (const Case c : {Case{999, "999"}, Case{1500, "1.5K"}, Case{999'999, "1000.0K"}, Case{2'345'678, "2.3M"},
                         Case{-5, "-5"}, Case{0, "0"}}) {
        ChannelReferenceClient::ChannelSearchResult hit;
        hit.subscriberCount = c.count;
        EXPECT_EQ(hit.formattedSubscribers(), QLatin1String(c.text));
    }
}

TEST(ChannelReference, ToChannelStyleProfileMapsIntroStyles)
{
    struct Case {
        const char* intro;
        const char* transition;
    };
    // An intro style without a mapping of its own falls back to a plain cut, the same as
    // "cold_open".
    for (const Case c : {Case{"cold_open", "cut"}, Case{"teaser_hook", "flash"}, Case{"slow_build", "crossfade"},
                         Case{"quick_intro", "push"}, Case{"other", "cut"}}) {
        RemoteStyleDNA dna = sampleDNA(QStringLiteral("@x"));
        dna.introStyle = QLatin1String(c.intro);
        EXPECT_EQ(dna.toChannelStyleProfile().preferredTransition, QLatin1String(c.transition));
    }
    RemoteStyleDNA unknownNiche = sampleDNA(QStringLiteral("@x"));
    // "Education" with a capital is not matched to a niche, so the profile ends up as a vlog.
    unknownNiche.niche = QStringLiteral("Education");
    EXPECT_EQ(unknownNiche.toChannelStyleProfile().niche, ChannelNiche::vlog);
}

TEST(ChannelReference, EditLikeThisVideoChoice)
{
    struct Case {
        const char* niche;
        double shortPct;
        ProductionStyle style;
        TargetPlatform platform;
        const char* log;
    };
    const double nan = std::nan("");
    // A share of 0.6 selects Shorts and 0.5 does not. Niche names match exactly: "education" sets
    // the style, while "Education" is unknown and becomes a viral short because of its share. A
    // known niche wins over the share, as with the podcast at 0.7, and a NaN share counts as not
    // short.
    for (const Case& c : {Case{"Education", 0.6, ProductionStyle::viralShort, TargetPlatform::shorts,
                               "Production plan created: Viral Short → YouTube Shorts"},
                          Case{"education", 0.6, ProductionStyle::educational, TargetPlatform::shorts,
                               "Production plan created: Educational → YouTube Shorts"},
                          Case{"podcast", 0.7, ProductionStyle::podcast, TargetPlatform::shorts,
                               "Production plan created: Podcast → YouTube Shorts"},
                          Case{"film", 0.2, ProductionStyle::cinematic, TargetPlatform::youtube,
                               "Production plan created: Cinematic → YouTube"},
                          Case{"tech", 0.5, ProductionStyle::custom, TargetPlatform::youtube,
                               "Production plan created: Custom → YouTube"},
                          Case{"tech", nan, ProductionStyle::custom, TargetPlatform::youtube,
                               "Production plan created: Custom → YouTube"}}) {
        RemoteStyleDNA dna = sampleDNA(QStringLiteral("@x"));
        dna.niche = QString::fromUtf8(c.niche);
        dna.formatDistribution.shortPct = c.shortPct;
        const auto choice = EditLikeThisVideoChoice::from(dna);
        EXPECT_EQ(choice.style, c.style) << c.niche << " " << c.shortPct;
        EXPECT_EQ(choice.targetPlatform, c.platform) << c.niche << " " << c.shortPct;
        EXPECT_EQ(choice.logLine, QString::fromUtf8(c.log));
    }
    struct Length {
        double seconds;
        std::optional<qint64> target;
    };
    // Seconds are cut to whole ones, so 612.9 gives 612. Zero, negative, NaN and a value beyond 64
    // bits give no target instead of a wrong one.
    for (const Length& l : {Length{612.9, 612}, Length{0, std::nullopt}, Length{-3, std::nullopt},
                            Length{nan, std::nullopt}, Length{1e300, std::nullopt}}) {
        RemoteStyleDNA dna = sampleDNA(QStringLiteral("@x"));
        dna.avgVideoDurationSeconds = l.seconds;
        EXPECT_EQ(EditLikeThisVideoChoice::from(dna).targetDurationSeconds, l.target) << l.seconds;
    }
}

TEST(ChannelReference, EditLikeThisVideoFlow)
{
    ChannelReferenceRig rig;
    // Runs the whole flow once, from the address to the result. It is called three times on one
    // rig, so the last run also shows that earlier failures do not stick.
    const auto run = [&] {
        std::optional<std::optional<EditLikeThisVideoResult>> out;
        QEventLoop loop;
        rig.client->editLikeThisVideo(QStringLiteral("https://youtu.be/abc"), nullptr,
                                      [&](std::optional<EditLikeThisVideoResult> r) {
                                          out = std::move(r);
                                          loop.quit();
                                      });
        ChannelReferenceRig::guard(loop, [&] { return out.has_value(); });
        return out.value_or(std::nullopt);
    };
    rig.standin->setFailure(Failure::resolveNotFound);
    EXPECT_FALSE(run().has_value());
    // A lone resolve leaves lastError empty on this 404; the flow sets its own message, so the
    // user learns why nothing happened.
    EXPECT_EQ(rig.client->lastError(), QStringLiteral("Could not resolve YouTube URL"));

    rig.standin->setFailure(Failure::styleDNAServerError);
    EXPECT_FALSE(run().has_value());
    // When the address resolves but the style request fails, the message of the style request is
    // the one left standing.
    EXPECT_EQ(rig.client->lastError(), QStringLiteral("Channel Reference: StyleDNA request failed"));

    rig.standin->setFailure(Failure::none);
    const auto result = run();
    ASSERT_TRUE(result.has_value());
    // The choice comes from the very style that is returned with it, so the two cannot disagree.
    EXPECT_EQ(result->choice, EditLikeThisVideoChoice::from(result->dna));
    // The flow also applies the style: the profile becomes active and the thresholds carry the
    // channel's name, without a separate call to applyStyleDNA.
    EXPECT_EQ(rig.library.activeProfileID(), result->dna.toChannelStyleProfile().id);
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), result->dna.channelName);
}

} // namespace
} // namespace oryn
