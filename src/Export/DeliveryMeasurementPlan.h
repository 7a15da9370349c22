#pragma once

#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Export/DeliveryMeasurements.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// A copy of what a delivery measurement needs, taken on the GUI thread so the
/// measuring runs on a worker while the editor goes on: the facts read straight off
/// the document, the timeline's mix and the video files to probe.
struct DeliveryMeasurementPlan {
    DeliveryMeasurements facts;
    /// The mix to measure; none without a timeline.
    std::optional<AudioMixdownRequest> mix;
    /// The timeline's video files, each once.
    QStringList videoFiles;

    /// The plan for the current timeline and project of `store`.
    static DeliveryMeasurementPlan of(EditorStore& store);

    /// Measures the mix's loudness offline (as the mixer's measuring pass renders
    /// it) and probes the video files' colour spaces. Blocks: run it from a job.
    /// A cancel leaves the loudness absent.
    DeliveryMeasurements measure(const std::function<void(double)>& progress, const std::atomic<bool>& cancel) const;
};

} // namespace oryn
