/*
 * Turns typed requests into HTTP exchanges with the media-generation service, and replies into
 * jobs, library tracks or a health flag. Each call forms a URL with address(), fills a request
 * from m_limits, sends it and passes the reply body through decode(). Music and voice-over go
 * through generate(), which counts the call and lists the accepted job; previews and sound effects
 * go through postForJob(), which leaves the shared state alone. pollJob() later overwrites listed
 * jobs in place. Errors found before sending are queued, so those completions never run inside the
 * caller's own call.
 */
#include "AI/Director/MediaGenerationClient.h"

#include "Core/Models/MediaGeneration/MediaGenHealth.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Core/ServiceConfiguration.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Net/HttpClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcMediaGen, "oryn.MediaGenerationClient")

namespace oryn {

QString MediaGenError::description() const
{
    // invalidURL() is built with an empty message, so its fixed text is supplied here; the other
    // kinds return the text they were made with.
    if (kind == Kind::invalidURL)
        return QString::fromLatin1(kInvalidURLText);
    return message;
}

namespace {

// The listing envelope of the library endpoint.
struct LibResponse {
    QList<CuratedTrackInfo> tracks;
};

constexpr auto recordFields(std::type_identity<LibResponse>)
{
    return std::tuple{field("tracks", &LibResponse::tracks)};
}

// decode() calls fromJson unqualified, so this overload is what lets it take the envelope in the
// same way as the model types.
JsonStatus fromJson(const Json& j, LibResponse& out)
{
    return RecordJson::read(j, out);
}

// Works in two steps, bytes to tree and tree to T, and reports a failure of either as a decoding
// error carrying the underlying message. The HTTP status is not known here, so an error page that
// is not JSON also ends as a decoding error unless the caller tested the status first.
template <class T>
std::expected<T, MediaGenError> decode(const QByteArray& body)
{
    auto tree = parseJson(body);
    if (!tree)
        return std::unexpected(MediaGenError::decoding(
            QStringLiteral("The service's answer could not be read: %1").arg(tree.error().message())));
    T value{};
    if (auto status = fromJson(*tree, value); !status)
        return std::unexpected(MediaGenError::decoding(
            QStringLiteral("The service's answer could not be read: %1").arg(status.error().message())));
    return value;
}

// A failed write is reported under the decoding kind as well, since MediaGenError has no kind for
// writing; only the text tells the two apart.
template <class T>
std::expected<QByteArray, MediaGenError> encode(const T& record)
{
    auto bytes = encodeJson(toJson(record));
    if (!bytes)
        return std::unexpected(MediaGenError::decoding(
            QStringLiteral("The request could not be written: %1").arg(bytes.error().message())));
    return *bytes;
}

// The failures after which the health check waits before trying again.
bool waitsBeforeRetry(const NetError& error)
{
    // Other failures are retried too, but at once: resilientGet() uses a wait of 0 for them.
    return error.kind == NetErrorKind::timeout || error.kind == NetErrorKind::connection;
}

} // namespace

MediaGenerationClient::MediaGenerationClient(HttpClient& http, Scheduler& scheduler, QString baseURL, QString token,
                                             QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_scheduler(scheduler)
    , m_baseURL(std::move(baseURL))
    , m_token(std::move(token))
{
}

MediaGenerationClient::~MediaGenerationClient() = default;

// The application object owns the client as its parent and deletes it at shutdown. The QPointer
// then reads null instead of dangling, and a later call would build a new client. The null check
// takes no lock, which is one reason to stay on the main thread.
MediaGenerationClient& MediaGenerationClient::shared()
{
    static QPointer<MediaGenerationClient> instance;
    if (!instance) {
        instance =
            new MediaGenerationClient(HttpClient::shared(), Scheduler::shared(), ServiceConfiguration::mediaGen(),
                                      ServiceConfiguration::mediaGenToken(), QCoreApplication::instance());
    }
    return *instance;
}

// Joins the base and the path as plain text, so the path must bring its leading slash and both
// arguments must already be percent-encoded. With an empty base, "/health" has neither scheme nor
// host and the result is none.
std::optional<QUrl> MediaGenerationClient::address(const QByteArray& encodedPath, const QByteArray& encodedQuery) const
{
    QByteArray text = m_baseURL.toUtf8() + encodedPath;
    if (!encodedQuery.isEmpty())
        text += '?' + encodedQuery;
    // Strict parsing rejects malformed text instead of repairing it, so a bad base address shows
    // up as invalidURL rather than as a request to some other address.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return url;
}

// The limits are copied into the request, so setLimits() affects requests built afterwards and not
// those already sent. The GET calls send this result unchanged, which means without the token.
HttpRequest MediaGenerationClient::baseRequest(const QUrl& url) const
{
    HttpRequest request;
    request.url = url;
    request.idleTimeoutMs = m_limits.idleTimeoutMs;
    request.totalTimeoutMs = m_limits.totalTimeoutMs;
    request.maxReplyBytes = m_limits.maxReplyBytes;
    return request;
}

HttpRequest MediaGenerationClient::postRequest(const QUrl& url, const QByteArray& body) const
{
    HttpRequest request = baseRequest(url);
    request.method = "POST";
    request.body = body;
    request.setHeader("Content-Type", "application/json");
    // An empty token sends no header at all rather than a bare "Bearer ".
    if (!m_token.isEmpty())
        request.setHeader("Authorization", "Bearer " + m_token.toUtf8());
    return request;
}

// Raises the in-flight count first and relies on finish running once per call to lower it again.
// With two overlapping calls the count goes 1, 2, 1, 0, and isGenerating() turns false only at the
// last step. An address that cannot be formed takes the same route, so it also raises and lowers
// the count.
void MediaGenerationClient::generate(const QByteArray& path, const QByteArray& body, const char* refusal, JobDone done)
{
    ++m_generating;
    Q_EMIT changed();
    const auto url = address(path);
    auto finish = [this, done = std::move(done)](const JobResult& result) {
        // The job is listed and the count lowered before the signal, so listeners see both changes
        // together; the caller's completion runs last, on settled state.
        if (result)
            m_activeJobs.append(*result);
        --m_generating;
        Q_EMIT changed();
        if (done)
            done(result);
    };
    if (!url) {
        // Reported from the event loop, like every other outcome.
        QMetaObject::invokeMethod(
            this, [finish] { finish(std::unexpected(MediaGenError::invalidURL())); }, Qt::QueuedConnection);
        return;
    }
    m_http.send(postRequest(*url, body), this, [finish, refusal = QString::fromLatin1(refusal)](const HttpResult& r) {
        if (!r)
            return finish(std::unexpected(MediaGenError::transport(r.error().message)));
        // Must come before the test for 201, which would otherwise replace the token hint with the
        // general refusal text.
        if (r->status == 401)
            return finish(
                std::unexpected(MediaGenError::serverError(QString::fromLatin1(MediaGenError::kNeedsTokenText))));
        if (r->status != 201)
            return finish(std::unexpected(MediaGenError::serverError(refusal)));
        finish(decode<MediaJobResponse>(r->body));
    });
}

void MediaGenerationClient::generateMusic(const MusicGenerationRequest& request, JobDone done)
{
    // Encoding comes before generate(), so a request that cannot be written neither raises the
    // count nor emits changed().
    auto body = encode(request);
    if (!body) {
        QMetaObject::invokeMethod(
            this, [done, e = body.error()] { done(std::unexpected(e)); }, Qt::QueuedConnection);
        return;
    }
    generate("/music/generate", *body, "Music generation failed", std::move(done));
}

void MediaGenerationClient::synthesizeVoiceover(const MediaVoiceoverRequest& request, JobDone done)
{
    auto body = encode(request);
    if (!body) {
        QMetaObject::invokeMethod(
            this, [done, e = body.error()] { done(std::unexpected(e)); }, Qt::QueuedConnection);
        return;
    }
    generate("/voiceover/synthesize", *body, "Voiceover synthesis failed", std::move(done));
}

// Takes the body as an expected so that callers can hand over a failed encoding and have it
// reported here. The resulting job goes to done alone: it is not added to m_activeJobs, and the
// call does not count towards isGenerating(). done is called without a test for empty, so it must
// be callable.
void MediaGenerationClient::postForJob(const QByteArray& path, std::expected<QByteArray, MediaGenError> body,
                                       JobDone done)
{
    const auto url = address(path);
    if (!body || !url) {
        // The order matters: body.error() may be read only when body holds no value, which is
        // certain here once the address is known to be good.
        const MediaGenError error = !url ? MediaGenError::invalidURL() : body.error();
        QMetaObject::invokeMethod(
            this, [done, error] { done(std::unexpected(error)); }, Qt::QueuedConnection);
        return;
    }
    m_http.send(postRequest(*url, *body), this, [done = std::move(done)](const HttpResult& r) {
        if (!r)
            return done(std::unexpected(MediaGenError::transport(r.error().message)));
        if (r->status == 401)
            return done(
                std::unexpected(MediaGenError::serverError(QString::fromLatin1(MediaGenError::kNeedsTokenText))));
        done(decode<MediaJobResponse>(r->body));
    });
}

void MediaGenerationClient::previewVoice(const QString& script, const QString& style, JobDone done)
{
    Json body = Json::object();
    body["script"] = script.toStdString();
    body["voiceStyle"] = style.toStdString();
    auto bytes = encodeJson(body);
    postForJob("/voiceover/preview",
               bytes ? std::expected<QByteArray, MediaGenError>(*bytes)
                     : std::unexpected(MediaGenError::decoding(bytes.error().message())),
               std::move(done));
}

void MediaGenerationClient::generateSFX(const SFXGenerationRequest& request, JobDone done)
{
    postForJob("/sfx/generate", encode(request), std::move(done));
}

// Encoding the id keeps a slash inside one path segment: "a/b" is requested as "/jobs/a%2Fb". The
// reply reaches done even when no listed job has this id; in that case nothing is stored and
// changed() is not emitted.
void MediaGenerationClient::pollJob(const QString& jobID, JobDone done)
{
    const auto url = address("/jobs/" + QUrl::toPercentEncoding(jobID));
    if (!url) {
        QMetaObject::invokeMethod(
            this, [done] { done(std::unexpected(MediaGenError::invalidURL())); }, Qt::QueuedConnection);
        return;
    }
    m_http.send(baseRequest(*url), this, [this, jobID, done = std::move(done)](const HttpResult& r) {
        if (!r)
            return done(std::unexpected(MediaGenError::transport(r.error().message)));
        auto job = decode<MediaJobResponse>(r->body);
        if (job) {
            for (MediaJobResponse& entry : m_activeJobs) {
                if (entry.id == jobID) {
                    entry = *job;
                    // Emitted before done runs, so listeners see the refreshed entry first.
                    // Leaving the loop right afterwards also means the list is not walked further
                    // if a slot has changed it.
                    Q_EMIT changed();
                    break;
                }
            }
        }
        done(job);
    });
}

void MediaGenerationClient::browseLibrary(const std::optional<QString>& category,
                                          std::function<void(const std::expected<void, MediaGenError>&)> done)
{
    // No category sends no query at all, while an empty one still sends "category=". A value such
    // as "lo fi" becomes "category=lo%20fi".
    const auto url =
        address("/music/library", category ? "category=" + QUrl::toPercentEncoding(*category) : QByteArray());
    if (!url) {
        QMetaObject::invokeMethod(
            this,
            [done] {
                if (done)
                    done(std::unexpected(MediaGenError::invalidURL()));
            },
            Qt::QueuedConnection);
        return;
    }
    m_http.send(baseRequest(*url), this, [this, done = std::move(done)](const HttpResult& r) {
        // Starts out as success, since a default-constructed expected<void> holds a value; only
        // the failure branches overwrite it.
        std::expected<void, MediaGenError> outcome;
        if (!r) {
            outcome = std::unexpected(MediaGenError::transport(r.error().message));
        } else if (auto listing = decode<LibResponse>(r->body)) {
            // The new listing replaces the old one whole. On failure the earlier tracks stay and
            // changed() is not emitted, so the caller learns of it through done.
            m_curatedTracks = listing->tracks;
            Q_EMIT changed();
        } else {
            outcome = std::unexpected(listing.error());
        }
        if (done)
            done(outcome);
    });
}

void MediaGenerationClient::checkHealth(std::function<void()> done)
{
    // Every outcome of the check ends here, and changed() is emitted even when the flag keeps its
    // value.
    const auto settle = [this, done](bool healthy) {
        m_serviceHealthy = healthy;
        Q_EMIT changed();
        if (done)
            done();
    };
    const auto url = address("/health");
    if (!url) {
        QMetaObject::invokeMethod(
            this, [settle] { settle(false); }, Qt::QueuedConnection);
        return;
    }
    resilientGet(*url, 1, [settle](std::optional<QByteArray> body) {
        if (!body)
            return settle(false);
        const auto health = decode<MediaGenHealth>(*body);
        // Healthy needs a decodable body and exactly this word in lower case; anything else counts
        // as unhealthy.
        settle(health && health->status == u"healthy");
    });
}

// Sends up to retries + 1 times and gives done the body of a 200, or nothing. The shared state is
// kept alive by whichever closure is pending, the reply handler or the wait, and goes away with
// the last of them.
void MediaGenerationClient::resilientGet(const QUrl& url, int retries,
                                         std::function<void(std::optional<QByteArray>)> done)
{
    struct Attempts {
        HttpRequest request;
        int retries = 0;
        int attempt = 0;
        std::optional<NetError> lastError;
        std::function<void(std::optional<QByteArray>)> done;
        std::function<void()> next;
    };
    auto state = std::make_shared<Attempts>();
    state->request = baseRequest(url);
    state->retries = retries;
    state->done = std::move(done);
    QPointer<MediaGenerationClient> self(this);
    // next is stored inside the state, so it holds only a weak reference; a strong one would make
    // the state own itself and never be freed.
    std::weak_ptr<Attempts> weak = state;
    state->next = [this, self, weak] {
        auto s = weak.lock();
        if (!s || !self)
            return;
        m_http.send(s->request, this, [this, self, s](const HttpResult& r) {
            // n is the zero-based number of the attempt just answered. With retries = 1, the first
            // answer has n = 0 and may retry after (0 + 1) * 500 = 500 ms; the second has n = 1
            // and is final.
            const int n = s->attempt++;
            const bool retryLeft = n < s->retries;
            const auto again = [this, self, s](qint64 waitMs) {
                if (waitMs <= 0)
                    return s->next();
                scheduleFor(m_scheduler, waitMs, this, [s] { s->next(); });
            };
            if (r) {
                // These replies count as temporary. On the last attempt they fall through and are
                // reported as nothing, like any other status except 200.
                const bool busy = r->status == 502 || r->status == 503 || r->status == 504;
                if (busy && retryLeft)
                    return again(qint64(n + 1) * 500);
                // The completion is moved out and next cleared before the call, so the state no
                // longer holds either closure when the caller's code runs.
                auto finished = std::move(s->done);
                s->next = nullptr;
                return finished(r->status == 200 ? std::optional<QByteArray>(r->body) : std::nullopt);
            }
            s->lastError = r.error();
            if (retryLeft)
                return again(waitsBeforeRetry(r.error()) ? qint64(n + 1) * 500 : 0);
            qCCritical(lcMediaGen).noquote()
                << QStringLiteral("Request failed after %1 attempts: %2").arg(s->retries + 1).arg(r.error().message);
            auto finished = std::move(s->done);
            s->next = nullptr;
            finished(std::nullopt);
        });
    };
    state->next();
}

} // namespace oryn
