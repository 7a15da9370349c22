#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// A stand-in of the channel-reference service on a loopback server: it resolves
/// addresses, searches and computes style DNA for made-up channels. Names are
/// put together from syllables, never real ones; every value follows from the
/// request alone (a channel's style DNA from its id, within the ranges of the
/// curated creator catalogue), so two runs answer alike.
///
/// A failure switch makes it misbehave on purpose, for tests and demos.
class ChannelReferenceStandin : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        none,
        /// Resolve answers 404 with a body that holds only "error".
        resolveNotFound,
        /// Style DNA answers 500.
        styleDNAServerError,
        /// Every reply is cut-off JSON.
        malformedJSON,
        /// Every reply waits slowDelayMs before its first byte.
        slowReply,
        /// Every reply carries a body of more than 4 MB.
        hugeBody,
    };

    explicit ChannelReferenceStandin(LoopbackHttpServer& server, QObject* parent = nullptr);
    ~ChannelReferenceStandin() override;

    void setFailure(Failure failure) { m_failure = failure; }
    Failure failure() const { return m_failure; }
    void setSlowDelayMs(int delayMs) { m_slowDelayMs = delayMs; }
    /// "none", "resolve-404", "style-dna-500", "malformed-json", "slow", "huge-body".
    static std::optional<Failure> failureNamed(const QString& name);

    /// The decoded values of the latest requests, as the service understood them.
    const QString& lastResolvedAddress() const { return m_lastAddress; }
    const QString& lastQuery() const { return m_lastQuery; }
    const QString& lastChannelId() const { return m_lastChannelId; }

    /// The made-up name and id the stand-in gives the channel behind `seed`.
    static QString channelIdFor(const QString& seed);
    static QString channelNameFor(const QString& channelId);

private:
    LoopbackResponse resolve(const LoopbackRequest& request);
    LoopbackResponse search(const LoopbackRequest& request);
    LoopbackResponse styleDNA(const LoopbackRequest& request);
    LoopbackResponse finish(LoopbackResponse response) const;

    Failure m_failure = Failure::none;
    int m_slowDelayMs = 3000;
    QString m_lastAddress;
    QString m_lastQuery;
    QString m_lastChannelId;
};

} // namespace oryn
