#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// A stand-in of the media-generation service under "/media-gen" on a loopback
/// server (the protocol is described with MediaGenerationClient). Jobs answer
/// "queued" when submitted, "generating" to the polls before the
/// `pollsToComplete`-th, and "completed" from then on, with a real 48 kHz WAV at
/// "/media-gen/files/<id>.wav" (see MediaGenerationAudio).
///
/// When a token is set, the POST endpoints want "Authorization: Bearer <token>"
/// and answer 401 otherwise. Bodies over 1 MB get 413, scripts over 5,000
/// characters 400.
///
/// Failure modes, chosen by a tag anywhere in the prompt, script or category:
///   [fail-submit]     the submit is answered 500 with an error body
///   [fail-job]        the job ends "failed" with an `error`
///   [never-complete]  the job answers "generating" for ever
///   [malformed]       polls are answered with text that is not JSON
///   [slow]            every answer about the job waits `slowReplyMs`
///   [foreign-url]     the finished job points at another host
///   [truncated]       the served file stops in the middle of its data
///   [not-audio]       the served file is text named .wav
class MediaGenerationStandin : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString token;
        int pollsToComplete = 2;
        int slowReplyMs = 20'000;
    };

    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;
    static constexpr qsizetype kMaxScriptCharacters = 5000;
    static constexpr double kMaxSeconds = 600;

    MediaGenerationStandin(LoopbackHttpServer& server, Options options, QObject* parent = nullptr);
    ~MediaGenerationStandin() override;

    /// The base URL a client is pointed at.
    QString baseURL() const;
    /// Polls answered so far for a job id.
    int pollCount(const QString& jobID) const;
    /// Jobs made so far.
    qsizetype jobCount() const { return m_jobs.size(); }

private:
    struct Job;
    LoopbackResponse submit(const LoopbackRequest& request, const QByteArray& route);
    LoopbackResponse poll(const QString& id, const QByteArray& host);
    QString fileURL(const QByteArray& host, const QString& id) const;
    LoopbackResponse file(const QString& id);
    LoopbackResponse health() const;
    LoopbackResponse library(const LoopbackRequest& request) const;
    QByteArray jobBody(const Job& job) const;

    LoopbackHttpServer& m_server;
    Options m_options;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    qint64 m_serial = 0;
};

} // namespace oryn
