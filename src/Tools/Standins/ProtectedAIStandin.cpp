#include "Tools/Standins/ProtectedAIStandin.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace oryn {

namespace {

// Kept as an array, not a pointer, because status uses its sizeof to find where the job id begins.
constexpr char kJobsPath[] = "/protected-ai/jobs";
/// The most analysis entries one reply lists.
constexpr int kEntries = 8;

LoopbackResponse jsonReply(int status, const Json& body)
{
    return LoopbackResponse::json(status, encodeJson(body).value_or(QByteArrayLiteral("{}")));
}

LoopbackResponse refusal(int status, const char* message)
{
    Json body = Json::object();
    body["ok"] = false;
    body["error"] = message;
    return jsonReply(status, body);
}

/// The findings the stand-in gives for `capability`, in the analysis reply's
/// form; none for one it does not know.
// Hand-written codec: the analysis service's reply format.
std::optional<Json> findings(const std::string& capability)
{
    Json result = Json::object();
    result["status"] = "ok";
    result["analysisSource"] = "oryn-standin";
    if (capability == "autoAudioBalancing" || capability == "noiseRemovalAudioEnhancement") {
        Json gains = Json::array();
        for (int i = 0; i < kEntries; ++i) {
            // Loudness climbs from -24.0 to -20.5 in steps of 0.5, and the gain is what brings it
            // to -14: +10 dB for the first clip, +6.5 dB for the eighth.
            const double lufs = -24.0 + 0.5 * i;
            gains.push_back({{"clipId", "clip-" + std::to_string(i + 1)},
                             {"measuredLufs", lufs},
                             {"gainDb", -14.0 - lufs},
                             {"analysisSource", "oryn-standin"}});
        }
        result["gains"] = std::move(gains);
    } else if (capability == "musicRecommendationBeatSync") {
        const char* moods[][2] = {{"upbeat", "electronic"}, {"calm", "acoustic"}, {"cinematic", "orchestral"}};
        Json tracks = Json::array();
        for (int i = 0; i < 3; ++i)
            tracks.push_back({{"clipId", "track-" + std::to_string(i + 1)},
                              {"subjects", Json::array({moods[i][0], moods[i][1]})},
                              {"analysisSource", "oryn-standin"}});
        result["tracks"] = std::move(tracks);
    } else if (capability == "silenceNoiseDetection") {
        // The suggested pause cuts grow by a quarter second per clip, from 0.25 to 2.0.
        Json edits = Json::array();
        for (int i = 0; i < kEntries; ++i)
            edits.push_back({{"clipId", "clip-" + std::to_string(i + 1)},
                             {"removeWordCount", 0},
                             {"removePauseSeconds", 0.25 * (i + 1)},
                             {"analysisSource", "oryn-standin"}});
        result["edits"] = std::move(edits);
    } else {
        // The empty result is what makes analyze answer 400.
        return std::nullopt;
    }
    return result;
}

/// What follows a fault word at the start of the goal, trimmed; none without it.
std::optional<QString> afterWord(const QString& goal, QLatin1StringView word)
{
    // The match is case-sensitive and only at the start. "fail: no disk" with the word "fail:"
    // gives "no disk", while the word alone gives an empty string, which still counts as found.
    const QString text = goal.trimmed();
    if (!text.startsWith(word))
        return std::nullopt;
    return text.mid(word.size()).trimmed();
}

} // namespace

ProtectedAIStandin::ProtectedAIStandin(LoopbackHttpServer& server, ProtectedAIStandinOptions options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    // This route is not passed through shaped, so the fault option leaves analysis replies intact;
    // analyze sets the delay on its findings itself.
    server.route("POST", "/ai/local/analyze", [this](const LoopbackRequest& request) { return analyze(request); });
    server.route("POST", kJobsPath, [this](const LoopbackRequest& request) { return shaped(submit(request)); });
    server.routePrefix("GET", QByteArray(kJobsPath) + '/',
                       [this](const LoopbackRequest& request) { return shaped(status(request)); });
}

ProtectedAIStandin::~ProtectedAIStandin() = default;

// An unknown name gives no value, which keeps it distinct from the valid name "none".
std::optional<ProtectedAIFault> ProtectedAIStandin::faultNamed(const QString& name)
{
    if (name == u"none")
        return ProtectedAIFault::none;
    if (name == u"drop")
        return ProtectedAIFault::drop;
    if (name == u"stall")
        return ProtectedAIFault::stall;
    if (name == u"oversized")
        return ProtectedAIFault::oversized;
    return std::nullopt;
}

// Gives 0 for an id that was never issued and also for a job already pushed out by newer ones.
int ProtectedAIStandin::pollCount(const QString& jobID) const
{
    const auto it = m_jobs.constFind(jobID);
    return it == m_jobs.cend() ? 0 : it->polls;
}

LoopbackResponse ProtectedAIStandin::shaped(LoopbackResponse response) const
{
    // Set on refusals as well, since it applies to whatever submit or status returned.
    response.delayMs = m_options.replyDelayMs;
    switch (m_options.fault) {
    case ProtectedAIFault::none: break;
    case ProtectedAIFault::drop: response.behaviour = LoopbackResponse::Behaviour::drop; break;
    case ProtectedAIFault::stall: response.behaviour = LoopbackResponse::Behaviour::stall; break;
    // Adds 65,537 spaces, one byte over 64 KiB. Trailing spaces are valid in JSON, so the body is
    // wrong in size only.
    case ProtectedAIFault::oversized: response.body += QByteArray(64 * 1024 + 1, ' '); break;
    }
    return response;
}

LoopbackResponse ProtectedAIStandin::analyze(const LoopbackRequest& request) const
{
    // Checked before parsing, so an oversized body costs no parse.
    if (request.body.size() > kMaxBodyBytes)
        return refusal(413, "The request is too large.");
    const auto parsed = parseJson(request.body);
    // The order matters: indexing a constant JSON object by a key it lacks is undefined, so the
    // object and key tests must come before the type test.
    if (!parsed || !parsed->is_object() || !parsed->contains("capability") || !(*parsed)["capability"].is_string())
        return refusal(400, "The request names no capability.");
    const std::string capability = (*parsed)["capability"].get<std::string>();
    const auto result = findings(capability);
    Json reply = Json::object();
    reply["ok"] = result.has_value();
    // A name over 200 bytes is not echoed, which keeps the caller from inflating the reply.
    if (capability.size() <= 200)
        reply["capability"] = capability;
    if (result)
        reply["result"] = *result;
    else
        reply["error"] = "Unknown capability.";
    // These counts match the four capability names that findings accepts and need changing along
    // with them.
    reply["coverage"] = {{"implementedCount", 4}, {"totalCapabilities", 4}};
    reply["engineVersion"] = "oryn-standin-1";
    reply["analysisSource"] = "oryn-standin";
    LoopbackResponse response = jsonReply(result ? 200 : 400, reply);
    response.delayMs = m_options.replyDelayMs;
    return response;
}

LoopbackResponse ProtectedAIStandin::submit(const LoopbackRequest& request)
{
    if (request.body.size() > kMaxBodyBytes)
        return refusal(413, "The request is too large.");
    const auto parsed = parseJson(request.body);
    if (!parsed || !parsed->is_object())
        return refusal(400, "The job request is not a JSON object.");
    const Json& body = *parsed;
    if (body.value("kind", std::string()) != "video_agent_full")
        return refusal(400, "Unknown job kind.");
    // Presence is tested before each value is read. The count must be a JSON integer, so 3.0 is
    // refused, while 0 is accepted.
    if (!body.contains("goal") || !body["goal"].is_string() || !body.contains("clipCount")
        || !body["clipCount"].is_number_integer() || body["clipCount"].get<qint64>() < 0)
        return refusal(400, "The job needs a goal and a clip count.");
    VideoJob job;
    job.goal = QString::fromStdString(body["goal"].get<std::string>());
    job.clipCount = body["clipCount"].get<qint64>();
    // The counter only rises, so an id is not reused after its job has been removed.
    const QString id = QStringLiteral("vjob-%1").arg(++m_serial);
    // The oldest job makes room before the new one is added, which holds the table to kMaxJobs.
    // The list keeps the order of arrival that the hash lacks, so both must always change
    // together.
    if (m_order.size() >= kMaxJobs)
        m_jobs.remove(m_order.takeFirst());
    m_jobs.insert(id, job);
    m_order.append(id);
    Json reply = Json::object();
    reply["jobId"] = id.toStdString();
    reply["status"] = "queued";
    return jsonReply(201, reply);
}

LoopbackResponse ProtectedAIStandin::status(const LoopbackRequest& request)
{
    // The sizeof counts the terminating zero, which makes up for the slash after the path: 18
    // characters plus 1 skips 19, and "/protected-ai/jobs/vjob-1" leaves "vjob-1".
    const QByteArray encoded = request.path.mid(qsizetype(sizeof kJobsPath));
    const QString id = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return refusal(404, "No such job.");
    VideoJob& job = *it;
    // Counted ahead of the fault words, so polls answered with garbage count too.
    ++job.polls;
    if (afterWord(job.goal, QLatin1StringView("garbage")))
        return LoopbackResponse::json(200, QByteArrayLiteral("<html>not a status</html>"));
    // With pollsToFinish at 3, polls one and two are running with progress of about 0.33 and 0.67,
    // and the third finishes. A goal starting with "never" stays running.
    const bool finished = job.polls >= m_options.pollsToFinish && !afterWord(job.goal, QLatin1StringView("never"));
    Json reply = Json::object();
    if (!finished) {
        reply["status"] = "running";
        reply["progress"] = double(job.polls) / double(std::max(m_options.pollsToFinish, 1));
        // The 500 still carries the running body and lasts only until the job finishes; the final
        // reply is 200.
        return jsonReply(afterWord(job.goal, QLatin1StringView("status-500")) ? 500 : 200, reply);
    }
    // The presence of the word decides, so "fail:" without a text fails with an empty reason.
    if (const auto reason = afterWord(job.goal, QLatin1StringView("fail:"))) {
        reply["status"] = "failed";
        reply["failureReason"] = reason->toStdString();
    } else {
        reply["status"] = "done";
        reply["editCount"] = job.clipCount;
    }
    return jsonReply(200, reply);
}

} // namespace oryn
