/*
 * Answers the publish exchange from memory: an upload is opened with its size, filled by
 * consecutive pieces, and turned into a publish record by its last piece. Each request passes
 * through one dispatcher, which applies the scripted reply, then authorization, then the id check
 * before a route's own method runs. The offset of an upload decides which piece is accepted next,
 * so a client that lost a reply can ask for it and go on. Status questions move a publish from
 * processing to live.
 */
#include "Tools/Standins/PublishServiceStandin.h"

#include "Core/Models/Publish/PublishAnalytics.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/StandinReplies.h"

#include <QRegularExpression>

#include <QUrlQuery>
#include <cstring>

namespace oryn {

namespace {

using StandinReplies::failure;

LoopbackResponse reply(int status, const Json& body)
{
    // A body that cannot be encoded still goes out with its status, as an empty object.
    return LoopbackResponse::json(status, encodeJson(body).value_or("{}"));
}

QString idOf(const LoopbackRequest& request)
{
    // An absent id comes back as an empty string, which `handle()` refuses with 400.
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
}

} // namespace

PublishServiceStandin::PublishServiceStandin(LoopbackHttpServer& server, Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_server(server)
{
    auto limits = server.limits();
    // The 64 KB on top let a slightly oversized piece reach `put()`, which answers it with its own
    // 413. With the default of 8 MB the limit is at least 8,454,144 bytes. Limits that are already
    // higher are kept.
    limits.maxBodyBytes = std::max(limits.maxBodyBytes, m_options.maxChunkBytes + 64 * 1024);
    limits.maxBufferedBytes = std::max(limits.maxBufferedBytes, 4 * limits.maxBodyBytes);
    server.setLimits(limits);
    server.setKeepsRequestBodies(false);
    const auto on = [this, &server](const QByteArray& method, const QByteArray& path) {
        server.route(method, path, [this, route = QByteArray(method + ' ' + path)](const LoopbackRequest& r) {
            return handle(r, route);
        });
    };
    on("POST", "/publish/v1/uploads");
    on("PUT", "/publish/v1/upload");
    on("GET", "/publish/v1/upload");
    on("GET", "/publish/v1/publish");
    on("GET", "/publish/v1/analytics");
}

PublishServiceStandin::~PublishServiceStandin() = default;

void PublishServiceStandin::setIntercept(
    std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept)
{
    // Replaces the function given in the options; an empty one turns interception off.
    m_options.intercept = std::move(intercept);
}

std::optional<PublishServiceStandin::Received> PublishServiceStandin::upload(const QString& uploadID) const
{
    const auto it = m_uploads.constFind(uploadID);
    if (it == m_uploads.cend())
        return std::nullopt;
    return (*it)->received;
}

QStringList PublishServiceStandin::uploadIDs() const
{
    return m_uploads.keys();
}

quint64 PublishServiceStandin::digest(QByteArrayView bytes, quint64 state)
{
    // Takes 8 bytes at a time for speed, rotating the state left by 5 bits before each mix so that
    // order counts. `memcpy` is used because the data may not be aligned for a 64-bit read.
    const char* data = bytes.data();
    const qsizetype words = bytes.size() / 8;
    for (qsizetype i = 0; i < words; ++i) {
        quint64 word;
        std::memcpy(&word, data + i * 8, 8);
        state = ((state << 5) | (state >> 59)) ^ (word * 0xFF51AFD7ED558CCDULL);
    }
    // The tail goes in byte by byte: 20 bytes are two words and four single bytes. A following
    // call starts with a new word, so the result also depends on where the calls split the data,
    // unless each earlier part is a multiple of 8 bytes long.
    for (qsizetype i = words * 8; i < bytes.size(); ++i)
        state = ((state << 5) | (state >> 59)) ^ (quint64(quint8(data[i])) * 0xC4CEB9FE1A85EC53ULL);
    return state;
}

LoopbackResponse PublishServiceStandin::handle(const LoopbackRequest& request, const QByteArray& route)
{
    // A scripted reply comes before authorization and leaves uploads, polls and the piece counter
    // untouched.
    if (m_options.intercept)
        if (auto scripted = m_options.intercept(request))
            return *scripted;
    if (m_options.authorize && !m_options.authorize(request.header("Authorization")))
        return failure(401, "A valid bearer token is required.");
    if (route == "POST /publish/v1/uploads")
        return create(request);
    const QString id = idOf(request);
    if (id.isEmpty())
        return failure(400, "An id is required.");
    if (route == "PUT /publish/v1/upload") {
        // The piece is stored before its reply is dropped, so the client has to find out that the
        // offset moved. Refused pieces count towards `m_pieces` too.
        LoopbackResponse answer = put(request, id);
        if (m_options.loseRepliesToPieces.contains(++m_pieces))
            answer.behaviour = LoopbackResponse::Behaviour::drop;
        return answer;
    }
    if (route == "GET /publish/v1/upload")
        return offset(id);
    if (route == "GET /publish/v1/publish")
        return status(id);
    return analytics(id);
}

LoopbackResponse PublishServiceStandin::create(const LoopbackRequest& request)
{
    const auto tree = parseJson(request.body);
    if (!tree || !tree->is_object())
        return failure(400, "The body must be an object.");
    auto upload = std::make_shared<Upload>();
    JsonObjectReader reader(*tree);
    reader.required("byteCount", upload->received.byteCount)
        .required("title", upload->received.title)
        .required("platform", upload->received.platform);
    // A size of zero is refused here because no Content-Range could ever complete such an upload.
    if (!reader.ok() || upload->received.byteCount <= 0)
        return failure(400, "byteCount, title and platform are required.");
    // Uploads and publishes share one counter: a first upload "upload-1" finished before another
    // is opened becomes "publish-2".
    const QString id = QStringLiteral("upload-%1").arg(++m_serial);
    m_uploads.insert(id, upload);
    Json body = Json::object();
    body["uploadID"] = id.toStdString();
    body["offset"] = 0;
    return reply(201, body);
}

LoopbackResponse PublishServiceStandin::put(const LoopbackRequest& request, const QString& id)
{
    const auto it = m_uploads.find(id);
    if (it == m_uploads.end())
        return failure(404, "No such upload.");
    Upload& upload = **it;
    static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    const auto match = range.match(QString::fromLatin1(request.header("Content-Range")));
    if (!match.hasMatch())
        return failure(400, "Content-Range is required.");
    const qint64 first = match.captured(1).toLongLong();
    const qint64 last = match.captured(2).toLongLong();
    const qint64 total = match.captured(3).toLongLong();
    // Both ends of the range are inclusive: "bytes 0-99/250" needs a body of exactly 100 bytes and
    // an upload opened with 250.
    if (total != upload.received.byteCount || last < first || last >= total || request.body.size() != last - first + 1)
        return failure(400, "Content-Range does not match.");
    if (request.body.size() > m_options.maxChunkBytes)
        return failure(413, "The piece is too large.");
    Json body = Json::object();
    // Only the piece that starts at the current offset is taken, so a repeated one never enters
    // the digest twice. After the last piece the offset equals the total, which no valid `first`
    // can reach, so an upload is published only once.
    if (first != upload.received.offset) {
        body["offset"] = upload.received.offset;
        return reply(412, body);
    }
    upload.received.digest = digest(request.body, upload.received.digest);
    upload.received.offset = last + 1;
    body["offset"] = upload.received.offset;
    if (upload.received.offset < total)
        return reply(200, body);
    PublishResult result;
    result.id = QStringLiteral("publish-%1").arg(++m_serial);
    result.status = PublishResultStatus::processing;
    result.statusISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    upload.publishID = result.id;
    m_published.insert(result.id, {result, 0});
    body["publishID"] = result.id.toStdString();
    return reply(201, body);
}

LoopbackResponse PublishServiceStandin::offset(const QString& id)
{
    const auto it = m_uploads.constFind(id);
    if (it == m_uploads.cend())
        return failure(404, "No such upload.");
    Json body = Json::object();
    body["offset"] = (*it)->received.offset;
    return reply(200, body);
}

LoopbackResponse PublishServiceStandin::status(const QString& id)
{
    const auto it = m_published.find(id);
    if (it == m_published.end())
        return failure(404, "No such publish.");
    // The question is counted before the comparison. With `processingPolls` 1 the first answer is
    // "processing" and the second "live"; with 0 the first is already "live". The status test
    // keeps later questions from renewing the time.
    if (++it->polls > m_options.processingPolls && it->result.status == PublishResultStatus::processing) {
        it->result.status = PublishResultStatus::live;
        it->result.statusISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
        it->result.publishedURL = m_server.url(QStringLiteral("/watch/") + id).toString();
    }
    return reply(200, toJson(it->result));
}

LoopbackResponse PublishServiceStandin::analytics(const QString& id)
{
    // Works while the publish is still processing, and does not count as a status question.
    if (!m_published.contains(id))
        return failure(404, "No such publish.");
    // No one watches a stand-in's videos: the numbers are honest zeros.
    PublishAnalytics numbers;
    numbers.publishID = id;
    numbers.fetchedAtISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    return reply(200, toJson(numbers));
}

} // namespace oryn
