#pragma once

#include "Core/Models/Publish/PublishResult.h"
#include "Core/Services/Publish/PublishUploadRequest.h"

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class ServiceCaller;

/// One upload to the publish service, from the file on disk to the video being
/// live (see PublishClient for the exchange). The file is sent in pieces of
/// `kChunkBytes`, one at a time, read from disk on a worker as they go (the next
/// piece is read while the current one travels), so memory stays at two pieces
/// whatever the size and the GUI thread never waits for the disk. After a dropped connection or a time-out it asks
/// the service how much it holds and goes on from there. Then it asks for the
/// status, waiting 1, 2, 4 … up to 30 s between questions.
///
/// Reports through `progress` and, once, `finished`; then it deletes itself.
class PublishUpload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kChunkBytes = 8LL * 1024 * 1024;
    static constexpr int kMaxAttempts = 5;
    static constexpr int kMaxStatusPolls = 40;

    PublishUpload(ServiceCaller& caller, QUrl base, PublishUploadRequest request, int timeoutMs,
                  QObject* parent = nullptr);
    ~PublishUpload() override;

    void start();
    /// Stops at once; `finished` reports "The upload was cancelled.".
    void cancel();

    qint64 totalBytes() const { return m_total; }
    qint64 confirmedBytes() const { return m_offset; }

    using Outcome = std::expected<PublishResult, QString>;

Q_SIGNALS:
    void progress(qint64 confirmedBytes, qint64 totalBytes);
    /// The service is processing the file: the upload part is done.
    void uploaded(const QString& publishID);
    void finished(const oryn::PublishUpload::Outcome& outcome);

private:
    struct ChunkReader;
    using ChunkRead = std::expected<QByteArray, QString>;

    void begin();
    void sendChunk();
    void putChunk(qint64 start, QByteArray piece);
    QFuture<ChunkRead> readAt(qint64 offset) const;
    void closeFile();
    void askOffset(const QString& reason);
    void pollStatus();
    void retryOrFail(const QString& reason, const std::function<void()>& again);
    void finish(Outcome outcome);
    QUrl endpoint(const QString& path, const QString& id = {}) const;

    ServiceCaller& m_caller;
    QUrl m_base;
    PublishUploadRequest m_request;
    int m_timeoutMs = 0;
    std::shared_ptr<ChunkReader> m_reader;
    QString m_fileName;
    // The piece read ahead for the offset the service is expected to confirm next.
    QFuture<ChunkRead> m_ahead;
    qint64 m_aheadOffset = -1;
    quint64 m_sendGeneration = 0;
    qint64 m_total = 0;
    qint64 m_offset = 0;
    QString m_uploadID;
    QString m_publishID;
    int m_failures = 0;
    int m_polls = 0;
    bool m_done = false;
};

} // namespace oryn
