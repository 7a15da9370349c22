#pragma once

#include "Core/Models/Publish/PublishResult.h"

#include <QByteArray>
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
/// and a running digest (`digest()`), so gigabytes pass through in little memory
/// and time. A finished upload is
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

    static constexpr quint64 kDigestSeed = 0x9E3779B97F4A7C15ULL;
    /// A fast order-sensitive digest of `bytes` continuing from `state` (not a
    /// cryptographic hash: it only shows that the bytes arrived whole and in order).
    static quint64 digest(QByteArrayView bytes, quint64 state = kDigestSeed);

    struct Received {
        qint64 byteCount = 0;
        qint64 offset = 0;
        /// digest() of every byte received, in order.
        quint64 digest = kDigestSeed;
        QString title;
        QString platform;
    };
    /// The uploads received so far, by upload id.
    std::optional<Received> upload(const QString& uploadID) const;
    QStringList uploadIDs() const;

private:
    struct Upload {
        Received received;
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
