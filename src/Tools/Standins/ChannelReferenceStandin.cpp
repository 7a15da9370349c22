/*
 * Answers three GET routes with JSON derived by hashing instead of stored channels. An address or
 * search text is hashed into a channel id, and unit() turns that id plus a salt word into a
 * repeatable fraction that is scaled to each measure. Because search and styleDNA use the same
 * salts for name, niche, subscribers and videos, a search hit agrees with the style DNA later
 * fetched for its id. The failure switch acts at two stages: the handlers choose the error
 * statuses, then finish() spoils or delays whatever reply they made.
 */
#include "Tools/Standins/ChannelReferenceStandin.h"

#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"
#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <algorithm>
#include <array>

namespace oryn {

namespace {

/// The query's values, percent-decoded; "+" stays a plus sign.
QString queryValue(const QByteArray& query, const QByteArray& name)
{
    // Splitting comes before decoding, so an encoded "&" stays inside its value: "url=a%26b" gives
    // "a&b". The first matching name wins, and a name without "=" yields an empty value.
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        if (QByteArray::fromPercentEncoding(key) == name)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return {};
}

/// A number in 0…1 for `salt` of `seed`, the same on every run.
double unit(const QString& seed, const char* salt)
{
    // The salt makes the measures of one channel differ from each other. Changing a salt word
    // changes that value for every channel.
    const quint64 h = Fnv1a::hash64((seed + QLatin1Char('|') + QLatin1String(salt)).toUtf8());
    // The top 53 bits fit a double exactly, so the quotient stays below 1. With all 64 bits,
    // rounding could give exactly 1 and push a scaled index past its list.
    return double(h >> 11) / double(quint64(1) << 53);
}

// The order and length of these three lists decide which name an id gets; editing them renames
// channels.
constexpr std::array<const char*, 16> kFirst{"Vel", "Quor", "Zan", "Mir", "Tav", "Orl", "Bex", "Cal",
                                             "Dru", "Fen",  "Kes", "Lum", "Nor", "Pim", "Rho", "Sil"};
constexpr std::array<const char*, 12> kSecond{"ara", "ix",  "onda", "eth", "ulo", "amy",
                                              "ova", "ent", "isk",  "ori", "uma", "elle"};
constexpr std::array<const char*, 8> kThird{"Studio", "Labs", "Works", "Daily", "Frames", "Cuts", "Bench", "Field"};

/// The lowest and highest value of one measure across the curated catalogue.
struct MeasureRange {
    double low = 0;
    double high = 0;
    double at(double t) const { return low + (high - low) * t; }
};

// Both ends start from the first profile, so the catalogue must not be empty. It is scanned anew
// on each call.
MeasureRange rangeOf(double ChannelStyleProfile::*member)
{
    const auto& profiles = CuratedCreatorLibrary::profiles();
    MeasureRange r{profiles.constFirst().*member, profiles.constFirst().*member};
    for (const auto& p : profiles) {
        r.low = std::min(r.low, p.*member);
        r.high = std::max(r.high, p.*member);
    }
    return r;
}

QByteArray bodyOf(const Json& value)
{
    return encodeJson(value).value_or(QByteArray("{}"));
}

} // namespace

ChannelReferenceStandin::ChannelReferenceStandin(LoopbackHttpServer& server, QObject* parent)
    : QObject(parent)
{
    // Each route goes through finish(), so the reply-wide failures also affect the 404 and 500
    // answers. The handlers capture this, so the object has to be alive whenever the server calls
    // them.
    server.route("GET", "/youtube/resolve", [this](const LoopbackRequest& r) { return finish(resolve(r)); });
    server.route("GET", "/youtube/search", [this](const LoopbackRequest& r) { return finish(search(r)); });
    server.routePrefix("GET", "/youtube/channel/", [this](const LoopbackRequest& r) { return finish(styleDNA(r)); });
}

ChannelReferenceStandin::~ChannelReferenceStandin() = default;

// The match is exact and case-sensitive. An unknown name gives nullopt, which callers can tell
// apart from the valid "none".
std::optional<ChannelReferenceStandin::Failure> ChannelReferenceStandin::failureNamed(const QString& name)
{
    static const QList<QPair<QString, Failure>> names{
        {QStringLiteral("none"), Failure::none},
        {QStringLiteral("resolve-404"), Failure::resolveNotFound},
        {QStringLiteral("style-dna-500"), Failure::styleDNAServerError},
        {QStringLiteral("malformed-json"), Failure::malformedJSON},
        {QStringLiteral("slow"), Failure::slowReply},
        {QStringLiteral("huge-body"), Failure::hugeBody},
    };
    for (const auto& [text, failure] : names)
        if (text == name)
            return failure;
    return std::nullopt;
}

// The seed is hashed as given, without normalising, so two spellings of one address get different
// ids.
QString ChannelReferenceStandin::channelIdFor(const QString& seed)
{
    return QStringLiteral("ch_") + Fnv1a::hex(Fnv1a::hash64(seed.toUtf8())).left(12);
}

QString ChannelReferenceStandin::channelNameFor(const QString& channelId)
{
    // Fractions of 0.5 from all three salts pick entries 8, 6 and 4: "Druova Frames". There are
    // only 16 * 12 * 8 = 1536 names, so different ids can share one.
    const auto pick = [&](const auto& list, const char* salt) {
        return QLatin1String(list[size_t(unit(channelId, salt) * double(list.size())) % list.size()]);
    };
    return pick(kFirst, "first") + pick(kSecond, "second") + QLatin1Char(' ') + pick(kThird, "third");
}

LoopbackResponse ChannelReferenceStandin::resolve(const LoopbackRequest& request)
{
    // Recorded before the failure check, so lastResolvedAddress() is current even after a 404.
    // Trimming serves only the emptiness test; the id comes from the untrimmed text.
    m_lastAddress = queryValue(request.query, "url");
    if (m_failure == Failure::resolveNotFound || m_lastAddress.trimmed().isEmpty())
        return LoopbackResponse::json(404, R"({"error":"Channel not found"})");
    Json reply = Json::object();
    reply["channelId"] = channelIdFor(m_lastAddress).toStdString();
    return LoopbackResponse::json(200, bodyOf(reply));
}

LoopbackResponse ChannelReferenceStandin::search(const LoopbackRequest& request)
{
    m_lastQuery = queryValue(request.query, "q");
    bool ok = false;
    const int asked = queryValue(request.query, "maxResults").toInt(&ok);
    // A missing or non-numeric maxResults means 10; 50 is cut to 10, and -3 becomes 0, which
    // returns an empty array.
    const int count = ok ? std::clamp(asked, 0, 10) : 10;
    Json hits = Json::array();
    for (int i = 0; i < count; ++i) {
        // The id depends on the query and position but not on the count, so a smaller maxResults
        // returns the start of the same list.
        const QString id = channelIdFor(m_lastQuery + QLatin1Char('#') + QString::number(i));
        const QString name = channelNameFor(id);
        Json hit = Json::object();
        hit["channelId"] = id.toStdString();
        hit["channelName"] = name.toStdString();
        hit["handle"] = QString(QLatin1Char('@') + QString(name).remove(QLatin1Char(' ')).toLower()).toStdString();
        hit["thumbnailUrl"] =
            QString(QStringLiteral("https://images.invalid/") + id + QStringLiteral(".jpg")).toStdString();
        hit["subscriberCount"] = qint64(unit(id, "subs") * 5'000'000);
        hit["videoCount"] = qint64(20 + unit(id, "videos") * 900);
        hit["description"] = QString(QStringLiteral("A made-up channel about ") + m_lastQuery).toStdString();
        const auto niches = allCases<ChannelNiche>();
        hit["niche"] =
            rawValue(niches[qsizetype(unit(id, "niche") * double(niches.size())) % niches.size()]).toStdString();
        hits.push_back(std::move(hit));
    }
    return LoopbackResponse::json(200, bodyOf(hits));
}

LoopbackResponse ChannelReferenceStandin::styleDNA(const LoopbackRequest& request)
{
    // "/youtube/channel/<id>/style-dna"
    QByteArray rest = request.path.mid(QByteArrayLiteral("/youtube/channel/").size());
    // sizeof counts the closing zero, hence the - 1; the suffix is 10 bytes long.
    // "ch_ab/style-dna" leaves "ch_ab", while an empty id or one with a further "/" gets 404.
    if (!rest.endsWith("/style-dna") || rest.size() == qsizetype(sizeof("/style-dna") - 1)
        || rest.left(rest.size() - 10).contains('/'))
        return LoopbackResponse::json(404, R"({"error":"Not found"})");
    const QString id = QString::fromUtf8(QByteArray::fromPercentEncoding(rest.left(rest.size() - 10)));
    // Set only once the path is accepted, but before the simulated 500, so a failed analysis still
    // shows which channel was asked for.
    m_lastChannelId = id;
    if (m_failure == Failure::styleDNAServerError)
        return LoopbackResponse::json(500, R"({"error":"Style analysis failed"})");

    RemoteStyleDNA dna;
    dna.schemaVersion = QStringLiteral("1");
    dna.channelId = id;
    dna.channelName = channelNameFor(id);
    dna.channelHandle = QLatin1Char('@') + QString(dna.channelName).remove(QLatin1Char(' ')).toLower();
    const auto niches = allCases<ChannelNiche>();
    // The salts and formulas for niche, subscribers and videos must stay equal to those in
    // search(), or the two replies would contradict each other.
    dna.niche = rawValue(niches[qsizetype(unit(id, "niche") * double(niches.size())) % niches.size()]);
    dna.subscriberCount = qint64(unit(id, "subs") * 5'000'000);
    dna.videoCount = qint64(20 + unit(id, "videos") * 900);
    dna.analyzedVideoCount = std::min<qint64>(30, dna.videoCount);
    // A constant instead of the clock keeps the reply identical between runs.
    dna.analyzedAtISO = QStringLiteral("2026-01-01T00:00:00Z");
    dna.hookTargetSeconds = 3 + unit(id, "hook") * 27;
    static const std::array<const char*, 4> intros{"cold_open", "teaser_hook", "slow_build", "quick_intro"};
    dna.introStyle = QLatin1String(intros[size_t(unit(id, "intro") * 4) % 4]);
    dna.chapterDensityTarget = qint64(unit(id, "chapters") * 10);
    dna.captionDensity = unit(id, "captions") < 0.5 ? QStringLiteral("light") : QStringLiteral("dense");
    dna.avgVideoDurationSeconds = 45 + unit(id, "duration") * 1500;
    const double shortShare = unit(id, "short");
    // The three shares add up to 1: a shortShare of 0.5 gives 0.5, 0.3 and 0.2.
    dna.formatDistribution = {shortShare, (1 - shortShare) * 0.6, (1 - shortShare) * 0.4};
    dna.uploadCadenceDays = 1 + unit(id, "cadence") * 13;
    dna.titlePatterns = {unit(id, "question"), unit(id, "numbered"), unit(id, "emotional"),
                         qint64(4 + unit(id, "words") * 8), unit(id, "caps") * 0.3};
    dna.thumbnailStyle = QStringLiteral("face-forward");
    dna.avgViewsPerVideo = double(dna.subscriberCount) * (0.05 + unit(id, "views") * 0.3);
    dna.engagementRate = 0.01 + unit(id, "engagement") * 0.09;
    dna.growthTrajectory = unit(id, "growth") < 0.5 ? QStringLiteral("steady") : QStringLiteral("rising");
    dna.nicheSaturation = unit(id, "saturation");
    using P = ChannelStyleProfile;
    // From here the fraction is placed between the catalogue's extremes: a range of 0.8 to 1.6
    // with 0.25 gives 1.0. Each measure has its own salt, so the mix need not resemble a single
    // curated profile.
    dna.pacingMultiplier = rangeOf(&P::pacingMultiplier).at(unit(id, "pacing"));
    dna.avgCutLengthSeconds = rangeOf(&P::avgCutLengthSecs).at(unit(id, "cut"));
    dna.colorWarmth = rangeOf(&P::colorWarmth).at(unit(id, "warmth"));
    dna.saturationBoost = rangeOf(&P::saturationBoost).at(unit(id, "saturationBoost"));
    dna.contrastLevel = rangeOf(&P::contrastLevel).at(unit(id, "contrast"));
    dna.musicPresence = rangeOf(&P::musicPresence).at(unit(id, "music"));
    dna.brollFrequency = rangeOf(&P::bRollFrequency).at(unit(id, "broll"));
    dna.subjectDensity = rangeOf(&P::subjectDensityTarget).at(unit(id, "subject"));
    dna.titleCardFrequency = rangeOf(&P::titleCardFrequency).at(unit(id, "titles"));
    dna.silenceRatio = rangeOf(&P::silenceRatio).at(unit(id, "silence"));
    dna.loudnessTargetLUFS = rangeOf(&P::loudnessTargetDB).at(unit(id, "loudness"));
    dna.perceptionConfidence = 0.3 + unit(id, "confidence") * 0.6;
    return LoopbackResponse::json(200, bodyOf(toJson(dna)));
}

LoopbackResponse ChannelReferenceStandin::finish(LoopbackResponse response) const
{
    switch (m_failure) {
    case Failure::malformedJSON:
        // Half of the 21-byte body {"error":"Not found"} is 10 bytes, ending inside the JSON. The
        // status stays as it was, so a client meets the fault only when parsing.
        response.body = response.body.left(std::max<qsizetype>(1, response.body.size() / 2));
        break;
    case Failure::slowReply: response.delayMs = m_slowDelayMs; break;
    case Failure::hugeBody:
        // Valid JSON of just over 5 MiB replaces the real body, so size is what is wrong with it,
        // not syntax.
        response.body = QByteArray("{\"padding\":\"") + QByteArray(5 * 1024 * 1024, 'x') + QByteArray("\"}");
        break;
    // The handlers have already dealt with these. Listing them without a default lets the compiler
    // warn when a new Failure is not handled here.
    case Failure::none:
    case Failure::resolveNotFound:
    case Failure::styleDNAServerError: break;
    }
    return response;
}

} // namespace oryn
