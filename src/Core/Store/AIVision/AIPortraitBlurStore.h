#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/AIVision/DOFConfig.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace oryn {

class JobContext;
class JobRegistry;
class VisionRequests;
template <class T>
class JobSlot;

/// The portrait blur tool's depth-of-field settings and its quick depth estimate.
///
/// The estimate takes the frame at 40 % of the file's duration (ClipStillFrame,
/// within 320 × 180), counts the people found above a confidence of 0.4 (P) and
/// the salient objects (S), and sums them up as depth layers: with P ≥ 1,
/// 2 + min(max(S − 1, 0), 3); with nobody, min(S, 3). It runs as one job of the
/// registry (the media pool by default) and reports 0.4 once it has the frame,
/// 0.9 after the detectors and 1.0 at the end, on the GUI thread while it runs.
/// Every estimate ends with `depthEstimated` true; one that got no frame counts 0
/// layers. A newer estimate or `cancel()` drops a running one.
class AIPortraitBlurStore : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(const DOFConfig& config)>;

    static constexpr QSize kFrameSize{320, 180};
    static constexpr double kFramePosition = 0.4;

    explicit AIPortraitBlurStore(JobRegistry* jobs = nullptr, std::shared_ptr<const VisionRequests> requests = {},
                                 QObject* parent = nullptr);
    ~AIPortraitBlurStore() override;

    const DOFConfig& config() const { return m_config; }
    bool isEstimatingDepth() const { return m_isEstimating; }
    double depthProgress() const { return m_depthProgress; }
    bool depthEstimated() const { return m_depthEstimated; }
    bool isApplying() const { return m_isApplying; }
    double applyProgress() const { return m_applyProgress; }
    int depthLayers() const { return m_depthLayers; }

    void setConfig(const DOFConfig& config);
    void estimateDepth(const std::optional<MediaAsset>& asset);
    void cancel();
    /// The one-step hand-over of "Apply DOF Blur".
    void apply(const Apply& onApply);

    static const QStringList& bokehShapes();
    /// The layer rule above.
    static int layersFor(int persons, int salientObjects);
    /// The layers of one frame, reporting 0.9 through `job` after the detectors.
    static int layersInFrame(const QImage& frame, const VisionRequests& requests, JobContext* job = nullptr);
    /// The whole estimate of one file, none when it gives no frame; blocks, so call
    /// it off the GUI thread.
    static std::optional<int> estimateDepthLayers(const QString& path, const VisionRequests& requests,
                                                  JobContext* job = nullptr);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<int>> m_slot;
    std::shared_ptr<const VisionRequests> m_requests;
    DOFConfig m_config;
    bool m_isEstimating = false;
    double m_depthProgress = 0;
    bool m_depthEstimated = false;
    bool m_isApplying = false;
    double m_applyProgress = 0;
    int m_depthLayers = 0;
};

} // namespace oryn
