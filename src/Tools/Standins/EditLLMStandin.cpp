/*
 * Plays the part of a chat-completion service by matching keywords. chat() takes the last user
 * message, strips fault tags from its front and passes the remainder to readCommand(), which finds
 * the intent in kIntents and has paramsFor() read the parameters from the same text. The result
 * travels as a JSON string inside the assistant message, so a client has to parse twice. Tags,
 * from the command or from the options, then bend the text, the envelope or the status. Apart from
 * the request counter nothing carries over between requests.
 */
#include "Tools/Standins/EditLLMStandin.h"

#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace oryn {

namespace {

// Keywords that name an intent, most specific first; the first hit wins.
struct IntentKeywords {
    const char* intent;
    // Substrings looked for in the lower-cased command, so they must be lower case themselves.
    // Unused slots are nullptr and are skipped by the search.
    std::array<const char*, 4> words;
    const char* summary;
};

// Row order is part of the behaviour. "Clean up the silence" also contains "silence", so
// silence_cleanup has to stand before remove_silences. Stems such as "transcri" catch both
// "transcribe" and "transcription".
constexpr std::array<IntentKeywords, 25> kIntents{{
    {"silence_cleanup",
     {"silence cleanup", "clean up silence", "clean up the silence", nullptr},
     "Silent gaps will be removed or flagged."},
    {"match_frame", {"match frame", nullptr, nullptr, nullptr}, "The source clip at the playhead will be revealed."},
    {"reveal_in_browser",
     {"reveal", "show in browser", nullptr, nullptr},
     "The selected clip's source will be revealed in the browser."},
    {"add_title_card", {"title card", nullptr, nullptr, nullptr}, "A title card will be added at the start."},
    {"clear_creator_style",
     {"clear style", "clear creator style", "remove style", "reset style"},
     "The active creator style will be removed."},
    {"show_creator_library",
     {"creator library", "style library", nullptr, nullptr},
     "The creator style library will open."},
    {"edit_like_clean_tech",
     {"clean tech", "tech review", nullptr, nullptr},
     "The clean tech review style will be applied."},
    {"edit_like_high_energy",
     {"high energy", "high-energy", "challenge", nullptr},
     "The high-energy challenge style will be applied."},
    {"edit_like_kinetic_vlog",
     {"kinetic", "urban vlog", "vlog", nullptr},
     "The kinetic urban vlog style will be applied."},
    {"j_cut", {"j cut", "j-cut", "jcut", nullptr}, "A J-cut will be applied to the selected clip."},
    {"l_cut", {"l cut", "l-cut", "lcut", nullptr}, "An L-cut will be applied to the selected clip."},
    {"create_audition", {"audition", nullptr, nullptr, nullptr}, "An audition will be created for the selected clip."},
    {"append_to_timeline",
     {"append", nullptr, nullptr, nullptr},
     "The selected asset will be appended to the timeline."},
    {"generate_captions", {"caption", "subtitle", nullptr, nullptr}, "Captions will be generated."},
    {"transcribe", {"transcri", nullptr, nullptr, nullptr}, "The dialogue will be transcribed."},
    {"generate_chapters", {"chapter", nullptr, nullptr, nullptr}, "Chapter markers will be inserted."},
    {"score_edit", {"score", "rate my edit", "grade my edit", nullptr}, "The edit will get a quality score."},
    {"pacing_check", {"pacing", "rhythm", nullptr, nullptr}, "The pacing will be analysed."},
    {"beat_sync", {"beat", nullptr, nullptr, nullptr}, "Cuts will be synced to the beat."},
    {"b_roll", {"b-roll", "b roll", "broll", nullptr}, "B-roll will be suggested."},
    {"color_match",
     {"color match", "colour match", "match color", "match colour"},
     "The clips' colours will be matched to the first clip."},
    {"subject_reframe", {"reframe", nullptr, nullptr, nullptr}, "The first clips will be reframed on the subject."},
    {"resequence", {"resequence", "reorder", nullptr, nullptr}, "The clips will be put in a new order."},
    {"remove_silences", {"silence", "silent", "pause", "dead air"}, "Silent pauses will be removed."},
    {"trim_duration", {"trim", "shorten", "cut down", "make it"}, "The edit will be trimmed to the target length."},
}};

// The first decimal number in the text, as written (ASCII digits only).
std::optional<double> firstNumber(const QString& text)
{
    // The lookbehind keeps a match from starting inside a number or after a point: "1.5" gives
    // 1.5, while ".5" alone gives nothing. A minus sign is not captured, so "-12" reads as 12.
    static const QRegularExpression number(QStringLiteral("(?<![0-9.])([0-9]{1,9}(?:\\.[0-9]{1,6})?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// Hand-written codec: the language model's reply parameters, the service's own format.
Json paramsFor(const QString& intent, const QString& lower, const QString& original)
{
    Json params = Json::object();
    if (intent == QLatin1String("remove_silences") || intent == QLatin1String("silence_cleanup")) {
        // A number counts only when the command also speaks of frames: "pauses over 12 frames"
        // gives 12, but "pauses over 2 seconds" leaves the parameter out. Fractions are cut off.
        if (const auto n = firstNumber(lower); n && lower.contains(QLatin1String("frame")))
            params["min_silence_frames"] = qint64(*n);
    } else if (intent == QLatin1String("trim_duration")) {
        if (const auto n = firstNumber(lower)) {
            // "Trim to 1.5 minutes" becomes 90 seconds; without "min" the number is taken as
            // seconds. With no number, target_seconds is absent.
            const bool minutes = lower.contains(QLatin1String("min"));
            params["target_seconds"] = minutes ? *n * 60.0 : *n;
        }
    } else if (intent == QLatin1String("subject_reframe")) {
        // "face" is tested first and wins when both words occur.
        params["subject_type"] = lower.contains(QLatin1String("face")) ? "face"
            : lower.contains(QLatin1String("body"))                    ? "body"
                                                                       : "auto";
    } else if (intent == QLatin1String("generate_captions")) {
        params["caption_style"] = lower.contains(QLatin1String("phrase")) ? "phrase" : "word";
    } else if (intent.startsWith(QLatin1String("edit_like_"))) {
        // The creator's label as the user spelled it: the words after "like".
        const qsizetype at = lower.indexOf(QLatin1String("like "));
        // The position is found in the lower-case text but the label is cut from the original to
        // keep its capitals. In "Edit it like Kinetic Vlog" the match is at 8, so the label starts
        // at 13: "Kinetic Vlog". At most 80 characters are kept.
        if (at >= 0)
            params["creator_name"] = original.mid(at + 5).trimmed().left(80).toStdString();
    }
    return params;
}

QByteArray bodyOf(const Json& value)
{
    return encodeJson(value).value_or(QByteArray("{}"));
}

} // namespace

EditLLMStandin::EditLLMStandin(LoopbackHttpServer& server, EditLLMStandinOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    server.route("GET", "/health", [this](const LoopbackRequest&) {
        LoopbackResponse response;
        response.status = m_options.healthStatus;
        // A 204 reply may not carry a body in HTTP. Any other configured status gets the same "ok"
        // text, error statuses included.
        if (response.status != 204)
            response.body = QByteArrayLiteral("{\"status\":\"ok\"}");
        return response;
    });
    server.route("POST", "/v1/chat/completions", [this](const LoopbackRequest& request) { return chat(request); });
}

EditLLMStandin::~EditLLMStandin() = default;

// Decides which leading words chat() may remove from a command. Matching is case-sensitive;
// "#status:503" passes, while "#status:600" and "#status:abc" do not and so remain command text.
bool EditLLMStandin::isFaultTag(const QString& tag)
{
    static const QStringList plain{QStringLiteral("#fenced"),        QStringLiteral("#prose"),
                                   QStringLiteral("#empty-choices"), QStringLiteral("#no-confidence"),
                                   QStringLiteral("#stall"),         QStringLiteral("#huge")};
    if (plain.contains(tag))
        return true;
    if (!tag.startsWith(QLatin1String("#status:")))
        return false;
    bool ok = false;
    const int status = tag.mid(8).toInt(&ok);
    return ok && status >= 100 && status <= 599;
}

// Hand-written codec: the stand-in answers as the language model does, so its reply is that
// service's layout (intent, params, confidence, friendly_summary), not a record of ours.
QByteArray EditLLMStandin::readCommand(const QString& command)
{
    // Only the search uses the lower-case copy; the original is still needed for the confidence
    // hash and the creator's label.
    const QString lower = command.toLower();
    QString intent = QStringLiteral("unknown");
    QString summary = QStringLiteral("The command was not understood.");
    double confidence = 0.2;
    for (const IntentKeywords& entry : kIntents) {
        const bool hit = std::any_of(entry.words.cbegin(), entry.words.cend(),
                                     [&](const char* word) { return word && lower.contains(QLatin1String(word)); });
        if (hit) {
            intent = QLatin1String(entry.intent);
            summary = QLatin1String(entry.summary);
            // Between 0.76 and 0.95, the same for the same text.
            confidence = 0.95 - double(Fnv1a::hash64(command.toUtf8()) % 20) / 100.0;
            break;
        }
    }
    // "Trim to 30 seconds" ends up as trim_duration with target_seconds 30. When no keyword hit,
    // paramsFor() matches no branch for "unknown" and params is an empty object, never missing.
    Json content = Json::object();
    content["intent"] = intent.toStdString();
    content["params"] = paramsFor(intent, lower, command);
    content["confidence"] = confidence;
    content["friendly_summary"] = summary.toStdString();
    return bodyOf(content);
}

LoopbackResponse EditLLMStandin::chat(const LoopbackRequest& request)
{
    // Counted before validation, so rejected requests are included.
    ++m_chatCount;
    const auto parsed = parseJson(request.body);
    // contains() comes before the indexing because operator[] on a mutable object would insert a
    // missing key. This 400 is sent without the configured delay or any fault.
    if (!parsed || !parsed->is_object() || !parsed->contains("messages") || !(*parsed)["messages"].is_array())
        return LoopbackResponse::json(400, QByteArrayLiteral("{\"error\":\"messages missing\"}"));
    QString command;
    for (const Json& message : (*parsed)["messages"]) {
        // Each user message overwrites the one before, so the last wins. Content that is not a
        // plain string is passed over; if none qualifies, the empty command yields "unknown".
        if (message.is_object() && message.value("role", std::string()) == "user" && message.contains("content")
            && message["content"].is_string())
            command = QString::fromStdString(message["content"].get<std::string>());
    }

    // Leading fault tags, then the command itself.
    QStringList tags;
    // The configured fault goes in first, which matters for the status loop further down.
    if (!m_options.fault.isEmpty())
        tags << m_options.fault;
    QString rest = command.trimmed();
    while (rest.startsWith(u'#')) {
        const qsizetype space = rest.indexOf(u' ');
        const QString tag = space < 0 ? rest : rest.left(space);
        // An unrecognised tag ends the loop and stays in the text. "#fenced #status:500 trim to
        // 30" yields two tags and the command "trim to 30"; "#1 trim" is left whole.
        if (!isFaultTag(tag))
            break;
        tags << tag;
        rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
    }

    LoopbackResponse response;
    response.delayMs = m_options.replyDelayMs;
    // Returns before any reply is built, so other tags have no effect alongside a stall.
    if (tags.contains(QLatin1String("#stall"))) {
        response.behaviour = LoopbackResponse::Behaviour::stall;
        return response;
    }
    // The encoded command is parsed back so that a single field can be removed before it becomes
    // text again.
    Json content = parseJson(readCommand(rest)).value_or(Json::object());
    if (tags.contains(QLatin1String("#no-confidence")))
        content.erase("confidence");
    QByteArray text = bodyOf(content);
    // Fencing precedes the prose, so with both tags the chatter surrounds the fenced block.
    if (tags.contains(QLatin1String("#fenced")))
        text = "```json\n" + text + "\n```";
    if (tags.contains(QLatin1String("#prose")))
        text = "Sure! Here is the command as JSON: " + text + " Let me know if you need anything else.";

    Json choices = Json::array();
    // With this tag "choices" is still present, as an empty array.
    if (!tags.contains(QLatin1String("#empty-choices"))) {
        Json message = Json::object();
        message["role"] = "assistant";
        message["content"] = text.toStdString();
        Json choice = Json::object();
        choice["index"] = 0;
        choice["message"] = std::move(message);
        choice["finish_reason"] = "stop";
        choices.push_back(std::move(choice));
    }
    Json reply = Json::object();
    // Hashed from the full command, tags included, so repeating a request repeats its id.
    reply["id"] = "chatcmpl-" + Fnv1a::hexOfText(command).toStdString();
    reply["object"] = "chat.completion";
    reply["model"] = parsed->value("model", std::string("oryn-edit-llm"));
    reply["choices"] = std::move(choices);
    // The padding alone is one byte over 10 MiB, and the reply remains valid JSON with its usual
    // choices.
    if (tags.contains(QLatin1String("#huge")))
        reply["padding"] = std::string(10 * 1024 * 1024 + 1, 'x');

    int status = 200;
    // The last status tag wins, so one in the command overrides the configured fault:
    // "#status:500" in the options and "#status:429" in the command give 429. The body is still
    // the full completion, whatever the status.
    for (const QString& tag : std::as_const(tags)) {
        if (tag.startsWith(QLatin1String("#status:")))
            status = tag.mid(8).toInt();
    }
    response.status = status;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = bodyOf(reply);
    return response;
}

} // namespace oryn
