#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <span>

namespace oryn {

/// One recognised word: its text, where it starts in the audio given and how long
/// it lasts (seconds), and the recogniser's confidence (its posterior, 0…1).
struct RecognizedWord {
    QString text;
    double startSeconds = 0;
    double durationSeconds = 0;
    float confidence = 0;

    bool operator==(const RecognizedWord&) const = default;
};

/// Continuous speech recognition with CMU Sphinx (pocketsphinx) and its US English
/// acoustic model, language model and dictionary.
///
/// Silence, sentence marks and filler noises are left out and alternative
/// pronunciations ("read(2)") are reported as the word. Words come at the decoder's
/// frame rate of 100 a second.
///
/// A recogniser holds about 115 MB of models; it is not thread-safe, so each thread
/// that recognises makes its own.
class SpeechRecognizer {
public:
    /// The folder Debian's pocketsphinx-en-us installs its models in.
    static QString defaultModelFolder();
    /// A recogniser for `locale` ("en-us"; other English locales use it too) from the
    /// models below `modelFolder`; none when the models are not there.
    static std::unique_ptr<SpeechRecognizer> create(const QString& locale = QStringLiteral("en-us"),
                                                    const QString& modelFolder = defaultModelFolder());
    /// The models for `locale` are installed below `modelFolder`.
    static bool isAvailable(const QString& locale = QStringLiteral("en-us"),
                            const QString& modelFolder = defaultModelFolder());

    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    /// The words in 16 kHz mono signed 16-bit `samples`, in order. Stops early,
    /// with what it has, when `cancel` is set.
    QList<RecognizedWord> recognize(std::span<const qint16> samples, const std::atomic<bool>* cancel = nullptr);

    /// The same in pieces, so long audio is never held whole: begin(), feed() the
    /// samples as they decode, then finish() for the words (times from the first
    /// sample fed). Pauses of 0.6 s or more split the audio into utterances, and the
    /// quiet inside a pause is not decoded.
    bool begin();
    void feed(std::span<const qint16> samples);
    QList<RecognizedWord> finish();

    static constexpr int kSampleRate = 16000;

private:
    void takeFrame(std::span<const qint16> frame);
    void decode(std::span<const qint16> samples);
    void endUtterance();

    struct State;
    explicit SpeechRecognizer(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
