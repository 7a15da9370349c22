#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class Scheduler;
class SoundPreviewPlayer;

/// The studio's one audio preview: plays a row's fetched file through the sound
/// output, decoded off the GUI thread, until it ends or is stopped. Without an
/// output device (or a file) the preview is a highlight timed on the scheduler
/// for the sound's real length, so the row still shows what would play. Starting
/// another row's preview stops the current one. Main thread.
class GenerativeAudioPreview : public QObject {
    Q_OBJECT
public:
    explicit GenerativeAudioPreview(Scheduler& scheduler, QObject* parent = nullptr);
    ~GenerativeAudioPreview() override;

    /// Starts the preview of row `rowID`: the file at `path` (empty: none) whose
    /// length is `seconds`.
    void play(const QString& rowID, const QString& path, double seconds);
    void stop();

    /// The row previewing now; empty when none.
    const QString& playingRowID() const { return m_rowID; }
    /// True while sound really plays, false during a timed highlight.
    bool isAudible() const;

Q_SIGNALS:
    void changed();

private:
    void highlightFor(double seconds, quint64 serial);
    void finish(quint64 serial);

    Scheduler& m_scheduler;
    std::unique_ptr<SoundPreviewPlayer> m_player;
    QString m_rowID;
    quint64 m_serial = 0;
    quint64 m_timer = 0;
    /// Decodes the row's sound for playing.
    JobSlot<QList<float>> m_decoding{JobRegistry::media()};
};

} // namespace oryn
