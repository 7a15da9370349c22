/*
 * Turns text into spoken WAV files in the background and keeps one result per request id.
 * synthesize() marks the id as running and adds a job; render() does the speech and file work
 * there and returns either a finished or a failed result, which finish() records and announces.
 * Failures travel as ordinary results with an error text, so callers watch a single signal for
 * both outcomes.
 */
#include "AI/Voice/VoiceSynthesisStore.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Speech/SpeechSynthesizer.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace oryn {

namespace {

VoiceoverResult failed(const QString& id, const QString& voiceID, const QString& error)
{
    VoiceoverResult r;
    r.id = id;
    r.voiceID = voiceID;
    r.status = QStringLiteral("failed");
    r.error = error;
    return r;
}

// The queue for stores that are given no registry; they all ask for it by the same name.
JobRegistry& queue()
{
    return JobRegistry::serial(QStringLiteral("oryn.voice-synthesis"));
}

} // namespace

VoiceSynthesisStore::VoiceSynthesisStore(QString folder, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_slot(std::make_unique<JobSlot<VoiceoverResult>>(jobs ? *jobs : queue()))
{
}

VoiceSynthesisStore::~VoiceSynthesisStore() = default;

void VoiceSynthesisStore::synthesize(const QString& id, const QString& text, const QString& voiceID)
{
    // Over-long text fails without a job, so resultChanged is emitted before synthesize() returns.
    // The size is in UTF-16 units: a character outside the basic plane counts as two.
    if (text.size() > SpeechSynthesizer::kMaxTextLength) {
        finish(failed(id, voiceID,
                      QStringLiteral("The text is longer than %1.")
                          .arg(CountText::of(SpeechSynthesizer::kMaxTextLength, u"character"))));
        return;
    }
    m_running.insert(id);
    // The job holds copies of its inputs and the folder and calls render() without capturing this,
    // so it does not touch the store's state.
    m_slot->add([id, text, voiceID, folder = m_folder](JobContext&) { return render(id, text, voiceID, folder); },
                [this](VoiceoverResult result) { finish(result); });
}

// Updates both containers before the signal, so a slot finds the id no longer running and its
// result in place. A later result for the same id replaces the earlier one.
void VoiceSynthesisStore::finish(const VoiceoverResult& result)
{
    m_running.remove(result.id);
    m_results.insert(result.id, result);
    Q_EMIT resultChanged(result.id);
}

VoiceoverResult VoiceSynthesisStore::render(const QString& id, const QString& text, const QString& voiceID,
                                            const QString& folder)
{
    auto speech = SpeechSynthesizer::synthesize(text, voiceID);
    if (!speech)
        return failed(id, voiceID, speech.error());
    InterleavedAudio audio;
    audio.sampleRate = speech->sampleRate;
    audio.channels = 1;
    audio.samples = std::move(speech->samples);
    if (!QDir().mkpath(folder))
        return failed(id, voiceID, QStringLiteral("The folder %1 could not be created.").arg(folder));
    // A fresh name: the request id is the caller's text and never becomes a path.
    const QString path = QDir(folder).filePath(QStringLiteral("voiceover-%1.wav").arg(newUuidString()));
    // A failed write can leave part of a file behind, so it is removed before the error is
    // returned.
    if (auto written = AudioFileWriter::write(audio, path, AudioFileWriter::Kind::wav); !written) {
        QFile::remove(path);
        return failed(id, voiceID, written.error());
    }
    // The length comes from the file itself rather than the sample count, so a result is marked
    // done only if the written header can be parsed.
    const std::optional<double> seconds = wavDurationSeconds(path);
    if (!seconds) {
        QFile::remove(path);
        return failed(id, voiceID, QStringLiteral("The written file could not be read back."));
    }
    VoiceoverResult r;
    r.id = id;
    r.voiceID = voiceID;
    r.durationSeconds = *seconds;
    r.audioURL = QUrl::fromLocalFile(path);
    r.status = QStringLiteral("done");
    return r;
}

// Reads only chunk headers and the format fields, not the sound, and gives none for a file that is
// not RIFF/WAVE or ends too early.
std::optional<double> VoiceSynthesisStore::wavDurationSeconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    // Walks the chunks: "fmt " gives the frame size and rate, "data" the length.
    for (int guard = 0; guard < 64; ++guard) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // Sixteen bytes cover the fields needed here, the rate at offset 4 and the frame size
            // at 12. The read is capped at 64 so that a large declared size cannot demand a large
            // buffer; the remainder is skipped below.
            const QByteArray fmt = file.read(qMin<qint64>(size, 64));
            if (fmt.size() < 16)
                return std::nullopt;
            rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            blockAlign = qFromLittleEndian<quint16>(fmt.constData() + 12);
            if (size > 64 && !file.seek(file.pos() + (size - 64)))
                return std::nullopt;
        } else if (chunk.startsWith("data")) {
            // The length needs both values, so a data chunk that comes before the format, or a
            // zero in either field, gives none instead of a division by zero.
            if (rate == 0 || blockAlign == 0)
                return std::nullopt;
            // A writer that could not seek back leaves the size open: the rest of the file is data.
            const qint64 bytes = size == 0xFFFFFFFFu ? file.size() - file.pos() : qint64(size);
            // The integer division drops an incomplete last frame: 48001 bytes at 2 bytes a frame
            // are 24000 frames, or 1.5 seconds at 16000 Hz.
            return double(bytes / blockAlign) / double(rate);
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            // Other chunks are skipped with their padding to an even length, so a 5-byte chunk
            // moves the position by 6.
            return std::nullopt;
        }
    }
    // Reached after 64 chunks without sound data, which bounds the walk on a malformed file.
    return std::nullopt;
}

} // namespace oryn
