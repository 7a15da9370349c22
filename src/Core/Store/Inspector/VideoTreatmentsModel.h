#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The video tab's SPATIAL and REDUCE NOISE sections for one inspected clip.
///
/// Stabilization, rolling shutter, subject reframe, noise reduction and sharpening
/// reach the editor as command texts (VideoInspectorCommands) through the command
/// handler, one per change; the conform mode is an edit of the clip. Only the
/// conform mode is read from the clip; the rest starts from its defaults.
///
/// Main thread only.
class VideoTreatmentsModel : public QObject {
    Q_OBJECT
public:
    VideoTreatmentsModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent = nullptr);

    /// Whether the command handler is bound (the text-sending controls work).
    bool canSendCommands() const { return bool(m_callbacks.onAICommand); }

    bool stabilization() const { return m_stabilization; }
    void setStabilization(bool on);
    const QString& stabilizationMethod() const { return m_method; }
    void setStabilizationMethod(const QString& method);
    /// Translation, rotation (0…10) and zoom (0…100) smoothing; kept here only.
    double smoothing(int index) const { return m_smoothing[static_cast<size_t>(index)]; }
    void setSmoothing(int index, double value);
    bool rollingShutter() const { return m_rollingShutter; }
    void setRollingShutter(bool on);
    bool subjectReframe() const { return m_reframe; }
    void setSubjectReframe(bool on);
    const QString& spatialConformMode() const { return m_conform; }
    /// Sends the mode even when it is already the clip's.
    void setSpatialConformMode(const QString& mode);

    bool reduceNoise() const { return m_noise; }
    void setReduceNoise(bool on);
    double noiseStrength() const { return m_strength; }
    void setNoiseStrength(double value);
    double noiseSharpness() const { return m_sharpness; }
    void setNoiseSharpness(double value);
    bool sharpen() const { return m_sharpen; }
    void setSharpen(bool on);
    double sharpenEdges() const { return m_edges; }
    void setSharpenEdges(double value);

    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    void send(const std::optional<QString>& command);
    static QString storedConform(const std::optional<Clip>& clip);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    bool m_stabilization = false;
    QString m_method = QStringLiteral("smoothcam");
    std::array<double, 3> m_smoothing{2.5, 1.0, 0.0};
    bool m_rollingShutter = false;
    bool m_reframe = false;
    QString m_conform;
    bool m_noise = false;
    double m_strength = 0.5;
    double m_sharpness = 0.5;
    bool m_sharpen = false;
    double m_edges = 0.5;
};

} // namespace oryn
