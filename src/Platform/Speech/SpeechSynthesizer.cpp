#include "Platform/Speech/SpeechSynthesizer.h"

#include "Platform/Foundation/CountText.h"

#include <espeak-ng/speak_lib.h>

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

namespace oryn {

namespace {

QMutex& libraryLock()
{
    static QMutex lock;
    return lock;
}

// Initialised once, under the lock; the sample rate, or 0 when the library failed.
int sampleRate()
{
    static int rate = [] {
        // Synchronous output: the samples come back through the callback, nothing is played.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        return r > 0 ? r : 0;
    }();
    return rate;
}

int collect(short* samples, int count, espeak_EVENT* events)
{
    if (samples && count > 0 && events) {
        auto* sink = static_cast<std::vector<short>*>(events->user_data);
        if (sink)
            sink->insert(sink->end(), samples, samples + count);
    }
    return 0; // keep going
}

bool selectVoice(const QString& voiceID)
{
    const QByteArray name = voiceID.toUtf8();
    // A name with a path separator could make the library read a file of its own choosing.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(".."))
        return false;
    return espeak_SetVoiceByName(name.constData()) == EE_OK;
}

} // namespace

bool SpeechSynthesizer::hasVoice(const QString& voiceID)
{
    QMutexLocker lock(&libraryLock());
    return sampleRate() > 0 && selectVoice(voiceID);
}

std::expected<SpeechSynthesizer::Speech, QString>
SpeechSynthesizer::synthesize(const QString& text, const QString& voiceID, int wordsPerMinute)
{
    if (text.trimmed().isEmpty())
        return std::unexpected(QStringLiteral("There is no text to speak."));
    if (text.size() > kMaxTextLength)
        return std::unexpected(
            QStringLiteral("The text is longer than %1.").arg(CountText::of(kMaxTextLength, u"character")));

    QMutexLocker lock(&libraryLock());
    const int rate = sampleRate();
    if (rate <= 0)
        return std::unexpected(QStringLiteral("The speech synthesizer could not start."));
    if (!selectVoice(voiceID))
        return std::unexpected(QStringLiteral("There is no voice named \u201C%1\u201D.").arg(voiceID));

    // Every call sets the rate: the library keeps the last one for the next caller.
    espeak_SetParameter(espeakRATE, wordsPerMinute > 0 ? std::clamp(wordsPerMinute, 80, 450) : 175, 0);
    std::vector<short> pcm;
    espeak_SetSynthCallback(collect);
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR status =
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
    espeak_Synchronize();
    if (status != EE_OK)
        return std::unexpected(QStringLiteral("The speech synthesizer refused the text."));
    if (pcm.empty())
        return std::unexpected(QStringLiteral("The speech synthesizer produced no sound."));

    Speech audio;
    audio.sampleRate = rate;
    audio.samples.reserve(qsizetype(pcm.size()));
    for (short s : pcm)
        audio.samples.append(float(s) / 32768.0f);
    return audio;
}

} // namespace oryn
