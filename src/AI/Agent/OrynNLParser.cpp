/*
 * Asks a language model server over HTTP to turn a typed command into a structured one, and checks
 * whether that server answers. Each call creates an Exchange, a child of the parser that holds the
 * promise, takes its future, then sends the request with the exchange as context. The reply or a
 * scheduled deadline finishes it, and it then deletes itself. Callers see no error details: a bad
 * address, a timeout or an unusable reply comes back as false or an empty optional.
 */
#include "AI/Agent/OrynNLParser.h"

#include "AI/Agent/TimelineContext.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace oryn {

namespace {

// The model's instructions, byte for byte; the timeline's summary continues the last line.
constexpr char kSystemText[] = R"SYS(You are a video editor AI assistant. The user typed a natural-language command.
Respond with ONLY a JSON object (no markdown, no prose) with this shape:
{
  "intent": "<one of: remove_silences | trim_duration | resequence | color_match | subject_reframe | beat_sync | transcribe | generate_captions | b_roll | edit_like_clean_tech | edit_like_kinetic_vlog | edit_like_high_energy | show_creator_library | clear_creator_style | score_edit | generate_chapters | add_title_card | pacing_check | silence_cleanup | j_cut | l_cut | match_frame | reveal_in_browser | append_to_timeline | create_audition | unknown>",
  "params": {
    "min_silence_frames": <int, only for remove_silences>,
    "target_seconds": <float, only for trim_duration>,
    "subject_type": "<face|body|auto, only for subject_reframe>",
    "caption_style": "<word|phrase, only for generate_captions>",
    "creator_name": "<string, for edit_like_* — the archetype label as spelled by user>"
  },
  "confidence": <0.0-1.0>,
  "friendly_summary": "<one sentence describing what will happen>"
}
Intent notes:
- edit_like_clean_tech: applies a clean tech review style — deliberate pacing + clean cuts + neutral grade
- edit_like_kinetic_vlog: applies a kinetic urban vlog style — fast b-roll montage + warm grade
- edit_like_high_energy: applies a high-energy challenge style — fast cuts + hook-first + big reveals
- show_creator_library: opens the full creator style library panel
- clear_creator_style: removes the active creator style override
- score_edit: generates an AI quality score for the current edit
- generate_chapters: inserts chapter markers at narrative beat boundaries
- add_title_card: inserts a branded title card at the start of the timeline
- pacing_check: analyzes edit pacing and surfacess suggestions to improve rhythm
- silence_cleanup: same as remove_silences — removes or flags silent gaps
- j_cut: apply J-cut split edit to selected clip (audio leads video)
- l_cut: apply L-cut split edit to selected clip (audio trails video)
- match_frame: reveal source clip at playhead in the browser panel
- reveal_in_browser: same as match_frame — reveals selected clip source
- append_to_timeline: append selected browser asset to end of timeline
- create_audition: create an audition (multi-take alternates) for selected clip
Timeline context: )SYS";

// One exchange: a promise finished once, by the reply or by the deadline,
// whichever comes first. Deleting the exchange abandons its request.
template <class T>
class Exchange : public QObject {
public:
    Exchange(QObject* parent, Scheduler& scheduler)
        : QObject(parent)
        , m_scheduler(scheduler)
    {
    }
    // Settling here means a caller still waiting gets the empty answer when the parser is
    // destroyed and takes its child exchanges with it. After a normal finish the promise already
    // has its value.
    ~Exchange() override
    {
        m_scheduler.cancel(m_deadline);
        settle(T{});
    }

    QFuture<T> future() { return m_source.future(); }

    void armDeadline(int ms)
    {
        // The guarded pointer turns the task into a no-op if the exchange is gone by the time it
        // runs.
        QPointer<Exchange> self(this);
        m_deadline = m_scheduler.schedule(ms, [self] {
            if (self)
                self->finish(T{});
        });
    }

    // Deletion is requested only by the call that settles the promise, so a late reply or deadline
    // has no second effect. deleteLater is used because this runs inside callbacks that belong to
    // the exchange.
    void finish(T value)
    {
        if (settle(std::move(value)))
            deleteLater();
    }

    /// Finishes from the event loop, never inside the call that started it.
    void finishLater(T value)
    {
        // Used when no request could be made: the caller receives its future first and the answer
        // follows from the event loop, as it would with a real reply.
        QPointer<Exchange> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, value = std::move(value)] {
                if (self)
                    self->finish(value);
            },
            Qt::QueuedConnection);
    }

private:
    bool settle(T value) { return m_source.settle(std::move(value)); }

    Scheduler& m_scheduler;
    FutureSource<T> m_source;
    // Stays 0 on the paths that answer through finishLater, since those return before a deadline
    // is armed.
    Scheduler::TaskId m_deadline = 0;
};

// Accepts status 200 alone, unlike the health check, which takes any 2xx.
std::optional<ParsedNLCommand> readCompletion(const HttpReply& reply)
{
    if (reply.status != 200)
        return std::nullopt;
    return ParsedNLCommand::fromCompletion(reply.body);
}

} // namespace

// A null client means the shared one, resolved here once. A null scheduler is kept as null and
// resolved at each use by scheduler(). Passed-in objects are not owned and must outlive the
// parser.
OrynNLParser::OrynNLParser(HttpClient* http, Scheduler* scheduler, QObject* parent)
    : QObject(parent)
    , m_http(http ? *http : HttpClient::shared())
    , m_scheduler(scheduler)
{
}

Scheduler& OrynNLParser::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

OrynNLParser::~OrynNLParser() = default;

OrynNLParser& OrynNLParser::shared()
{
    // The application object owns the parser, so the QPointer becomes null when that is destroyed
    // instead of dangling.
    static QPointer<OrynNLParser> parser;
    if (!parser)
        parser = new OrynNLParser(nullptr, nullptr, QCoreApplication::instance());
    return *parser;
}

QString OrynNLParser::baseURLText()
{
    // Read anew on each call, so a changed variable applies to the next request. Unset and empty
    // both give the loopback default.
    const QString configured = qEnvironmentVariable(kEnvironmentVariable);
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("http://127.0.0.1:") + QString::number(kDefaultPort);
}

QByteArrayView OrynNLParser::systemText()
{
    // The minus one drops the terminating zero, which would otherwise land between the
    // instructions and the timeline summary.
    return QByteArrayView(kSystemText, qsizetype(sizeof(kSystemText) - 1));
}

std::optional<QUrl> OrynNLParser::endpoint(const QString& path) const
{
    // Base and path are joined as text and then parsed strictly. The host check matters for input
    // such as "localhost:8080", where "localhost" is read as the scheme and no host remains.
    const QUrl url(baseURLText() + path, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    // The policy of the HTTP client decides before anything is sent: plain http
    // only to loopback, no other schemes.
    if (HttpClient::checkTarget(url))
        return std::nullopt;
    return url;
}

// Answers true for a 2xx status from /health, and false for anything else, including silence until
// the deadline.
QFuture<bool> OrynNLParser::checkAvailable()
{
    auto* exchange = new Exchange<bool>(this, scheduler());
    QFuture<bool> future = exchange->future();
    const auto url = endpoint(QStringLiteral("/health"));
    if (!url) {
        exchange->finishLater(false);
        return future;
    }
    HttpRequest request;
    request.url = *url;
    // These limits belong to the HTTP request, while healthAnswerMs below bounds the wait for the
    // future; whichever runs out first decides.
    request.totalTimeoutMs = m_limits.healthRequestMs;
    request.idleTimeoutMs = m_limits.healthRequestMs;
    request.maxReplyBytes = m_limits.maxReplyBytes;
    request.maxRedirects = 0;
    // Armed before sending, so the wait is already bounded when the request starts.
    exchange->armDeadline(m_limits.healthAnswerMs);
    // The exchange is passed as context, which ties the callback to its lifetime; that is why the
    // lambda can hold a plain pointer.
    m_http.send(request, exchange, [exchange](const HttpResult& result) {
        exchange->finish(result && result->status >= 200 && result->status <= 299);
    });
    return future;
}

// The future yields an empty optional when the address is refused, encoding fails, the request
// fails or times out, or the reply cannot be read as a command.
QFuture<std::optional<ParsedNLCommand>> OrynNLParser::parse(const QString& query, const TimelineContext& context)
{
    using Answer = std::optional<ParsedNLCommand>;
    auto* exchange = new Exchange<Answer>(this, scheduler());
    QFuture<Answer> future = exchange->future();
    const auto url = endpoint(QStringLiteral("/v1/chat/completions"));
    if (!url) {
        exchange->finishLater(std::nullopt);
        return future;
    }
    // The instructions end in "Timeline context: ", so the description must follow directly, with
    // nothing in between.
    const std::string system =
        std::string(systemText().data(), size_t(systemText().size())) + context.description().toStdString();
    Json body = Json::object();
    body["model"] = kModel;
    // The user's words travel in their own message, apart from the instructions. Each inner list
    // of string-keyed pairs becomes a JSON object.
    body["messages"] = Json::array(
        {Json{{"role", "system"}, {"content", system}}, Json{{"role", "user"}, {"content", query.toStdString()}}});
    // Caps the length of the completion; one that is cut off here can end before its JSON object
    // closes.
    body["max_tokens"] = 256;
    body["temperature"] = 0.3;
    // Encoding can fail, so it is checked before a request is built or a deadline armed.
    auto encoded = encodeJson(body, JsonStyle::compact());
    if (!encoded) {
        exchange->finishLater(std::nullopt);
        return future;
    }
    HttpRequest request;
    request.url = *url;
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    request.body = *std::move(encoded);
    request.totalTimeoutMs = m_limits.parseMs;
    request.idleTimeoutMs = m_limits.parseMs;
    request.maxReplyBytes = m_limits.maxReplyBytes;
    // The prompt describes the user's timeline: it never follows a redirect away.
    request.carriesCredentials = true;
    request.maxRedirects = 0;
    // The same limit serves the request and the exchange, so the future is answered by then even
    // if the client reports nothing.
    exchange->armDeadline(m_limits.parseMs);
    m_http.send(request, exchange, [exchange](const HttpResult& result) {
        exchange->finish(result ? readCompletion(*result) : std::nullopt);
    });
    return future;
}

} // namespace oryn
