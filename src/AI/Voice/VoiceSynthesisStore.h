#pragma once

#include "AI/Voice/VoiceoverResult.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// Local voice-over synthesis: text and a voice to a WAV file, with the result
/// kept by request id. The speech library is not re-entrant, so requests run one
/// at a time on the store's serial queue, never on the GUI thread. The duration is
/// measured from the file that was written. A text that cannot be spoken (empty,
/// over 20,000 characters, an unknown voice) fails with `error` and leaves no file.
///
/// Main thread only; results arrive on it through `resultChanged`.
class VoiceSynthesisStore : public QObject {
    Q_OBJECT
public:
    /// Writes its files into `folder` (created when missing). `jobs` runs the work;
    /// the store's own serial queue when null.
    explicit VoiceSynthesisStore(QString folder, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~VoiceSynthesisStore() override;

    /// Starts the synthesis of request `id`. Requests run in the order made, so an id
    /// asked twice ends with the later result. A text over the limit is refused at
    /// once, with no job.
    void synthesize(const QString& id, const QString& text, const QString& voiceID);

    const QHash<QString, VoiceoverResult>& results() const { return m_results; }
    bool isRunning(const QString& id) const { return m_running.contains(id); }

    /// The work itself, on the calling thread: synthesis, the WAV written under a
    /// fresh name in `folder`, and its duration read back from the file.
    static VoiceoverResult render(const QString& id, const QString& text, const QString& voiceID,
                                  const QString& folder);
    /// The length of a 16-bit PCM WAV file from its header and data chunk; none when
    /// the file is not one.
    static std::optional<double> wavDurationSeconds(const QString& path);

Q_SIGNALS:
    void resultChanged(const QString& id);

private:
    void finish(const VoiceoverResult& result);

    QString m_folder;
    std::unique_ptr<JobSlot<VoiceoverResult>> m_slot;
    QHash<QString, VoiceoverResult> m_results;
    QSet<QString> m_running;
};

} // namespace oryn
