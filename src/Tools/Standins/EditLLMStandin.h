#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// How the edit-model stand-in behaves apart from the tags in a command.
struct EditLLMStandinOptions {
    /// The status of GET /health (204 by default; 503 plays a service that is down).
    int healthStatus = 204;
    /// Every chat reply waits this long before its first byte.
    int replyDelayMs = 0;
    /// A fault tag ("#prose", "#status:500", …) applied to every chat reply, as if
    /// each command started with it; empty for none.
    QString fault;
};

/// A stand-in of the language-model command service on a loopback server:
/// GET /health and POST /v1/chat/completions. It reads the user's command by
/// keywords into one of the named intents with its parameters, a confidence and a
/// summary, so the same text always gets the same answer.
///
/// A command may start with fault tags that make the reply misbehave on purpose:
/// "#status:<n>" (that status, normal body), "#fenced" (content in a fenced
/// block), "#prose" (a sentence around the object), "#empty-choices",
/// "#no-confidence", "#stall" (never answers) and "#huge" (a body over 10 MB).
class EditLLMStandin : public QObject {
    Q_OBJECT

public:
    explicit EditLLMStandin(LoopbackHttpServer& server, EditLLMStandinOptions options = {}, QObject* parent = nullptr);
    ~EditLLMStandin() override;

    /// The reply content the stand-in gives for a command without tags: a JSON
    /// object with "intent", "params", "confidence" and "friendly_summary".
    static QByteArray readCommand(const QString& command);
    /// Whether `tag` is one of the fault tags (with "#status:" followed by 100…599).
    static bool isFaultTag(const QString& tag);

    /// Chat requests answered so far.
    int chatCount() const { return m_chatCount; }

private:
    LoopbackResponse chat(const LoopbackRequest& request);

    EditLLMStandinOptions m_options;
    int m_chatCount = 0;
};

} // namespace oryn
