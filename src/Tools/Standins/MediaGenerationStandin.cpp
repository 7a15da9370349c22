/*
 * Serves generated sounds through a submit, poll and download cycle. A submit checks the request,
 * renders the whole sound at once, stores it as a job and registers two GET routes for that job.
 * Progress is simulated: it advances with the number of polls, not with time, and the file route
 * answers 404 until a poll has moved the job to completed. Tags in the job's text are looked up at
 * each stage to choose a failure. The job table is the state shared by submit, poll and file.
 */
#include "Tools/Standins/MediaGenerationStandin.h"

#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaGenHealth.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationAudio.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>
#include <memory>

namespace oryn {

namespace {

constexpr const char* kBase = "/media-gen";

// Should the message fail to encode, the body falls back to an empty object while the status stays
// the same.
LoopbackResponse failure(int status, const QString& message)
{
    Json body = Json::object();
    body["error"] = message.toStdString();
    return LoopbackResponse::json(status, encodeJson(body).value_or("{}"));
}

// Zero, negative, NaN and infinite lengths become the fallback, and long ones are capped: with
// fallback 30, -3 gives 30 and 900 gives 600. The cap bounds the memory and time one submit can
// take.
double boundedSeconds(double seconds, double fallback)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return fallback;
    return std::min(seconds, MediaGenerationStandin::kMaxSeconds);
}

} // namespace

// Everything kept about one job. The sound is fixed at submit, while polls rewrite the response
// and raise the counter.
struct MediaGenerationStandin::Job {
    MediaJobResponse response;
    QString text; ///< the prompt, script or category, where the tags are looked for
    QByteArray wav;
    double seconds = 0;
    // Raised by every poll that finds the job, including polls after it has ended and those
    // answered with malformed text.
    int polls = 0;

    bool tagged(const char* tag) const { return text.contains(QLatin1String(tag)); }
};

MediaGenerationStandin::MediaGenerationStandin(LoopbackHttpServer& server, Options options, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_options(std::move(options))
{
    // The handlers capture this object, so it must stay alive while the server can still call
    // them. Each POST handler also carries its own route, by which submit tells the request kinds
    // apart.
    const QByteArray base(kBase);
    for (const char* path : {"/music/generate", "/voiceover/synthesize", "/voiceover/preview", "/sfx/generate"}) {
        const QByteArray route = base + path;
        server.route("POST", route, [this, route](const LoopbackRequest& r) { return submit(r, route); });
    }
    server.route("GET", base + "/health", [this](const LoopbackRequest&) { return health(); });
    server.route("GET", base + "/music/library", [this](const LoopbackRequest& r) { return library(r); });
}

MediaGenerationStandin::~MediaGenerationStandin() = default;

QString MediaGenerationStandin::baseURL() const
{
    return m_server.url(QString::fromLatin1(kBase)).toString();
}

// An unknown id gives 0, the same as a job that has not been polled.
int MediaGenerationStandin::pollCount(const QString& jobID) const
{
    const auto it = m_jobs.constFind(jobID);
    return it == m_jobs.cend() ? 0 : (*it)->polls;
}

LoopbackResponse MediaGenerationStandin::submit(const LoopbackRequest& request, const QByteArray& route)
{
    // An empty token switches the check off. Otherwise the header must match exactly, and this
    // comes first, so an unauthorised request gets 401 even when its body is too large or
    // malformed.
    if (!m_options.token.isEmpty() && request.header("Authorization") != "Bearer " + m_options.token.toUtf8())
        return failure(401, QStringLiteral("A valid bearer token is required."));
    if (request.body.size() > kMaxBodyBytes)
        return failure(413, QStringLiteral("The request body is larger than 1 MB."));
    const auto tree = parseJson(request.body);
    if (!tree || !tree->is_object())
        return failure(400, QStringLiteral("The body must be a JSON object."));

    auto job = std::make_shared<Job>();
    // Placeholder error with no text. It survives only when speech is skipped for [fail-submit],
    // and that tag is answered before the error text is used.
    std::expected<InterleavedAudio, QString> audio = std::unexpected(QString());
    if (route.endsWith("/music/generate")) {
        MusicGenerationRequest music;
        if (!fromJson(*tree, music))
            return failure(400, QStringLiteral("The music request is not complete."));
        job->text = music.prompt;
        job->response.kind = QStringLiteral("music");
        const double seconds = boundedSeconds(double(music.durationSeconds), 30);
        // The tempo is clamped while still 64 bits wide, so a huge value cannot overflow in the
        // conversion to int.
        audio = MediaGenerationAudio::music(seconds, int(std::clamp<qint64>(music.bpm, 20, 400)));
    } else if (route.endsWith("/sfx/generate")) {
        SFXGenerationRequest sfx;
        if (!fromJson(*tree, sfx))
            return failure(400, QStringLiteral("The sound-effect request is not complete."));
        job->text = sfx.category;
        job->response.kind = QStringLiteral("sfx");
        audio = MediaGenerationAudio::soundEffect(sfx.category, boundedSeconds(sfx.durationSeconds, 1), sfx.intensity);
    } else {
        // Both voice routes end here. They differ in the request form and the job kind, then share
        // the script checks and the synthesis.
        QString script;
        double rate = 1;
        if (route.endsWith("/voiceover/synthesize")) {
            MediaVoiceoverRequest voice;
            if (!fromJson(*tree, voice))
                return failure(400, QStringLiteral("The voice-over request is not complete."));
            script = voice.script;
            rate = voice.speakingRate;
            job->response.kind = QStringLiteral("voiceover");
        } else {
            JsonObjectReader reader(*tree);
            QString style;
            // The style must be present but does not affect the sound; a preview is spoken at the
            // default rate of 1.
            reader.required("script", script).required("voiceStyle", style);
            if (!reader.ok())
                return failure(400, QStringLiteral("script and voiceStyle are required."));
            job->response.kind = QStringLiteral("preview");
        }
        // The length counts UTF-16 units of the untrimmed script, so surrounding spaces count and
        // a character outside the basic plane counts twice.
        if (script.size() > kMaxScriptCharacters)
            return failure(400, QStringLiteral("The script is longer than 5,000 characters."));
        if (script.trimmed().isEmpty())
            return failure(400, QStringLiteral("The script is empty."));
        job->text = script;
        // Skipping the synthesis makes the tagged failure the same whether or not the speech
        // program is installed.
        if (!job->tagged("[fail-submit]"))
            audio = MediaGenerationAudio::speech(script, rate);
    }
    // This must stay ahead of the audio check, which would otherwise answer a tagged script with
    // an empty message.
    if (job->tagged("[fail-submit]"))
        return failure(500, QStringLiteral("The generator is not available."));
    if (!audio)
        return failure(500, audio.error());
    // Taken from the frames really made, since the length of speech is known only afterwards. It
    // is set before the file is damaged by a tag, so a truncated job still reports its full
    // duration.
    job->seconds = double(audio->frameCount()) / audio->sampleRate;
    auto wav = MediaGenerationAudio::wavBytes(*audio);
    if (!wav)
        return failure(500, wav.error());
    job->wav = std::move(*wav);
    // Keeps the first third, but at least 64 bytes. One second of 16-bit stereo has 192,000 data
    // bytes, of which roughly 64,000 remain.
    if (job->tagged("[truncated]"))
        job->wav.truncate(std::max<qsizetype>(64, job->wav.size() / 3));
    // Runs after the truncation, so with both tags the client gets the complete text.
    if (job->tagged("[not-audio]"))
        job->wav = QByteArrayLiteral("This is not a sound file.\n");

    // Numbers are used up only by accepted requests: after a refused submit the next job still
    // gets the next number in sequence.
    const QString id = QStringLiteral("job-%1").arg(++m_serial);
    job->response.id = id;
    job->response.status = QStringLiteral("queued");
    job->response.progressPercent = 0;
    job->response.statusMessage = QStringLiteral("Waiting for a generator");
    m_jobs.insert(id, job);
    const QByteArray jobs = QByteArray(kBase) + "/jobs/" + id.toUtf8();
    // The handlers hold the id rather than the job and look it up on each request. The Host header
    // is passed on because the download address depends on it.
    m_server.route("GET", jobs, [this, id](const LoopbackRequest& r) { return poll(id, r.header("Host")); });
    const QByteArray files = QByteArray(kBase) + "/files/" + id.toUtf8() + ".wav";
    m_server.route("GET", files, [this, id](const LoopbackRequest&) { return file(id); });

    LoopbackResponse answer = LoopbackResponse::json(201, jobBody(*job));
    if (job->tagged("[slow]"))
        answer.delayMs = m_options.slowReplyMs;
    return answer;
}

QString MediaGenerationStandin::fileURL(const QByteArray& host, const QString& id) const
{
    // The file is named under the host the client asked for (localhost or
    // 127.0.0.1), so a client that fetches only from its own origin can fetch it.
    static const QRegularExpression plainHost(QStringLiteral("^(localhost|127\\.0\\.0\\.1|\\[::1\\]):\\d{1,5}$"));
    const QString path = QStringLiteral("%1/files/%2.wav").arg(QLatin1String(kBase), id);
    const QString asked = QString::fromLatin1(host);
    if (plainHost.match(asked).hasMatch())
        return QStringLiteral("http://") + asked + path;
    return m_server.url(path).toString();
}

QByteArray MediaGenerationStandin::jobBody(const Job& job) const
{
    return encodeJson(toJson(job.response)).value_or("{}");
}

LoopbackResponse MediaGenerationStandin::poll(const QString& id, const QByteArray& host)
{
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return failure(404, QStringLiteral("No such job."));
    Job& job = **it;
    // Counted before the state is decided, so with pollsToComplete at 2 the first poll answers
    // generating and the second completed. A setting of 1 or less completes on the first poll.
    ++job.polls;
    MediaJobResponse& r = job.response;
    // Completed and failed are final: later polls skip this block and repeat the stored response.
    if (r.status == u"queued" || r.status == u"generating") {
        // This test comes first, so [never-complete] wins over [fail-job] when a text holds both.
        if (job.tagged("[never-complete]") || job.polls < m_options.pollsToComplete) {
            r.status = QStringLiteral("generating");
            // With 3 polls to complete, the first two report 33 and 66. The cap of 99 keeps 100
            // for the completed state.
            r.progressPercent = job.tagged("[never-complete]")
                ? 50
                : std::min<qint64>(99, 100 * job.polls / std::max(1, m_options.pollsToComplete));
            r.statusMessage = QStringLiteral("Generating");
        } else if (job.tagged("[fail-job]")) {
            r.status = QStringLiteral("failed");
            r.error = QStringLiteral("The generator stopped before the sound was finished.");
            r.statusMessage = QStringLiteral("Failed");
        } else {
            r.status = QStringLiteral("completed");
            r.progressPercent = 100;
            r.statusMessage = QStringLiteral("Ready");
            r.latencyMs = 0;
            r.actualDuration = job.seconds;
            // The address is fixed by the poll that completes the job; later polls under another
            // host name still return this one.
            r.outputURL = job.tagged("[foreign-url]") ? QStringLiteral("http://media.example.com/files/%1.wav").arg(id)
                                                      : fileURL(host, id);
        }
    }
    // Cut off after the status key, so parsing fails. The job has still moved on, and its file
    // becomes available as usual.
    LoopbackResponse answer = job.tagged("[malformed]")
        ? LoopbackResponse::json(200, QByteArrayLiteral("{\"id\": \"") + id.toUtf8() + "\", \"status\": ")
        : LoopbackResponse::json(200, jobBody(job));
    if (job.tagged("[slow]"))
        answer.delayMs = m_options.slowReplyMs;
    return answer;
}

// Queued, generating and failed jobs give the same 404 as an unknown id. A job tagged
// [foreign-url] is still served here, although its response points elsewhere.
LoopbackResponse MediaGenerationStandin::file(const QString& id)
{
    const auto it = m_jobs.constFind(id);
    if (it == m_jobs.cend() || (*it)->response.status != u"completed")
        return failure(404, QStringLiteral("No such file."));
    LoopbackResponse answer;
    answer.status = 200;
    answer.headers = {{"Content-Type", "audio/wav"}};
    answer.body = (*it)->wav;
    return answer;
}

// Neither this route nor the other GET routes ask for the token.
LoopbackResponse MediaGenerationStandin::health() const
{
    MediaGenHealth health{QStringLiteral("media-gen-standin"), QStringLiteral("healthy"), QStringLiteral("1.0")};
    return LoopbackResponse::json(200, encodeJson(toJson(health)).value_or("{}"));
}

LoopbackResponse MediaGenerationStandin::library(const LoopbackRequest& request) const
{
    // The value is percent-decoded and compared exactly, including case. With category=ambient
    // only track-2 is listed; without a category both are, and an unmatched one gives an empty
    // list with status 200.
    const QString category =
        QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded);
    QList<CuratedTrackInfo> tracks;
    const CuratedTrackInfo all[] = {
        {QStringLiteral("track-1"),
         QStringLiteral("Morning Drive"),
         QStringLiteral("vlog"),
         QStringLiteral("energetic"),
         QStringLiteral("electronic"),
         120,
         120,
         0.7,
         QStringLiteral("CC-BY 4.0"),
         QStringLiteral("ORYN stand-in"),
         QStringLiteral("library/track-1.wav"),
         {QStringLiteral("upbeat")}},
        {QStringLiteral("track-2"),
         QStringLiteral("Quiet Hours"),
         QStringLiteral("ambient"),
         QStringLiteral("calm"),
         QStringLiteral("ambient"),
         180,
         80,
         0.2,
         QStringLiteral("CC0"),
         QStringLiteral("ORYN stand-in"),
         QStringLiteral("library/track-2.wav"),
         {QStringLiteral("soft")}},
    };
    for (const CuratedTrackInfo& track : all)
        if (category.isEmpty() || track.category == category)
            tracks.append(track);
    Json body = Json::object();
    body["tracks"] = toJson(tracks);
    return LoopbackResponse::json(200, encodeJson(body).value_or("{}"));
}

} // namespace oryn
