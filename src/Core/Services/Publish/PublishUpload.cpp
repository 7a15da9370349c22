/*
 * Carries one exported file to the publish service as a chain of callbacks: announce it, send it
 * piece by piece, then poll until the video is live. `m_offset` follows the offset the service
 * reports, which lets an interrupted upload resume where the service stands. While one piece is
 * being sent the next is read on a worker thread. Success, failure and cancellation all end in
 * finish(), which reports once and schedules the deletion.
 */
#include "Core/Services/Publish/PublishUpload.h"

#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/ServiceCaller.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Net/UrlHelpers.h"

#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/FutureThen.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUrlQuery>

namespace oryn {

namespace {

QString unreadable()
{
    return QStringLiteral("The publish service sent a reply this editor cannot read.");
}

QString transportText(const NetError& error)
{
    switch (error.kind) {
    case NetErrorKind::timeout: return QStringLiteral("The publish service did not answer in time.");
    case NetErrorKind::tooLarge: return QStringLiteral("The publish service sent a reply that is too large.");
    default: return QStringLiteral("The publish service could not be reached: %1").arg(error.message);
    }
}

/// The "offset" of a reply when it lies within 0…total.
std::optional<qint64> offsetIn(const Json& tree, qint64 total)
{
    JsonObjectReader reader(tree);
    qint64 offset = -1;
    reader.required("offset", offset);
    // The total itself is allowed, because the reply to the last piece reports it. With a total of
    // 100, both 0 and 100 pass and 101 gives nothing.
    if (!reader.ok() || offset < 0 || offset > total)
        return std::nullopt;
    return offset;
}

} // namespace

// The open file, read by one worker task at a time; shared with tasks still
// running after the upload is gone.
struct PublishUpload::ChunkReader {
    // Keeps a seek together with the read that follows, since both work on the file's single
    // position.
    QMutex mutex;
    QFile file;
};

PublishUpload::PublishUpload(ServiceCaller& caller, QUrl base, PublishUploadRequest request, int timeoutMs,
                             QObject* parent)
    : QObject(parent)
    , m_caller(caller)
    , m_base(std::move(base))
    , m_request(std::move(request))
    , m_timeoutMs(timeoutMs)
{
}

PublishUpload::~PublishUpload() = default;

QUrl PublishUpload::endpoint(const QString& path, const QString& id) const
{
    QUrl url = appendingPathComponent(m_base, path);
    // An empty id gives the bare endpoint, which begin() needs because the service has not named
    // an upload yet.
    if (!id.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
        url.setQuery(query);
    }
    return url;
}

void PublishUpload::start()
{
    // Only a regular file is sent; a pipe or a device would never end.
    const QFileInfo info(m_request.filePath);
    if (!info.isFile()) {
        // Queued, so that whoever called start() can still connect to `finished` before it is
        // emitted.
        QMetaObject::invokeMethod(
            this, [this] { finish(std::unexpected(QStringLiteral("The exported file is missing."))); },
            Qt::QueuedConnection);
        return;
    }
    m_reader = std::make_shared<ChunkReader>();
    m_reader->file.setFileName(info.absoluteFilePath());
    m_fileName = info.fileName();
    // An empty file is turned away here because no piece, and so no byte range, could describe it.
    if (!m_reader->file.open(QIODevice::ReadOnly) || m_reader->file.size() <= 0) {
        QMetaObject::invokeMethod(
            this, [this] { finish(std::unexpected(QStringLiteral("The exported file cannot be read or is empty."))); },
            Qt::QueuedConnection);
        return;
    }
    // The size is fixed from here on. A file that shrinks later fails with a short read; bytes
    // appended later are not sent.
    m_total = m_reader->file.size();
    begin();
}

// Emits `finished` during this call, not later. After the upload has ended it does nothing,
// because finish() reports only once.
void PublishUpload::cancel()
{
    finish(std::unexpected(QStringLiteral("The upload was cancelled.")));
}

void PublishUpload::begin()
{
    Json body = Json::object();
    body["byteCount"] = m_total;
    body["fileName"] = m_fileName.toStdString();
    body["platform"] = m_request.platform.toStdString();
    body["title"] = m_request.title.toStdString();
    body["description"] = m_request.description.toStdString();
    body["tags"] = toJson(QList<QString>(m_request.tags));
    body["target"] = toJson(m_request.target);
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint(QStringLiteral("publish/v1/uploads"));
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = PublishClient::kMaxReplyBytes;
    request.setHeader("Content-Type", "application/json");
    auto encoded = encodeJson(body);
    if (!encoded)
        return finish(std::unexpected(QStringLiteral("The video's texts could not be encoded.")));
    request.body = std::move(*encoded);
    m_caller.send(request, this, [this](const HttpResult& result) {
        // Only a failed exchange is tried again, with the announcement rebuilt from the start; a
        // refusal with a status ends the upload.
        if (!result)
            return retryOrFail(transportText(result.error()), [this] { begin(); });
        if (result->status != 201 && result->status != 200)
            return finish(std::unexpected(PublishClient::failureText(result->status)));
        const auto tree = ServiceCaller::replyObject(result->body);
        if (!tree)
            return finish(std::unexpected(unreadable()));
        JsonObjectReader reader(*tree);
        reader.required("uploadID", m_uploadID);
        const auto offset = offsetIn(*tree, m_total);
        // The id goes into the URL of each later request, so an empty or overlong one is rejected
        // before anything is sent with it.
        if (!reader.ok() || m_uploadID.isEmpty() || m_uploadID.size() > 200 || !offset)
            return finish(std::unexpected(unreadable()));
        // Sending begins where the service says, which need not be 0.
        m_offset = *offset;
        m_failures = 0;
        sendChunk();
    });
}

QFuture<PublishUpload::ChunkRead> PublishUpload::readAt(qint64 offset) const
{
    // The last piece is shorter: if pieces were 8 bytes and the file 20, offset 16 would give 4.
    const qint64 length = std::min(kChunkBytes, m_total - offset);
    // After closeFile() there is no reader. The error comes in a finished future, so the caller
    // handles it like any failed read.
    if (!m_reader)
        return QtFuture::makeReadyFuture(ChunkRead(std::unexpected(QStringLiteral("The exported file is closed."))));
    // Every piece is read on one thread: the heap keeps freed memory per thread
    // that allocated it, so pieces read on whichever pool thread was free left
    // a few freed pieces held on each of them, growing the process by several
    // pieces on a busy machine.
    return DirectWork::run(
        DirectWork::serial(QStringLiteral("oryn.publish.reads")), [reader = m_reader, offset, length]() -> ChunkRead {
            QMutexLocker lock(&reader->mutex);
            QByteArray piece;
            // A short read counts as a failure, because the byte range and the read-ahead offset
            // both rely on a complete piece.
            if (!reader->file.isOpen() || !reader->file.seek(offset)
                || (piece = reader->file.read(length)).size() != length)
                return std::unexpected(
                    QStringLiteral("The exported file could not be read: %1").arg(reader->file.errorString()));
            return piece;
        });
}

// Sends the piece at `m_offset`; replies that leave bytes to send come back here, which forms the
// upload loop.
void PublishUpload::sendChunk()
{
    if (m_done)
        return;
    const qint64 start = m_offset;
    // The piece read ahead is used only if it starts exactly where the service now stands. After a
    // 412 or a lost reply the service may name another offset, and then the piece is read anew.
    QFuture<ChunkRead> piece = m_aheadOffset == start && m_ahead.isValid() ? m_ahead : readAt(start);
    // Forgets the read-ahead whether it was used or not, so a piece for an old offset cannot be
    // picked up later.
    m_ahead = {};
    m_aheadOffset = -1;
    // Numbers this round; a read that ends after a newer round began is dropped, so two rounds
    // never both send.
    const quint64 generation = ++m_sendGeneration;
    // Both outcomes in one continuation, which runs nothing once this upload is
    // gone (a cancel handler on this object would be called with it dead).
    FutureThen::on(piece, this, [this, start, generation](const QFuture<ChunkRead>& done) {
        // Must come before result(), since a cancelled future has no result to take.
        if (done.isCanceled())
            return finish(std::unexpected(QStringLiteral("The upload was cancelled.")));
        if (m_done || generation != m_sendGeneration)
            return;
        ChunkRead read = done.result();
        if (!read)
            return finish(std::unexpected(read.error()));
        putChunk(start, std::move(*read));
    });
}

void PublishUpload::putChunk(qint64 start, QByteArray piece)
{
    // Taken before the piece is moved into the request; the range, the read-ahead and the reply
    // check all depend on it.
    const qint64 length = piece.size();
    HttpRequest request;
    request.method = "PUT";
    request.url = endpoint(QStringLiteral("publish/v1/upload"), m_uploadID);
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = PublishClient::kMaxReplyBytes;
    request.setHeader("Content-Type", "application/octet-stream");
    // The end of the range is inclusive: 8 bytes from offset 8 of 20 give "bytes 8-15/20".
    request.setHeader("Content-Range",
                      QByteArrayLiteral("bytes ") + QByteArray::number(start) + '-'
                          + QByteArray::number(start + length - 1) + '/' + QByteArray::number(m_total));
    request.body = std::move(piece);
    // Reads the next piece while this one travels, betting that the service will accept it. The
    // last piece has no successor, so nothing is read then.
    if (start + length < m_total) {
        m_aheadOffset = start + length;
        m_ahead = readAt(m_aheadOffset);
    }
    m_caller.send(request, this, [this, start, length](const HttpResult& result) {
        // A lost reply does not tell whether the piece arrived, so the service is asked for its
        // offset instead of getting the piece blindly again.
        if (!result)
            return askOffset(transportText(result.error()));
        const int status = result->status;
        if (status != 200 && status != 201 && status != 412)
            return finish(std::unexpected(PublishClient::failureText(status)));
        const auto tree = ServiceCaller::replyObject(result->body);
        const auto offset = tree ? offsetIn(*tree, m_total) : std::nullopt;
        if (!offset)
            return finish(std::unexpected(unreadable()));
        // A 412 names where the service stands; a success must move past this piece.
        if (status != 412 && *offset < start + length)
            return finish(std::unexpected(unreadable()));
        m_offset = *offset;
        // An accepted piece clears the count, while refusals add to it. Lost exchanges use the
        // same counter, so a mix of both also reaches the limit.
        m_failures = status == 412 ? m_failures + 1 : 0;
        if (m_failures >= kMaxAttempts)
            return finish(std::unexpected(QStringLiteral("The publish service kept refusing the upload.")));
        // The offset can go backwards here, as a 412 may name an earlier position.
        Q_EMIT progress(m_offset, m_total);
        if (m_offset < m_total)
            return sendChunk();
        JsonObjectReader reader(*tree);
        reader.required("publishID", m_publishID);
        if (!reader.ok() || m_publishID.isEmpty() || m_publishID.size() > 200)
            return finish(std::unexpected(unreadable()));
        // Polling needs no file, so it is released before listeners hear that the bytes have
        // arrived.
        closeFile();
        Q_EMIT uploaded(m_publishID);
        pollStatus();
    });
}

// Waits, then asks where the service stands and resumes there. If the question is lost too, it
// comes back here with the new reason and a longer wait.
void PublishUpload::askOffset(const QString& reason)
{
    retryOrFail(reason, [this, reason] {
        HttpRequest request;
        request.url = endpoint(QStringLiteral("publish/v1/upload"), m_uploadID);
        request.totalTimeoutMs = m_timeoutMs;
        request.idleTimeoutMs = m_timeoutMs;
        request.maxReplyBytes = PublishClient::kMaxReplyBytes;
        m_caller.send(request, this, [this](const HttpResult& result) {
            if (!result)
                return askOffset(transportText(result.error()));
            if (result->status != 200)
                return finish(std::unexpected(PublishClient::failureText(result->status)));
            const auto tree = ServiceCaller::replyObject(result->body);
            const auto offset = tree ? offsetIn(*tree, m_total) : std::nullopt;
            if (!offset)
                return finish(std::unexpected(unreadable()));
            // The failure count is left as it is: an answer about the offset is no progress, and
            // only an accepted piece resets it.
            m_offset = *offset;
            sendChunk();
        });
    });
}

// Counts the failure before working out the delay, so the first one waits 250 << 1 = 500 ms.
// `again` does not run once the limit is reached.
void PublishUpload::retryOrFail(const QString& reason, const std::function<void()>& again)
{
    if (++m_failures >= kMaxAttempts)
        return finish(std::unexpected(QStringLiteral("The upload failed: %1").arg(reason)));
    // Each attempt waits a little longer: 0.5, 1, 2, 4 s.
    scheduleFor(m_caller.scheduler(), 250LL << m_failures, this, again);
}

void PublishUpload::pollStatus()
{
    HttpRequest request;
    request.url = endpoint(QStringLiteral("publish/v1/publish"), m_publishID);
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = PublishClient::kMaxReplyBytes;
    m_caller.send(request, this, [this](const HttpResult& result) {
        const auto again = [this] {
            // Lost replies and a video still in processing use up the same allowance of polls.
            if (++m_polls >= kMaxStatusPolls)
                return finish(std::unexpected(QStringLiteral("The publish service is still processing the video.")));
            // The wait doubles from 1 s at the first repeat to 16 s at the fifth, then stays at 30
            // s, since 1000 << 5 = 32000 ms is cut down. Capping the shift keeps the value from
            // overflowing after many polls.
            scheduleFor(m_caller.scheduler(), std::min<qint64>(30'000, 1000LL << std::min(m_polls - 1, 5)), this,
                        [this] { pollStatus(); });
        };
        if (!result)
            return again();
        // Unlike a lost reply, any status other than 200 ends the polling at once.
        if (result->status != 200)
            return finish(std::unexpected(PublishClient::failureText(result->status)));
        const auto tree = ServiceCaller::replyObject(result->body);
        PublishResult published;
        // A result that names another video is treated as unreadable, not as news about this one.
        if (!tree || !fromJson(*tree, published) || published.id != m_publishID)
            return finish(std::unexpected(unreadable()));
        // Failed and live are the two final states; any other status leads to another poll.
        if (published.status == PublishResultStatus::failed)
            return finish(std::unexpected(QStringLiteral("The publish service could not publish the video.")));
        if (published.status == PublishResultStatus::live)
            return finish(std::move(published));
        again();
    });
}

void PublishUpload::closeFile()
{
    // A read still running keeps the file open until it ends; nothing waits for it.
    m_ahead = {};
    m_aheadOffset = -1;
    m_reader.reset();
}

void PublishUpload::finish(Outcome outcome)
{
    if (m_done)
        return;
    // Set before the signal goes out, so a handler that calls cancel() finds the upload ended and
    // causes no second report.
    m_done = true;
    closeFile();
    Q_EMIT finished(outcome);
    // Deferred because this often runs inside the object's own reply handlers, which must return
    // before it is destroyed.
    deleteLater();
}

} // namespace oryn
