#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Video/ScalerConfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class SmartReframeEngine;
class SubjectDetector;
struct FrameReframeData;

/// The clip the scaler's subject reframe analyses: the clip, its media file and the
/// timeline's frame rate.
struct ScalerReframeContext {
    Clip clip;
    QString assetPath;
    double frameRate = 30.0;
};

/// One chip of the scaler's target sizes.
struct ScalerTargetPreset {
    QString name;
    qint64 width = 0;
    qint64 height = 0;
};

/// The video scaler's state: the working configuration, the eight target sizes,
/// the reframe context and the subject reframe that sets the crops and offsets
/// from where the clip's subject sits. One per editor session; main thread only.
/// Every change of `config`, `isReframing` or `reframeProgress` emits `changed`;
/// setting the reframe context emits nothing.
class VideoScalerStore : public QObject {
    Q_OBJECT
public:
    explicit VideoScalerStore(QObject* parent = nullptr, std::shared_ptr<const SubjectDetector> detector = {});
    ~VideoScalerStore() override;

    const ScalerConfig& config() const { return m_config; }
    void setConfig(const ScalerConfig& config);
    /// Reset: a new configuration with the defaults, as one change.
    void reset();
    /// The preset's width, then its height (two changes).
    void applyPreset(const ScalerTargetPreset& preset);
    /// Whether the preset's size is the target size.
    bool presetActive(const ScalerTargetPreset& preset) const;
    const QList<ScalerTargetPreset>& presets() const { return m_presets; }

    bool isReframing() const { return m_isReframing; }
    double reframeProgress() const { return m_reframeProgress; }

    const std::optional<ScalerReframeContext>& reframeContext() const { return m_context; }
    void setReframeContext(std::optional<ScalerReframeContext> context) { m_context = std::move(context); }
    /// The selected clip of the current timeline with the path of its media file,
    /// or none without a timeline, selection, asset or file on disk.
    static std::optional<ScalerReframeContext> contextFor(const EditorStore& store);

    /// Width and height reduced by their greatest common divisor ("16:9").
    QString aspectRatioLabel() const;
    static QString aspectRatioLabel(qint64 width, qint64 height);

    /// Starts the subject reframe of the context's clip and returns at once; the
    /// answer arrives on the main thread. Without a context it ends at once.
    void aiSmartReframe();
    /// Sets the crops and offsets from the upper medians of the frames; an empty
    /// list leaves the configuration as it is.
    void applyReframe(const QList<FrameReframeData>& frames);

Q_SIGNALS:
    void changed();

private:
    void edit(double ScalerConfig::*field, double value);
    void setReframing(bool on);
    void setProgress(double value);

    ScalerConfig m_config;
    QList<ScalerTargetPreset> m_presets;
    std::optional<ScalerReframeContext> m_context;
    std::shared_ptr<const SubjectDetector> m_detector;
    std::unique_ptr<SmartReframeEngine> m_engine;
    bool m_isReframing = false;
    double m_reframeProgress = 0.0;
};

} // namespace oryn
