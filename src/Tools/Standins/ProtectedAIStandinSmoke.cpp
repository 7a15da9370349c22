#include "Tools/Standins/StandinsSmokeTest.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ProtectedAIStandin.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QTimer>

namespace oryn {

namespace {

/// The JSON body of one exchange answered with `status`; none otherwise.
std::optional<Json> jsonExchange(HttpClient& http, const HttpRequest& request, int status)
{
    std::optional<Json> body;
    QEventLoop loop;
    http.send(request, nullptr, [&](const HttpResult& result) {
        // A failed transfer, another status or a body that does not parse leaves `body` empty, yet
        // the loop quits in each case, so the caller sees one kind of failure.
        if (result && result->status == status)
            if (auto parsed = parseJson(result->body))
                body = std::move(*parsed);
        loop.quit();
    });
    // With the loop as its context the timer dies with it, so a finished exchange leaves no late
    // quit behind.
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit); // a guard against a hang only
    loop.exec();
    return body;
}

HttpRequest jsonRequest(const QUrl& url, const QByteArray& method, const QByteArray& body = {})
{
    HttpRequest request;
    request.url = url;
    request.method = method;
    request.body = body;
    request.setHeader("Content-Type", "application/json");
    return request;
}

} // namespace

QStringList runProtectedAIStandinSmokeTest()
{
    QStringList lines;
    const auto check = [&](const char* name, bool ok, const QString& reason) { smokeLine(lines, name, ok, reason); };
    LoopbackHttpServer server;
    if (!server.listen(0)) {
        check("protected-ai-listen", false, QStringLiteral("no free loopback port"));
        return lines;
    }
    ProtectedAIStandin standin(server);
    HttpClient http;

    // The analysis the editor's meters ask for, read as its client reads it.
    const auto analysis = jsonExchange(
        http,
        jsonRequest(server.url(QStringLiteral("/ai/local/analyze")), "POST",
                    R"({"capability":"autoAudioBalancing","clips":[],"platform":"youtube","intent":"viralShort",)"
                    R"("stylePreset":"cinematic"})"),
        200);
    bool analysedOk = analysis && analysis->is_object() && analysis->value("ok", false) && analysis->contains("result");
    if (analysedOk) {
        const Json& result = (*analysis)["result"];
        // A missing "measuredLufs" falls back to a null value, which is not a number, so the check
        // fails instead of throwing.
        analysedOk = result.is_object() && result.contains("gains") && result["gains"].is_array()
            && !result["gains"].empty() && result["gains"][0].value("measuredLufs", Json()).is_number();
    }
    check("protected-ai-analyze", analysedOk, QStringLiteral("no loudness per channel in the analysis reply"));

    // One video-agent job: submitted, then polled until it is done.
    const auto accepted = jsonExchange(
        http,
        jsonRequest(server.url(QStringLiteral("/protected-ai/jobs")), "POST",
                    R"({"kind":"video_agent_full","goal":"Tighten the intro","platform":"youtube","clipCount":4,)"
                    R"("durationFrames":1200,"frameRate":30})"),
        201);
    const std::string id = accepted && accepted->is_object() ? accepted->value("jobId", std::string()) : std::string();
    if (id.empty()) {
        check("protected-ai-job", false, QStringLiteral("the job was not accepted with an id"));
        return lines;
    }
    std::optional<Json> state;
    // Polls 1 and 2 should say "running" and poll 3 "done", which breaks the loop. The limit of 10
    // only ends a job that never finishes.
    for (int poll = 0; poll < 10; ++poll) {
        state = jsonExchange(
            http, jsonRequest(server.url(QStringLiteral("/protected-ai/jobs/") + QString::fromStdString(id)), "GET"),
            200);
        if (!state || !state->is_object() || state->value("status", std::string()) != "running")
            break;
    }
    // The 4 is the `clipCount` sent with the job, coming back as `editCount`. The default of -1
    // makes a reply without that field fail.
    const bool done = state && state->is_object() && state->value("status", std::string()) == "done"
        && state->value("editCount", qint64(-1)) == 4 && standin.pollCount(QString::fromStdString(id)) == 3;
    check("protected-ai-job", done, QStringLiteral("the job did not end done with four edits after three polls"));
    return lines;
}

} // namespace oryn
