/*
 * Runs one music job from submit to download over real loopback HTTP, with server and client in
 * the same thread. Each exchange spins a local event loop, which lets the server answer while the
 * caller waits. The job id from the submit leads to the polls, and the address in the completed
 * job leads to the file, which is saved and opened as audio. The first step that goes wrong ends
 * the run with a FAIL line; otherwise a single PASS line is returned.
 */
#include "Tools/Standins/StandinsSmokeTest.h"

#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationStandin.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace oryn {

namespace {

// Turns the callback into a blocking call. An empty result means either a transport failure or
// that the guard time ran out; an HTTP error status still counts as a reply.
std::optional<HttpReply> exchange(HttpClient& http, const HttpRequest& request)
{
    std::optional<HttpReply> reply;
    QEventLoop loop;
    http.send(request, nullptr, [&](const HttpResult& r) {
        if (r)
            reply = *r;
        loop.quit();
    });
    // The loop is the timer's context object, so a timer still pending when this function returns
    // is dropped with the loop.
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit); // a guard against a hang only
    loop.exec();
    return reply;
}

} // namespace

QStringList runMediaGenerationStandinSmokeTest()
{
    const auto fail = [](const QString& reason) { return QStringList{QStringLiteral("FAIL media-gen: ") + reason}; };
    LoopbackHttpServer server;
    if (!server.listen(0))
        return fail(QStringLiteral("no free loopback port"));
    MediaGenerationStandin standin(server, {.token = QStringLiteral("smoke"), .pollsToComplete = 2, .slowReplyMs = 0});
    HttpClient http;

    MusicGenerationRequest music{QStringLiteral("calm"),  QStringLiteral("electronic"), {},   1, 120, 0.5,
                                 QStringLiteral("smoke"), QStringLiteral("wav"),        48000};
    HttpRequest submit;
    submit.url = QUrl(standin.baseURL() + QStringLiteral("/music/generate"));
    submit.method = "POST";
    submit.body = encodeJson(toJson(music)).value_or("{}");
    submit.setHeader("Content-Type", "application/json");
    submit.setHeader("Authorization", "Bearer smoke");
    const auto created = exchange(http, submit);
    MediaJobResponse job;
    // A missing reply becomes a parse error, so the check below can test one value for both cases.
    const auto tree = created ? parseJson(created->body) : JsonResult<Json>(std::unexpected(jsonError({})));
    if (!created || created->status != 201 || !tree || !fromJson(*tree, job))
        return fail(QStringLiteral("the music job was not accepted"));
    // Two polls are enough with the setting above; five bound the loop should the job never
    // finish. No pause is needed, because the job advances by polls and not by time.
    for (int i = 0; i < 5 && job.status != u"completed"; ++i) {
        HttpRequest poll;
        poll.url = QUrl(standin.baseURL() + QStringLiteral("/jobs/") + job.id);
        const auto answer = exchange(http, poll);
        const auto polled = answer ? parseJson(answer->body) : JsonResult<Json>(std::unexpected(jsonError({})));
        if (!polled || !fromJson(*polled, job))
            return fail(QStringLiteral("a poll was not a job"));
    }
    if (job.status != u"completed" || !job.outputURL)
        return fail(QStringLiteral("the job did not complete"));
    HttpRequest fetch;
    fetch.url = QUrl(*job.outputURL);
    fetch.maxReplyBytes = 64 * 1024 * 1024;
    const auto file = exchange(http, fetch);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("smoke.wav"));
    QFile out(path);
    // The number of bytes written is compared too, so a short write counts as a failure.
    if (!file || file->status != 200 || !out.open(QIODevice::WriteOnly) || out.write(file->body) != file->body.size())
        return fail(QStringLiteral("the file could not be fetched"));
    // Closing flushes buffered data, without which the reader could see an incomplete file.
    out.close();
    const auto reader = AudioPcmReader::open(path);
    if (!reader || (*reader)->sampleRate() != 48000)
        return fail(QStringLiteral("the file is not 48 kHz sound"));
    return {QStringLiteral("PASS media-gen")};
}

} // namespace oryn
