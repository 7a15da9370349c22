#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace oryn {

class AudioOutput;
class Scheduler;

/// Plays one library sound at a time through the machine's sound output, for the
/// library panels' previews. Progress is the output's real position, read on the
/// clock every 50 ms; the preview ends by itself at the sound's end, and with the
/// player. Without an output device nothing plays and `problem` says so.
/// GUI thread.
class SoundPreviewPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 48000;

    explicit SoundPreviewPlayer(Scheduler& clock, QObject* parent = nullptr);
    ~SoundPreviewPlayer() override;

    /// Plays mono samples at kSampleRate from the start, stopping what played.
    bool play(QList<float> mono);
    void stop();
    bool isPlaying() const { return bool(m_output); }
    /// 0 … 1 of the sound played.
    double progress() const;
    const QString& problem() const { return m_problem; }

Q_SIGNALS:
    void changed();
    /// The sound played to its end.
    void finished();

private:
    void poll();

    struct Shared {
        QList<float> samples;
        std::atomic<qint64> position{0};
    };
    Scheduler* m_clock;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<AudioOutput> m_output;
    quint64 m_poll = 0;
    QString m_problem;
};

} // namespace oryn
