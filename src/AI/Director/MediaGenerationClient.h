#pragma once

#include "AI/Director/MediaGenError.h"
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class HttpClient;
class Scheduler;
struct HttpRequest;
struct MediaVoiceoverRequest;
struct MusicGenerationRequest;
struct SFXGenerationRequest;

/// The one client of the media-generation service (HTTP, JSON bodies, under a base
/// URL such as "https://localhost:3006/media-gen"):
///
///     GET  /health                 -> 200 {"service","status","version"}, retried once after 502-504 or a
///                                     lost connection, 0.5 s later on the scheduler
///     POST /music/generate         -> 201 job; any other status fails "Music generation failed"
///     POST /voiceover/synthesize   -> 201 job; any other status fails "Voiceover synthesis failed"
///     POST /voiceover/preview      {"script","voiceStyle"} -> a job, whatever the status
///     POST /sfx/generate           -> a job, whatever the status
///     GET  /jobs/<id>              -> a job, whatever the status (the id is one percent-encoded segment)
///     GET  /music/library[?category=<c>] -> {"tracks": [...]}
///
/// POSTs carry "Authorization: Bearer <token>" only when a token is configured; a
/// 401 reads "Media generation needs a token (ORYN_MEDIA_GEN_TOKEN)". Every
/// exchange waits at most 15 s for data and 30 s in all, and replies are capped.
///
/// Published state (`changed()`): `isGenerating` while any music or voice-over
/// call is in flight (counted, so overlapping calls keep it up until the last
/// ends), `activeJobs` (accepted jobs, refreshed by polls), `curatedTracks` and
/// `serviceHealthy`. Main thread only; completions run from the event loop.
class MediaGenerationClient : public QObject {
    Q_OBJECT
public:
    using JobResult = std::expected<MediaJobResponse, MediaGenError>;
    using JobDone = std::function<void(const JobResult&)>;

    struct Limits {
        int idleTimeoutMs = 15'000;
        int totalTimeoutMs = 30'000;
        qint64 maxReplyBytes = 1024 * 1024;
    };

    MediaGenerationClient(HttpClient& http, Scheduler& scheduler, QString baseURL, QString token,
                          QObject* parent = nullptr);
    ~MediaGenerationClient() override;

    /// The application's client, made on first use from ServiceConfiguration.
    static MediaGenerationClient& shared();

    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }
    const QString& baseURL() const { return m_baseURL; }

    void checkHealth(std::function<void()> done = {});
    void generateMusic(const MusicGenerationRequest& request, JobDone done);
    void synthesizeVoiceover(const MediaVoiceoverRequest& request, JobDone done);
    void previewVoice(const QString& script, const QString& style, JobDone done);
    void generateSFX(const SFXGenerationRequest& request, JobDone done);
    void pollJob(const QString& jobID, JobDone done);
    void browseLibrary(const std::optional<QString>& category,
                       std::function<void(const std::expected<void, MediaGenError>&)> done = {});

    bool isGenerating() const { return m_generating > 0; }
    const QList<MediaJobResponse>& activeJobs() const { return m_activeJobs; }
    const QList<CuratedTrackInfo>& curatedTracks() const { return m_curatedTracks; }
    bool serviceHealthy() const { return m_serviceHealthy; }

    /// The address of `path` under the base, or none when it does not form an
    /// http(s) URL with a host.
    std::optional<QUrl> address(const QByteArray& encodedPath, const QByteArray& encodedQuery = {}) const;

Q_SIGNALS:
    void changed();

private:
    void generate(const QByteArray& path, const QByteArray& body, const char* refusal, JobDone done);
    void postForJob(const QByteArray& path, std::expected<QByteArray, MediaGenError> body, JobDone done);
    HttpRequest baseRequest(const QUrl& url) const;
    HttpRequest postRequest(const QUrl& url, const QByteArray& body) const;
    void resilientGet(const QUrl& url, int retries, std::function<void(std::optional<QByteArray>)> done);

    HttpClient& m_http;
    Scheduler& m_scheduler;
    QString m_baseURL;
    QString m_token;
    Limits m_limits;
    int m_generating = 0;
    QList<MediaJobResponse> m_activeJobs;
    QList<CuratedTrackInfo> m_curatedTracks;
    bool m_serviceHealthy = false;
};

} // namespace oryn
