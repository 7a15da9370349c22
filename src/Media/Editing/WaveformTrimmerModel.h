#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Editing/SilenceStretch.h"
#include "Media/Editing/WaveformTrimmerData.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct WaveformAnalysis;
template <class T>
class JobSlot;

/// The waveform trimmer behind its view: it reads the whole media file's sound on
/// a worker (WaveformAnalysis), then holds the envelope, the silence hints, the
/// trim handles and the trimmer's own playhead, all in seconds of the file.
///
/// A file that cannot be read leaves an empty envelope flagged offline, over the
/// asset's own length; the handles and buttons keep working. Without an asset the
/// trimmer stays empty and its actions do nothing. Main thread; the load is
/// dropped with the model.
class WaveformTrimmerModel : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kBucketCount = 200;
    /// How far a silence hint dims the envelope.
    static constexpr float kSilenceDim = 0.05f;
    static constexpr double kMinimumGap = 0.1;

    using Commit = std::function<void(double inSeconds, double outSeconds)>;

    WaveformTrimmerModel(std::optional<MediaAsset> asset, double initialIn, double initialOut, double frameRate,
                         double silenceThresholdDB, JobRegistry& jobs, QObject* parent = nullptr);
    ~WaveformTrimmerModel() override;

    void setOnCommit(Commit commit) { m_onCommit = std::move(commit); }
    /// Starts reading the file (once); without an asset it only ends the loading.
    void load();

    const std::optional<MediaAsset>& asset() const { return m_asset; }
    bool isLoading() const { return m_isLoading; }
    float progress() const { return m_progress; }
    /// The file could not be read ("Media offline").
    bool isOffline() const { return m_offline; }
    const std::optional<WaveformTrimmerData>& waveData() const { return m_waveData; }
    const QList<SilenceStretch>& silences() const { return m_silences; }
    /// The envelope with the silence hints dimmed where they lie in the file.
    QList<float> displaySamples() const;
    double playheadSeconds() const { return m_playhead; }

    // The handle rules; `x` is measured from the area's left edge, `width` its width.
    void dragIn(double x, double width);
    void dragOut(double x, double width);
    void tap(double x, double width);
    void reset();
    /// Hands the trim to the commit callback; nothing while there is no envelope.
    void apply();

    /// "m:ss.hh" with truncated hundredths; "—" for a value that is not finite.
    static QString formatSeconds(double seconds);

Q_SIGNALS:
    void changed();

private:
    struct Loaded;
    void finish(const Loaded& loaded);
    double timeAt(double x, double width) const;

    std::optional<MediaAsset> m_asset;
    double m_initialIn;
    double m_initialOut;
    double m_frameRate;
    double m_threshold;
    std::unique_ptr<JobSlot<std::shared_ptr<const Loaded>>> m_job;
    Commit m_onCommit;
    bool m_started = false;
    bool m_isLoading = true;
    bool m_offline = false;
    float m_progress = 0;
    std::optional<WaveformTrimmerData> m_waveData;
    QList<SilenceStretch> m_silences;
    double m_playhead = 0;
};

} // namespace oryn
