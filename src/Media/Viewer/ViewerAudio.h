#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace oryn {

class AudioOutput;
class MixMeterTaps;
class PlaybackEngine;
struct AudioPostModel;
struct Composition;
struct TimelineSoundSnapshot;

/// The sound of the viewer: while the engine plays forward at normal rate, the
/// source's mixed audio from the playhead on is decoded on a worker thread into a
/// short buffer that the sound output pulls. Every buffer handed out goes through
/// the shared audio meter tap first, so the meters show what is heard.
///
/// The engine's playhead stays the only clock for the picture. Pausing, stopping,
/// seeking (any playhead move other than the next frame) and a change of source
/// drop the buffered sound and start again at the playhead. Reverse, shuttle
/// rates other than 1× and scrubbing play no sound.
///
/// Playing on, the sound keeps in step with the picture without starting again:
/// a device that played silence where the ring had nothing yet (at the start, or
/// after an underflow), or an output that was held up, skips on to where the
/// picture is, keeping what was decoded ahead, and the decoder renders on from
/// there; so a ring that fills slowly is still heard. Only sound that ran more than
/// three quarters of a second ahead of a held-up picture starts again at the
/// playhead, and the device plays on meanwhile.
///
/// Without an output device (or with `Output::none`) playback stays silent and the
/// engine's clock hands out the audio instead: each tick takes the samples of the
/// frames it moved, writes them to the tap and drops them, so the meters still
/// measure the mix.
///
/// The decoded sound waits in a ring that the decoder fills and the output reads
/// without a lock: the device's callback copies from it and neither allocates nor
/// locks; the decoder hands what the device took to the meter tap a few
/// milliseconds later. (Without a device, or for a holder that pulls, the tap
/// sees each buffer as it is handed out.)
///
/// A new timeline sound while playing does not interrupt it: the decoder builds the
/// new mix on its own thread and swaps it in at the next block. A mixer change of
/// levels only (faders, pans, sends, the master fader) is posted to the playing mix
/// without a lock; any other mixer change builds a new mix the same way.
///
/// Threads: create and use on the main thread. The destructor stops the output and
/// waits for the decoder.
class ViewerAudio : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannelCount = 2;

    enum class Output {
        device, ///< the default output device when there is one
        none, ///< never open a device
        pulled, ///< no device: whoever holds the player pulls with `pull` (as a device would)
    };

    explicit ViewerAudio(PlaybackEngine& engine, Output output = Output::device, QObject* parent = nullptr);
    ~ViewerAudio() override;

    /// What to play; null (or a composition without sound) plays nothing. With a
    /// timeline's sound, that is what is heard: the timeline mix with its
    /// monitoring (bus and clip solo and mute, the master fader), built on the
    /// decoder thread, never on the caller's.
    void setSource(std::shared_ptr<const Composition> source, std::shared_ptr<const TimelineSoundSnapshot> sound = {});
    /// A media file as it is; its composition is built on the decoder thread.
    void setSourceFile(const QString& filePath);
    /// The mixer the timeline sound plays with from now on, in place of the one its
    /// snapshot carries (the window's mixer store keeps it current).
    void setMixer(const AudioPostModel& mixer);

    /// Whether sound is being produced (playing forward at 1× with a source).
    bool isActive() const { return m_active; }
    /// Whether an output device plays it (false: silent, clock-driven).
    bool hasDevice() const;
    /// Whether something other than the engine's clock takes the sound (a device, or
    /// the holder for `Output::pulled`).
    bool isPulled() const { return m_output != nullptr || m_outputMode == Output::pulled; }
    /// Decoded frames waiting to be played.
    qint64 bufferedFrames() const;
    /// First sample frame of the current run (where the last flush started).
    qint64 startSample() const { return m_startSample; }
    /// Frames the output took since the last flush (a device, the holder or, without
    /// either, the clock): sound, the silence a device played where it had none, and
    /// what was skipped to keep up with the picture.
    qint64 playedFrames() const;

    /// Hands out up to `frames` decoded frames (interleaved stereo) after writing
    /// them to the meter tap, as the output device does; returns how many. A holder
    /// that plays silence for the rest is held to the picture by the clock (it skips
    /// on when it falls behind). Any one thread at a time; lock-free apart from the
    /// meter tap.
    qint64 pull(float* interleaved, qint64 frames);

    /// The bus and master taps of the playing mix (the mixer's meters listen to them).
    const std::shared_ptr<MixMeterTaps>& meterTaps() const;

    /// Stereo frames the decoder keeps ahead of the output.
    static constexpr qint64 kBufferFrames = kSampleRate / 2;

    /// How much later than the picture the sound is heard (a monitor screen that
    /// shows pictures late), 0…500 ms: each run starts the mix that much before the
    /// playhead. A change restarts the sound at the playhead.
    void setOutputDelay(double milliseconds);
    qint64 outputDelayFrames() const { return m_delayFrames; }

Q_SIGNALS:
    /// The decoder filled the buffer, or reached the end of the source, for the
    /// current run.
    void bufferFilled();
    /// The timeline sound was built and these clip files could not be read (their
    /// clips play silent); each build reports what it found.
    void unreadableSources(const QStringList& paths);

private:
    struct Shared;
    void update();
    void playheadMoved(qint64 frame);
    enum class Restart { droppingTheOutput, keepingTheOutput };
    void restart(Restart how = Restart::droppingTheOutput);
    void flush();
    void consumeOnClock(qint64 fromFrame, qint64 toFrame);
    qint64 sampleAt(qint64 frame) const;

    PlaybackEngine& m_engine;
    Output m_outputMode;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<AudioOutput> m_output;
    bool m_outputOpened = false;
    bool m_active = false;
    qint64 m_lastFrame = 0;
    qint64 m_startSample = 0;
    qint64 m_delayFrames = 0;
    std::vector<float> m_clockBuffer;
    QThreadPool m_pool;
};

} // namespace oryn
