#pragma once

#include "AI/Agent/ParsedNLCommand.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace oryn {

class HttpClient;
class Scheduler;
struct TimelineContext;

/// How long the command parser waits, and how much it reads.
struct NLParserLimits {
    /// The health request gives up after this.
    int healthRequestMs = 2'000;
    /// The availability answer comes at the latest this long after asking.
    int healthAnswerMs = 3'000;
    /// A parse answers nothing once this has passed without a usable reply.
    int parseMs = 10'000;
    /// Longer replies are abandoned and read as no reply.
    qint64 maxReplyBytes = 64 * 1024;
};

/// The client of the optional language-model command service, which reads a
/// typed command into a named intent over the chat-completions protocol.
///
/// The service's base URL is read from ORYN_EDIT_LLM_URL at every call (else the
/// local machine, port 8105). Requests go through the product's HTTP client, so
/// plain http reaches only a loopback host: the prompt carries the timeline's role
/// names, and nothing is sent to a base URL the policy refuses. Every failure
/// answers false or nothing and the caller falls back to the keyword router.
/// Nothing of a command or a reply is logged.
///
/// Threading: the GUI thread. Nothing here waits: answers arrive as futures,
/// finished from the event loop, by their deadlines at the latest (measured on the
/// given scheduler, so tests move a fake clock).
class OrynNLParser : public QObject {
    Q_OBJECT
public:
    /// `http` and `scheduler` must outlive the parser; none gives the shared ones.
    explicit OrynNLParser(HttpClient* http = nullptr, Scheduler* scheduler = nullptr, QObject* parent = nullptr);
    ~OrynNLParser() override;

    /// The parser the editor uses, on the shared HTTP client and scheduler.
    static OrynNLParser& shared();

    void setLimits(const NLParserLimits& limits) { m_limits = limits; }
    const NLParserLimits& limits() const { return m_limits; }

    /// Whether the service answers its health check with a 2xx status in time.
    QFuture<bool> checkAvailable();
    /// The model's reading of `query` over the timeline `context`; nothing on any
    /// failure (no service, late, a status other than 200, an odd reply).
    QFuture<std::optional<ParsedNLCommand>> parse(const QString& query, const TimelineContext& context);

    /// The base URL as configured now, before any path is added.
    static QString baseURLText();
    /// The fixed instructions that open every system message.
    static QByteArrayView systemText();
    /// The model name sent with every request.
    static constexpr const char* kModel = "oryn-edit-llm";
    static constexpr const char* kEnvironmentVariable = "ORYN_EDIT_LLM_URL";
    static constexpr int kDefaultPort = 8105;

private:
    std::optional<QUrl> endpoint(const QString& path) const;

    Scheduler& scheduler() const;

    HttpClient& m_http;
    /// None: the shared scheduler as it is at each call.
    Scheduler* m_scheduler = nullptr;
    NLParserLimits m_limits;
};

} // namespace oryn
