/*
 * Holds the depth-of-field settings and estimates how many depth layers a clip has from one still
 * frame. estimateDepth() runs estimateDepthLayers() on a worker, which fetches the frame and
 * passes it to layersInFrame() for detection and to layersFor() for the arithmetic. Progress
 * reports and the final count return to the store, which announces them with changed(). Applying
 * is independent of the estimate and only hands the current settings to a callback.
 */
#include "Core/Store/AIVision/AIPortraitBlurStore.h"

#include "Core/Store/AIVision/ClipStillFrame.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/VisionRequests.h"

#include <QImage>
#include <QPointer>

#include <algorithm>

namespace oryn {

namespace {

constexpr double kPersonThreshold = 0.4;

} // namespace

AIPortraitBlurStore::AIPortraitBlurStore(JobRegistry* jobs, std::shared_ptr<const VisionRequests> requests,
                                         QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<int>>(jobs ? *jobs : JobRegistry::media()))
    , m_requests(requests ? std::move(requests) : VisionRequests::shared())
{
    m_slot->setProgressHandler([this](float fraction) {
        // Late reports after the end or a cancel are ignored, and a repeated value emits nothing.
        if (m_isEstimating && double(fraction) != m_depthProgress) {
            m_depthProgress = fraction;
            Q_EMIT changed();
        }
    });
}

AIPortraitBlurStore::~AIPortraitBlurStore() = default;

const QStringList& AIPortraitBlurStore::bokehShapes()
{
    static const QStringList shapes{QStringLiteral("Circle"), QStringLiteral("Hexagon"), QStringLiteral("Star"),
                                    QStringLiteral("Heart"), QStringLiteral("Custom")};
    return shapes;
}

// The result lies between 0 and 5. One person among three salient objects gives 2 + min(2, 3) = 4;
// a person with no salient object gives 2, as the inner max stops the -1; five objects and nobody
// give 3.
int AIPortraitBlurStore::layersFor(int persons, int salientObjects)
{
    if (persons >= 1)
        return 2 + std::min(std::max(salientObjects - 1, 0), 3);
    return std::clamp(salientObjects, 0, 3);
}

int AIPortraitBlurStore::layersInFrame(const QImage& frame, const VisionRequests& requests, JobContext* job)
{
    const auto people = requests.people(frame);
    const auto salient = requests.salientObjects(frame);
    if (job)
        job->setProgress(0.9f);
    // Only people are filtered by confidence; each salient object returned counts.
    const int persons = int(std::count_if(people.cbegin(), people.cend(),
                                          [](const VisionObservation& o) { return o.confidence > kPersonThreshold; }));
    return layersFor(persons, int(salient.size()));
}

std::optional<int> AIPortraitBlurStore::estimateDepthLayers(const QString& path, const VisionRequests& requests,
                                                            JobContext* job)
{
    const std::optional<QImage> frame = ClipStillFrame::at(path, kFramePosition, kFrameSize);
    // None keeps "no frame" or "cancelled" apart from a real count of 0 for direct callers;
    // estimateDepth() turns both into 0.
    if (!frame || (job && job->isCancelled()))
        return std::nullopt;
    if (job)
        job->setProgress(0.4f);
    const int layers = layersInFrame(*frame, requests, job);
    if (job)
        job->setProgress(1.0f);
    return layers;
}

void AIPortraitBlurStore::setConfig(const DOFConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void AIPortraitBlurStore::estimateDepth(const std::optional<MediaAsset>& asset)
{
    m_isEstimating = true;
    m_depthProgress = 0;
    // The previous layer count stays readable until the new one arrives, so this flag is what
    // tells whether it is current. After a cancelled run it remains false.
    m_depthEstimated = false;
    Q_EMIT changed();
    const auto finish = [this](int layers) {
        m_depthLayers = layers;
        m_depthEstimated = true;
        m_isEstimating = false;
        Q_EMIT changed();
    };
    if (!asset) {
        // An earlier job must not deliver its count after the 0 set here.
        m_slot->cancel();
        finish(0);
        return;
    }
    // The path and the shared detectors are captured by value, so the job does not depend on the
    // store's members while it runs.
    m_slot->start([path = asset->filePath, requests = m_requests](
                      JobContext& job) { return estimateDepthLayers(path, *requests, &job).value_or(0); },
                  finish);
}

void AIPortraitBlurStore::cancel()
{
    m_slot->cancel();
    if (m_isEstimating) {
        m_isEstimating = false;
        Q_EMIT changed();
    }
}

void AIPortraitBlurStore::apply(const Apply& onApply)
{
    // The only condition is that no hand-over is running; it also stops a nested call from the
    // callback.
    if (m_isApplying)
        return;
    m_isApplying = true;
    m_applyProgress = 1.0;
    Q_EMIT changed();
    const QPointer<AIPortraitBlurStore> self(this);
    if (onApply)
        onApply(m_config);
    // The callback may have destroyed the store, in which case no member can be touched any more.
    if (!self)
        return;
    m_isApplying = false;
    Q_EMIT changed();
}

} // namespace oryn
