#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/AIVision/LightSource.h"
#include "Core/Store/AIVision/RelightPreset.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
class VisionRequests;
template <class T>
class JobSlot;

/// The relight tool's virtual lights, the fill ratio and ambient level, the light
/// selected on the canvas, and the depth analysis of the selected clip.
///
/// Lights never run out: the store starts with "Key Light" and keeps at least one.
/// The depth analysis is the portrait blur's depth estimate (AIPortraitBlurStore)
/// run as one job on the media pool; `isAnalyzing` and `analysisProgress` follow
/// it and `depthEstimated` becomes true when it ends with a frame looked at. A
/// clip without readable media ends the analysis with `depthEstimated` false and
/// `statusMessage()` saying so. A canvas drag moves the enabled light nearest to
/// where it began, if one lies within 16 points.
class AIRelightStore : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<LightSource>& lights, double fillRatio, double ambientLevel)>;

    static constexpr double kGrabDistance = 16.0;

    explicit AIRelightStore(JobRegistry* jobs = nullptr, std::shared_ptr<const VisionRequests> requests = {},
                            QObject* parent = nullptr);
    ~AIRelightStore() override;

    const QList<LightSource>& lights() const { return m_lights; }
    double fillRatio() const { return m_fillRatio; }
    double ambientLevel() const { return m_ambient; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    bool isApplying() const { return m_isApplying; }
    double analysisProgress() const { return m_analysisProgress; }
    double applyProgress() const { return m_applyProgress; }
    bool depthEstimated() const { return m_depthEstimated; }
    int depthLayers() const { return m_depthLayers; }
    const std::optional<QString>& selectedLightID() const { return m_selected; }
    /// Why the last analysis estimated nothing; empty otherwise.
    const QString& statusMessage() const { return m_status; }

    void applyPreset(RelightPreset preset);
    void addLight(LightSource::LightType type);
    void removeLight(const QString& id);
    void setLightEnabled(const QString& id, bool enabled);
    void setLightIntensity(const QString& id, double intensity);
    void setFillRatio(double value);
    void setAmbientLevel(double value);
    void selectLight(const std::optional<QString>& id);

    /// The id of the enabled light drawn nearest to `press` on a canvas of `canvas`
    /// size, if within kGrabDistance; later lights win ties (they are drawn on top).
    std::optional<QString> lightAt(QPointF press, QSizeF canvas) const;
    /// Moves the light to `pointer` (each coordinate a fraction of the canvas, held
    /// in 0…1) and selects it.
    void dragLight(const QString& id, QPointF pointer, QSizeF canvas);

    void analyzeDepth(const std::optional<MediaAsset>& asset);
    void cancel();
    /// The one-step hand-over of "Apply Relight".
    void apply(const Apply& onApply);

    /// The place and temperature a preset gives the first light.
    struct PresetPlacement {
        double x = 0;
        double y = 0;
        double temperature = 0;
    };
    static PresetPlacement placement(RelightPreset preset);
    static QString noMediaMessage();

Q_SIGNALS:
    void changed();

private:
    LightSource* find(const QString& id);

    std::unique_ptr<JobSlot<std::optional<int>>> m_slot;
    std::shared_ptr<const VisionRequests> m_requests;
    QList<LightSource> m_lights;
    double m_fillRatio = 0.3;
    double m_ambient = 0.1;
    bool m_isAnalyzing = false;
    bool m_isApplying = false;
    double m_analysisProgress = 0;
    double m_applyProgress = 0;
    bool m_depthEstimated = false;
    int m_depthLayers = 0;
    std::optional<QString> m_selected;
    QString m_status;
};

} // namespace oryn
