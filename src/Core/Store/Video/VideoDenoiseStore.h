#pragma once

#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The video denoise panel's settings and its noise-floor measurement (see
/// `NoiseFloorAnalysis`).
///
/// The measurement runs on a worker and reads the clip's own picture; when it
/// ends, its suggested luma and chroma amounts are written into the settings and
/// handed to `onCommit` once, as one change of the settings the panel is bound
/// to. A clip whose pictures cannot be read gets no floors and no suggestion:
/// `failureMessage()` says so.
class VideoDenoiseStore : public QObject {
    Q_OBJECT
public:
    using Commit = std::function<void(const VideoDenoiseSettings&)>;

    explicit VideoDenoiseStore(JobRegistry& jobs, VideoDenoiseSettings settings = {}, Commit onCommit = {},
                               QObject* parent = nullptr);
    ~VideoDenoiseStore() override;

    const VideoDenoiseSettings& settings() const { return m_settings; }
    /// −1 until a measurement has finished.
    double noiseFloorLuma() const { return m_floorLuma; }
    double noiseFloorChroma() const { return m_floorChroma; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& failureMessage() const { return m_failure; }
    /// What the last measurement left as it was, and why (a clean picture, amounts
    /// already set); none when it changed the settings or failed.
    const std::optional<QString>& noteMessage() const { return m_note; }

    /// Replaces the settings (the panel's controls); hands them on when they changed.
    void setSettings(const VideoDenoiseSettings& settings);
    /// Measures `source`; nothing happens without one. A noisy picture's
    /// measurement switches the denoise on at the suggested amounts, handed on
    /// once; a clean one changes nothing and says so (`noteMessage`).
    void analyze(const std::optional<ClipAnalysisSource>& source);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<std::pair<double, double>, QString>>> m_slot;
    VideoDenoiseSettings m_settings;
    Commit m_onCommit;
    double m_floorLuma = -1;
    double m_floorChroma = -1;
    bool m_isAnalyzing = false;
    std::optional<QString> m_failure;
    std::optional<QString> m_note;
};

} // namespace oryn
