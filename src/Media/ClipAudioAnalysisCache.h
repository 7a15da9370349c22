#pragma once

#include "Core/Models/Audio/ClipAudioAnalysis.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class WaveformCache;
template <class T>
class JobSlot;

/// The editor's automatic clip audio analysis: one ClipAudioAnalysis per clip id,
/// measured once the first time a clip is shown, and the clips whose analysis runs
/// now. It also keeps the loudness outlines the audio tab draws (a WaveformCache).
///
/// Measuring runs on the media pool as a job of its clip (owner the clip's id, kind
/// `kJobKind`), so deleting the clip cancels it; a measurement cancelled that way
/// stores nothing. Results come back on the main thread. Going away cancels every
/// read still running, whose results are then dropped. In memory only. Main thread
/// only.
class ClipAudioAnalysisCache : public QObject {
    Q_OBJECT
public:
    /// Measures one file (runs on a worker thread; `cancel` asks it to stop).
    using Analyzer = std::function<ClipAudioAnalysis(const QString& path, const std::atomic<bool>& cancel)>;

    /// The kind of the measuring jobs (`JobKey`).
    static constexpr QLatin1String kJobKind{"clipAudioAnalysis"};

    explicit ClipAudioAnalysisCache(QObject* parent = nullptr);
    ClipAudioAnalysisCache(Analyzer analyzer, QObject* parent = nullptr);
    ~ClipAudioAnalysisCache() override;

    /// The cache of `store`'s window, made on first use (a child of the store).
    static ClipAudioAnalysisCache& of(EditorStore& store);

    const QHash<QString, ClipAudioAnalysis>& clipAudioAnalysisCache() const { return m_results; }
    const QSet<QString>& analyzing() const { return m_inFlight; }
    bool isAnalyzing(const QString& clipID) const { return m_inFlight.contains(clipID); }
    std::optional<ClipAudioAnalysis> analysis(const QString& clipID) const;

    /// Starts measuring `path` for `clipID` unless the clip has a result or one is
    /// running. An empty path (no media) stores nothing: the clip stays not measured.
    void request(const QString& clipID, const QString& path);

    WaveformCache& waveforms() const { return *m_waveforms; }

Q_SIGNALS:
    /// A clip's result arrived or its running state changed.
    void changed(const QString& clipID);

private:
    Analyzer m_analyzer;
    QHash<QString, ClipAudioAnalysis> m_results;
    QSet<QString> m_inFlight;
    std::unique_ptr<JobSlot<std::optional<ClipAudioAnalysis>>> m_jobs;
    WaveformCache* m_waveforms;
};

} // namespace oryn
