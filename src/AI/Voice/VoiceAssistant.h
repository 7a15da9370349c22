#pragma once

#include "AI/Voice/VoiceCommandResult.h"

#include <QObject>

namespace oryn {

/// Spoken AI commands. Recognised text goes through the same keyword vocabulary as
/// the AI command bar and the local planner: each intent is one command string
/// with the keywords that select it, and the text picks the intent whose keywords
/// it contains most (plain lower-case substrings).
///
/// Listening to a microphone waits for a recogniser on live input; until then a
/// transcript comes in through `submitTranscript`. Main thread only.
class VoiceAssistant : public QObject {
    Q_OBJECT
public:
    explicit VoiceAssistant(QObject* parent = nullptr);

    bool isListening() const { return m_isListening; }
    const std::optional<VoiceCommandResult>& lastResult() const { return m_lastResult; }
    const QString& transcriptDraft() const { return m_transcriptDraft; }

    /// Takes a finished transcript: sets the draft, resolves it and keeps the result.
    VoiceCommandResult submitTranscript(const QString& text);

    /// The command for `text`: the best intent (ties go to the one listed first),
    /// its confidence, and up to three other matching commands, best first. Text
    /// that matches no keyword resolves to nothing with confidence 0.
    static VoiceCommandResult resolve(const QString& text);
    /// Every command the assistant can resolve to, in table order.
    static QList<QString> commands();

Q_SIGNALS:
    void changed();

private:
    bool m_isListening = false;
    std::optional<VoiceCommandResult> m_lastResult;
    QString m_transcriptDraft;
};

} // namespace oryn
