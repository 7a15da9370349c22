#pragma once

#include "Core/Models/Publish/PublishResult.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// A stand-in of the publish service on a loopback server (the exchange is
/// described with PublishClient). It keeps no uploaded bytes, only their count
/// and SHA-256, so gigabytes pass through in little memory. A finished upload is
/// "processing" for `processingPolls` status questions, then "live".
class PublishServiceStandin : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::function<bool(const QByteArray& authorization)> authorize;
        std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept;
        int processingPolls = 1;
        /// Pieces larger than this are refused with 413.
        qint64 maxChunkBytes = 8LL * 1024 * 1024;
        /// The replies to these pieces (counted from 1 over the stand-in's life) are
        /// lost: the piece is taken in, then the connection drops.
        QList<int> loseRepliesToPieces;
    };

    /// Raises the server's body limit to take pieces of `maxChunkBytes`.
    PublishServiceStandin(LoopbackHttpServer& server, Options options, QObject* parent = nullptr);
    ~PublishServiceStandin() override;

    void setIntercept(std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept);

    struct Received {
        qint64 byteCount = 0;
        qint64 offset = 0;
        QByteArray sha256;
        QString title;
        QString platform;
    };
    /// The uploads received so far, by upload id.
    std::optional<Received> upload(const QString& uploadID) const;
    QStringList uploadIDs() const;

private:
    struct Upload {
        Received received;
        std::unique_ptr<QCryptographicHash> hash;
        QString publishID;
    };
    struct Published {
        PublishResult result;
        int polls = 0;
    };

    LoopbackResponse handle(const LoopbackRequest& request, const QByteArray& route);
    LoopbackResponse create(const LoopbackRequest& request);
    LoopbackResponse put(const LoopbackRequest& request, const QString& id);
    LoopbackResponse offset(const QString& id);
    LoopbackResponse status(const QString& id);
    LoopbackResponse analytics(const QString& id);

    Options m_options;
    LoopbackHttpServer& m_server;
    QHash<QString, std::shared_ptr<Upload>> m_uploads;
    QHash<QString, Published> m_published;
    qint64 m_serial = 0;
    int m_pieces = 0;
};

} // namespace oryn
