/*
 * Works out each shot's middle time on the calling thread, then renders and measures the stills in
 * a job. The job slot carries the finished hash to the caller's callback.
 */
#include "AI/Learning/ThumbnailFrameMeasurer.h"

#include "Core/Engine/Timeline/TimelineStill.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/PictureMeasures.h"

#include <cmath>

namespace oryn {

ThumbnailFrameMeasurer::ThumbnailFrameMeasurer(QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<Measures>>())
{
}

// Defined here because the header only forward-declares JobSlot, and unique_ptr needs the complete
// type to delete it.
ThumbnailFrameMeasurer::~ThumbnailFrameMeasurer() = default;

bool ThumbnailFrameMeasurer::isMeasuring() const
{
    return m_slot->isRunning();
}

void ThumbnailFrameMeasurer::cancel()
{
    m_slot->cancel();
}

ThumbnailFrameMeasure ThumbnailFrameMeasurer::measurePicture(const QImage& picture)
{
    // The order must follow the struct's members: colorContrast, then textReadability.
    return {PictureMeasures::contrastAndColourfulness(picture), PictureMeasures::calmness(picture)};
}

void ThumbnailFrameMeasurer::measure(const PerceptionGraph& graph, const Timeline& timeline,
                                     const QList<MediaAsset>& assets, std::function<void(Measures)> done)
{
    // If two assets share an id, the later one wins.
    QHash<QString, MediaAsset> byId;
    for (const MediaAsset& a : assets)
        byId.insert(a.id, a);
    // A NaN, infinite or below-one rate becomes 1.0, which keeps the division below from yielding
    // unusable times.
    const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate >= 1 ? timeline.frameRate : 1.0;
    QList<std::pair<QString, double>> middles;
    // Frames 10 to 14 at 24 fps give frame 12, so 0.5 seconds.
    for (const PerceptionShot& shot : graph.shots)
        middles.append({shot.id, double(shot.startFrame + (shot.endFrame - shot.startFrame) / 2) / fps});
    m_slot->start(
        [timeline, byId, middles](JobContext& context) {
            Measures measures;
            for (qsizetype i = 0; i < middles.size() && !context.isCancelled(); ++i) {
                // A shot without a still gets no entry, yet progress still advances.
                if (const auto still = TimelineStill::render(timeline, byId, middles[i].second, kStillSize))
                    measures.insert(middles[i].first, measurePicture(*still));
                context.setProgress(float(double(i + 1) / double(middles.size())));
            }
            return measures;
        },
        [done = std::move(done)](Measures measures) {
            if (done)
                done(std::move(measures));
        });
}

} // namespace oryn
