#pragma once

#include "AI/Voice/VoiceCommandResult.h"
#include "Platform/Audio/AudioInput.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

class VoiceoverInputSource;

/// Spoken AI commands. Recognised text goes through the same keyword vocabulary as
/// the AI command bar and the local planner: each intent is one command string
/// with the keywords that select it, and the text picks the intent whose keywords
/// it contains most (plain lower-case substrings).
///
/// Listening takes the machine's default sound input at 16 kHz mono while
/// `isListening`; stopping hands what was heard to the speech recogniser on a worker
/// (`isRecognizing`) and the words that come back are submitted as the transcript.
/// A take ends by itself after `kMaxListenSeconds`. Without an input device, or
/// without the recogniser's models, listening is off and `unavailableReason` says
/// why. A transcript may also come in typed, through `submitTranscript`.
/// Main thread only.
class VoiceAssistant : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kMaxListenSeconds = 30;

    using Sink = std::function<void(const float* mono, qint64 frames)>;
    /// Opens the default input delivering 16 kHz mono to `sink`; null when it cannot.
    using InputOpener = std::function<std::unique_ptr<VoiceoverInputSource>(Sink sink)>;
    /// The words in 16 kHz mono samples (on a worker thread).
    using Recognize = std::function<QString(std::vector<qint16> samples)>;

    struct Listening {
        /// The machine's inputs by default.
        std::optional<QList<AudioInput::Device>> inputs;
        /// The machine's default input by default.
        InputOpener opener;
        /// The speech recogniser by default, when its models are installed.
        Recognize recognize;
    };

    explicit VoiceAssistant(QObject* parent = nullptr);
    VoiceAssistant(Listening listening, QObject* parent);
    ~VoiceAssistant() override;

    /// Empty when listening can start; else one sentence for the user (no input
    /// device, no recogniser).
    QString unavailableReason() const;
    bool canListen() const { return unavailableReason().isEmpty(); }
    /// Starts taking the input; the reason when it cannot.
    std::expected<void, QString> startListening();
    /// Stops taking the input and recognises what was heard.
    void stopListening();
    bool isRecognizing() const { return m_recognizing; }
    /// Seconds of sound taken so far in this take.
    double listenedSeconds() const { return double(m_samples.size()) / kSampleRate; }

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
    void take(const float* mono, qint64 frames);

    Listening m_listening;
    std::unique_ptr<VoiceoverInputSource> m_input;
    std::vector<qint16> m_samples;
    bool m_recognizing = false;
    quint64 m_take = 0;
    bool m_isListening = false;
    std::optional<VoiceCommandResult> m_lastResult;
    QString m_transcriptDraft;
    /// The take being recognised; a newer take drops an older one's words.
    JobSlot<QString> m_recognition;
};

} // namespace oryn
