/*
 * Plays one row's sound at a time, or just marks the row for a given time when there is no sound
 * to play. play() decodes the file and hands the samples to the player; if either fails, a timer
 * ends the row instead. Each play() and stop() raises m_serial, and late decodes and timers that
 * carry an older number are ignored.
 */
#include "AI/Studio/GenerativeAudioPreview.h"

#include "Core/Store/Audio/SoundPreviewPlayer.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QPointer>

#include <cmath>

namespace oryn {

namespace {

// A preview plays at most this much of a file, so a long file never fills memory.
constexpr qint64 kMaxPreviewSamples = qint64(SoundPreviewPlayer::kSampleRate) * 600;

// A file that cannot be opened gives an empty list, and a read that breaks off keeps the samples
// so far.
QList<float> decode(const QString& path)
{
    QList<float> mono;
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return mono;
    (void)(*reader)->readMonoFloat(SoundPreviewPlayer::kSampleRate, [&](std::span<const float> samples) {
        mono.append(QList<float>(samples.begin(), samples.end()));
        // Checked after the append, so the last block is kept whole and the list may run slightly
        // over the limit.
        return mono.size() < kMaxPreviewSamples;
    });
    return mono;
}

} // namespace

GenerativeAudioPreview::GenerativeAudioPreview(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_player(std::make_unique<SoundPreviewPlayer>(scheduler))
{
    connect(m_player.get(), &SoundPreviewPlayer::finished, this, [this] { finish(m_serial); });
}

GenerativeAudioPreview::~GenerativeAudioPreview()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
}

// False while a row is still decoding or is only highlighted.
bool GenerativeAudioPreview::isAudible() const
{
    return m_player->isPlaying();
}

void GenerativeAudioPreview::play(const QString& rowID, const QString& path, double seconds)
{
    stop();
    m_rowID = rowID;
    // stop() has already raised the number once, so from 4 this play gets 6.
    const quint64 serial = ++m_serial;
    Q_EMIT changed();
    if (path.isEmpty())
        return highlightFor(seconds, serial);
    m_decoding.start([path](JobContext&) { return decode(path); },
                     [this, serial, seconds](QList<float> mono) {
                         if (serial != m_serial)
                             return;
                         // Worked out before the samples are moved into the player, since the
                         // fallback below still needs it.
                         const double length =
                             mono.isEmpty() ? seconds : double(mono.size()) / SoundPreviewPlayer::kSampleRate;
                         if (mono.isEmpty() || !m_player->play(std::move(mono)))
                             return highlightFor(length, serial);
                         // A second signal for the same row, because isAudible() can change only
                         // now.
                         Q_EMIT changed();
                     });
}

void GenerativeAudioPreview::highlightFor(double seconds, quint64 serial)
{
    // NaN and infinity become 0, as clamp would let NaN through to the integer conversion; 2.5
    // gives 2500 and a negative length 0.
    const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86'400.0) : 0.0;
    QPointer<GenerativeAudioPreview> self(this);
    m_timer = m_scheduler.schedule(qint64(bounded * 1000), [self, serial] {
        if (self)
            self->finish(serial);
    });
}

void GenerativeAudioPreview::finish(quint64 serial)
{
    // An empty row means the preview has already ended, so a second end signal does nothing.
    if (serial != m_serial || m_rowID.isEmpty())
        return;
    m_timer = 0;
    m_player->stop();
    m_rowID.clear();
    Q_EMIT changed();
}

void GenerativeAudioPreview::stop()
{
    if (m_timer) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
    }
    m_player->stop();
    // Makes a decode still under way drop its result, even when no new play follows.
    ++m_serial;
    if (!m_rowID.isEmpty()) {
        m_rowID.clear();
        Q_EMIT changed();
    }
}

} // namespace oryn
