/*
 * Asks a web service about channels and publishes the answers as fields with change signals. Every
 * request takes a per-kind ticket in send(), and a reply whose ticket is no longer the latest goes
 * to its superseded callback, so it cannot overwrite newer state. Bodies pass through decodeBody,
 * and counts and style values are checked before a field is set. editLikeThisVideo chains the
 * steps: resolve the address, fetch the style DNA, then apply it to the style library and the
 * learning store.
 */
#include "Creator/ChannelReferenceClient.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/ServiceConfiguration.h"
#include "Creator/ChannelReferenceError.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/UrlHelpers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcChannelReference, "oryn.creator.channelreference")

namespace {

/// `done` made to do nothing once `context` (when given) is gone.
template <class F>
F guarded(QObject* context, F done)
{
    // An empty `done` has to come back unwrapped: the lambda below would make it look callable,
    // the callers' `if (done)` tests would pass, and calling it would throw
    // std::bad_function_call.
    if (!context || !done)
        return done;
    return [guard = QPointer<QObject>(context), done](auto&&... args) {
        if (guard)
            done(std::forward<decltype(args)>(args)...);
    };
}

/// Every byte outside letters, digits and "-._~" as %XX, so "&", "=", "+", "#",
/// "/" and "?" stay inside the one value they belong to.
QString encodedValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Walks the record's field list at compile time, so a double or optional double added to fields()
// is checked without a change here. Fields of other types pass unchecked, and an absent optional
// counts as finite.
bool allFinite(const RemoteStyleDNA& dna)
{
    bool finite = true;
    std::apply(
        [&](const auto&... f) {
            const auto check = [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, double>)
                    finite = finite && std::isfinite(value);
                else if constexpr (std::is_same_v<T, std::optional<double>>)
                    finite = finite && (!value || std::isfinite(*value));
            };
            (check(dna.*(f.member)), ...);
        },
        RemoteStyleDNA::fields());
    // These two members are structs, which the type test above skips, so their numbers are named
    // one by one; a percentage added to either has to be added here too.
    const auto& d = dna.formatDistribution;
    const auto& t = dna.titlePatterns;
    for (const double v : {d.shortPct, d.midPct, d.longPct, t.questionPct, t.numberedPct, t.emotionalPct, t.allCapsPct})
        finite = finite && std::isfinite(v);
    return finite;
}

/// The body as a value of T, with the checks the service's numbers need.
template <class T>
std::expected<T, QString> decodeBody(const QByteArray& body)
{
    // Syntax errors and mismatches with T come back under the same prefix, and callers put the
    // text into lastError as it is.
    auto parsed = parseJson(body);
    if (!parsed)
        return std::unexpected(QStringLiteral("The reply could not be read: ") + parsed.error().message());
    T value;
    if (auto status = fromJson(*parsed, value); !status)
        return std::unexpected(QStringLiteral("The reply could not be read: ") + status.error().message());
    return value;
}

// Both keys are optional, so a body that holds just "error" still decodes and simply yields no
// channelId.
struct ResolveReply {
    std::optional<QString> channelId;
    std::optional<QString> error;
    static constexpr auto fields()
    {
        return std::tuple{field("channelId", &ResolveReply::channelId), field("error", &ResolveReply::error)};
    }
};

// decodeBody, though defined earlier, finds this overload through argument-dependent lookup, which
// works because the function shares ResolveReply's namespace.
JsonStatus fromJson(const Json& j, ResolveReply& out)
{
    return RecordJson::read(j, out);
}

} // namespace

// The unit is chosen before rounding, so values just under a million stay in thousands: 999,999 /
// 1000 = 999.999 prints as "1000.0K", while 1,000,000 prints as "1.0M".
QString ChannelReferenceClient::ChannelSearchResult::formattedSubscribers() const
{
    const qint64 n = subscriberCount;
    if (n < 1000)
        return QString::number(n);
    if (n < 1'000'000)
        return QString::asprintf("%.1fK", double(n) / 1000.0);
    return QString::asprintf("%.1fM", double(n) / 1'000'000.0);
}

Json toJson(const ChannelReferenceClient::ChannelSearchResult& hit)
{
    return RecordJson::write(hit);
}

JsonStatus fromJson(const Json& j, ChannelReferenceClient::ChannelSearchResult& out)
{
    return RecordJson::read(j, out);
}

// The three collaborators are held as references, so whichever objects are passed in must outlive
// the client.
ChannelReferenceClient::ChannelReferenceClient(ChannelReferenceDependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_http(dependencies.http ? *dependencies.http : HttpClient::shared())
    , m_library(dependencies.library ? *dependencies.library : LocalCreatorStyleLibrary::shared())
    , m_learning(dependencies.learning ? *dependencies.learning : LearningModuleStore::shared())
    , m_baseURL(std::move(dependencies.baseURL))
    , m_timeoutMs(dependencies.requestTimeoutMs)
    , m_maxReplyBytes(dependencies.maxReplyBytes)
{
}

ChannelReferenceClient::~ChannelReferenceClient() = default;

ChannelReferenceClient& ChannelReferenceClient::shared()
{
    // Built once, on the first call, so a later change to the environment variable has no effect.
    // The application object is the parent and deletes the client.
    static ChannelReferenceClient* client = [] {
        ChannelReferenceDependencies deps;
        deps.baseURL = chooseBaseURL(QProcessEnvironment::systemEnvironment(), ServiceConfiguration::channelRef());
        return new ChannelReferenceClient(deps, QCoreApplication::instance());
    }();
    return *client;
}

QString ChannelReferenceClient::chooseBaseURL(const QProcessEnvironment& environment, const QString& configured)
{
    static const QString kVariable = QStringLiteral("CHANNEL_REFERENCE_URL");
    // A variable that is set but empty does not count as absent: it goes through the checks, fails
    // for want of a host, and is logged before `configured` is used.
    if (!environment.contains(kVariable))
        return configured;
    const QString value = environment.value(kVariable);
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool acceptable = url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
    if (acceptable)
        return value;
    qCWarning(lcChannelReference).noquote()
        << "CHANNEL_REFERENCE_URL is not an https address or an http address of this machine; using" << configured;
    return configured;
}

QUrl ChannelReferenceClient::address(const QString& path) const
{
    // Plain text concatenation, so `path` has to begin with its own slash. An empty base URL
    // leaves no host, and the empty QUrl returned then is what callers test with isEmpty().
    const QUrl url(m_baseURL + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

void ChannelReferenceClient::send(RequestKind kind, const QUrl& url, std::function<void(const Reply&)> handle,
                                  std::function<void()> superseded)
{
    const int k = int(kind);
    // With two searches started in a row, the first holds ticket 1 and the second 2; when the
    // first reply arrives, 1 differs from the latest 2 and its result is not handled.
    const quint64 ticket = ++m_latest[k];
    m_inFlight[k] = true;
    HttpRequest request;
    request.url = url;
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = m_maxReplyBytes;
    // Keeps any redirect on the service's own origin.
    request.carriesCredentials = true;
    m_http.send(
        request, this,
        [this, k, ticket, handle = std::move(handle), superseded = std::move(superseded)](const HttpResult& result) {
            // The in-flight flag stays as it is on this path because it now belongs to the newer
            // request. The superseded callback runs when the old reply arrives, not when the newer
            // request starts.
            if (ticket != m_latest[k]) {
                if (superseded)
                    superseded();
                return;
            }
            // Cleared before `handle`, so a refreshLoading() inside it sees this kind as idle, and
            // a request of the same kind started from it keeps the flag it sets.
            m_inFlight[k] = false;
            handle(result);
        });
}

void ChannelReferenceClient::resolveURL(const QString& pastedAddress, QObject* context, ResolveDone done)
{
    done = guarded(context, std::move(done));
    const QUrl url = address(QStringLiteral("/youtube/resolve?url=") + encodedValue(pastedAddress));
    if (url.isEmpty()) {
        ++m_latest[int(RequestKind::resolve)]; // an older resolve no longer answers
        // Since the ticket has moved on, the older reply will no longer clear this flag, so it is
        // cleared here.
        m_inFlight[int(RequestKind::resolve)] = false;
        // Answered from the event loop, not inside the call: editLikeThisVideo records its ticket
        // after resolveURL returns. An immediate answer would compare 0 with a latest ticket of at
        // least 1 and leave lastError unset.
        QTimer::singleShot(0, this, [done] {
            if (done)
                done(std::nullopt);
        });
        return;
    }
    send(
        RequestKind::resolve, url,
        [this, done](const Reply& result) {
            if (!result) {
                setLastError(result.error().message);
                if (done)
                    done(std::nullopt);
                return;
            }
            // The status is not looked at: a 404 that says only "error" is an
            // answer without a channel.
            auto decoded = decodeBody<ResolveReply>(result->body);
            if (!decoded) {
                setLastError(decoded.error());
                if (done)
                    done(std::nullopt);
                return;
            }
            // Runs for an answer without a channel as well, passing none and leaving lastError
            // alone; editLikeThisVideo sets its own text in that case.
            if (done)
                done(decoded->channelId);
        },
        [done] {
            if (done)
                done(std::nullopt);
        });
}

void ChannelReferenceClient::analyzeStyleDNA(const QString& channelId, QObject* context, StyleDNADone done)
{
    done = guarded(context, std::move(done));
    setLastError(std::nullopt);
    setProgress(0.1);
    // The shared exit for every failure: it resets progress to 0 and rechecks loading before the
    // caller hears of it. currentStyleDNA is not touched, so the last good result stays published.
    const auto fail = [this, done](const QString& text) {
        setLastError(text);
        setProgress(0);
        refreshLoading();
        if (done)
            done(std::nullopt);
    };
    // "." and ".." would be read as path steps, whatever their encoding.
    const bool usableId = !channelId.isEmpty() && channelId != QLatin1String(".") && channelId != QLatin1String("..");
    const QUrl url = usableId ? address(QStringLiteral("/youtube/channel/") + percentEncodedSegment(channelId)
                                        + QStringLiteral("/style-dna?videoCount=30"))
                              : QUrl();
    // An unusable id or address still retires any earlier analysis, so its late reply cannot
    // publish over this failure. The failure itself is reported from the event loop, after the
    // call has returned.
    if (url.isEmpty()) {
        m_inFlight[int(RequestKind::styleDNA)] = false;
        ++m_latest[int(RequestKind::styleDNA)];
        const QString text = ChannelReferenceError{ChannelReferenceError::Kind::invalidResponse, {}}.description();
        QTimer::singleShot(0, this, [fail, text] { fail(text); });
        refreshLoading();
        return;
    }
    setProgress(0.3);
    send(
        RequestKind::styleDNA, url,
        [this, fail, done](const Reply& result) {
            if (!result)
                return fail(result.error().message);
            setProgress(0.8);
            // Unlike resolveURL, this needs a 200 before the body is decoded, so an error page is
            // reported as a server error and not as an unreadable reply.
            if (result->status != 200)
                return fail(
                    ChannelReferenceError::serverError(QStringLiteral("StyleDNA request failed")).description());
            auto decoded = decodeBody<RemoteStyleDNA>(result->body);
            if (!decoded)
                return fail(decoded.error());
            // Decoding checks the shape of the data, not its sense, so non-finite numbers and
            // negative counts are turned away before anything is published or handed to
            // applyStyleDNA.
            if (!allFinite(*decoded))
                return fail(QStringLiteral("The reply could not be read: a style value is not a finite number"));
            if (decoded->subscriberCount < 0 || decoded->videoCount < 0 || decoded->analyzedVideoCount < 0)
                return fail(QStringLiteral("The reply could not be read: a count is negative"));
            // Copied here because `done` moves the decoded value out below. Listeners therefore
            // see the new DNA before progress reaches 1.0 and before the completion runs.
            m_currentStyleDNA = *decoded;
            Q_EMIT currentStyleDNAChanged();
            Q_EMIT changed();
            setProgress(1.0);
            refreshLoading();
            if (done)
                done(std::move(*decoded));
        },
        [done] {
            // Leaves error, progress and loading alone, since they now describe the newer
            // analysis.
            if (done)
                done(std::nullopt);
        });
    // Has to follow send(), which sets the in-flight flag that this call reads.
    refreshLoading();
}

void ChannelReferenceClient::searchChannels(const QString& query, QObject* context, SearchDone done)
{
    done = guarded(context, std::move(done));
    // Returns before anything is cleared, so the earlier results and error stay, and a search
    // already on its way still publishes.
    if (query.trimmed().isEmpty()) {
        if (done)
            QTimer::singleShot(0, this, [done] { done(); });
        return;
    }
    setLastError(std::nullopt);
    // Emptied at the start, so a search that fails leaves an empty list and not the hits of the
    // previous query.
    setSearchResults({});
    const QUrl url =
        address(QStringLiteral("/youtube/search?q=") + encodedValue(query) + QStringLiteral("&maxResults=10"));
    if (url.isEmpty()) {
        ++m_latest[int(RequestKind::search)];
        m_inFlight[int(RequestKind::search)] = false;
        setLastError(ChannelReferenceError{ChannelReferenceError::Kind::invalidResponse, {}}.description());
        refreshLoading();
        if (done)
            QTimer::singleShot(0, this, [done] { done(); });
        return;
    }
    send(
        RequestKind::search, url,
        [this, done](const Reply& result) {
            // One chain in which the first failed check sets lastError and the last branch
            // publishes. `decoded` is declared in a condition and stays in scope for the branches
            // after it.
            if (!result) {
                setLastError(result.error().message);
            } else if (result->status != 200) {
                setLastError(
                    ChannelReferenceError::serverError(QStringLiteral("Server returned non-200 status")).description());
            } else if (auto decoded = decodeBody<QList<ChannelSearchResult>>(result->body); !decoded) {
                // The list is taken whole or not at all: 50 hits pass, 51 are refused, and a
                // single negative count rejects the entire reply.
                setLastError(decoded.error());
            } else if (decoded->size() > kMaxSearchHits) {
                setLastError(QStringLiteral("The reply could not be read: it lists %1, more than %2")
                                 .arg(CountText::of(decoded->size(), u"channel"))
                                 .arg(kMaxSearchHits));
            } else if (std::any_of(decoded->cbegin(), decoded->cend(), [](const ChannelSearchResult& hit) {
                           return hit.subscriberCount < 0 || hit.videoCount < 0;
                       })) {
                setLastError(QStringLiteral("The reply could not be read: a count is negative"));
            } else {
                setSearchResults(std::move(*decoded));
            }
            refreshLoading();
            if (done)
                done();
        },
        [done] {
            if (done)
                done();
        });
    refreshLoading();
}

void ChannelReferenceClient::applyStyleDNA(const RemoteStyleDNA& dna)
{
    const ChannelStyleProfile profile = dna.toChannelStyleProfile();
    m_library.upsertProfile(profile);
    LearningThresholds thresholds = profile.asLearningThresholds();
    // The hook length comes straight from the DNA and replaces whatever the profile conversion put
    // there.
    thresholds.hookDurationSecs = dna.hookTargetSeconds;
    const double confidence = dna.perceptionConfidence;
    // Confidence becomes a merge weight between 0.3 and 0.8: 0.1 gives 0.3, 0.6 stays, 0.95 gives
    // 0.8. NaN is tested first because std::clamp would hand it back unchanged.
    const double weight = std::isnan(confidence) ? 0.3 : std::clamp(confidence, 0.3, 0.8);
    m_learning.mergeThresholds(thresholds, weight, dna.channelName);
    // The library is searched for the id to learn whether the upsert was kept. The thresholds have
    // been merged by this point, whatever the outcome.
    const auto& stored = m_library.profiles();
    const bool kept =
        std::any_of(stored.cbegin(), stored.cend(), [&](const ChannelStyleProfile& p) { return p.id == profile.id; });
    if (!kept) {
        setLastError(QStringLiteral("Style library is full"));
        return;
    }
    m_library.setActiveProfileID(profile.id);
}

void ChannelReferenceClient::editLikeThisVideo(const QString& urlString, QObject* context, EditLikeThisVideoDone done)
{
    done = guarded(context, std::move(done));
    // A flow whose resolve a newer one replaced ends quietly: the newer one reports.
    auto ticket = std::make_shared<quint64>(0);
    // The inner steps take `this` as their context, so if the caller's object goes away only its
    // `done` falls silent; the DNA is still fetched and applied.
    resolveURL(urlString, this, [this, done, ticket](std::optional<QString> channelId) {
        if (!channelId) {
            if (*ticket == m_latest[int(RequestKind::resolve)])
                setLastError(QStringLiteral("Could not resolve YouTube URL"));
            if (done)
                done(std::nullopt);
            return;
        }
        analyzeStyleDNA(*channelId, this, [this, done](std::optional<RemoteStyleDNA> dna) {
            // No error text is added here: analyzeStyleDNA has set its own on failure, and a
            // superseded analysis leaves reporting to the newer one.
            if (!dna) {
                if (done)
                    done(std::nullopt);
                return;
            }
            applyStyleDNA(*dna);
            if (done)
                done(EditLikeThisVideoResult{*dna, EditLikeThisVideoChoice::from(*dna)});
        });
    });
    *ticket = m_latest[int(RequestKind::resolve)];
}

void ChannelReferenceClient::setLastError(std::optional<QString> error)
{
    // Like the two setters below, this stores the value before emitting, so slots read the new
    // state, and it emits on every call even when the value is unchanged.
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
    Q_EMIT changed();
}

void ChannelReferenceClient::setProgress(double progress)
{
    m_analysisProgress = progress;
    Q_EMIT analysisProgressChanged();
    Q_EMIT changed();
}

void ChannelReferenceClient::setSearchResults(QList<ChannelSearchResult> results)
{
    m_searchResults = std::move(results);
    Q_EMIT searchResultsChanged();
    Q_EMIT changed();
}

void ChannelReferenceClient::refreshLoading()
{
    // Resolving is left out, so during editLikeThisVideo isLoading turns true once the analysis
    // starts. Signals go out on a change of state only.
    const bool loading = m_inFlight[int(RequestKind::styleDNA)] || m_inFlight[int(RequestKind::search)];
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
    Q_EMIT changed();
}

} // namespace oryn
