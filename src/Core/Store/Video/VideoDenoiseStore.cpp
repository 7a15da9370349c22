#include "Core/Store/Video/VideoDenoiseStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Analysis/NoiseFloorAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

VideoDenoiseStore::VideoDenoiseStore(JobRegistry& jobs, VideoDenoiseSettings settings, Commit onCommit, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<std::pair<double, double>, QString>>>(jobs))
    , m_settings(std::move(settings))
    , m_onCommit(std::move(onCommit))
{
}

VideoDenoiseStore::~VideoDenoiseStore() = default;

void VideoDenoiseStore::setSettings(const VideoDenoiseSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void VideoDenoiseStore::analyze(const std::optional<ClipAnalysisSource>& source)
{
    if (!source)
        return;
    m_isAnalyzing = true;
    m_failure.reset();
    Q_EMIT changed();
    m_slot->start(
        [s = *source](JobContext&) {
            ClipPictureSampler pictures(s.filePath, s.startSeconds, s.durationSeconds,
                                        NoiseFloorAnalysis::kPictureSize);
            return NoiseFloorAnalysis::measure(pictures);
        },
        [this](std::expected<std::pair<double, double>, QString> measured) {
            m_isAnalyzing = false;
            if (!measured) {
                m_failure = measured.error();
                Q_EMIT changed();
                return;
            }
            m_floorLuma = measured->first;
            m_floorChroma = measured->second;
            VideoDenoiseSettings suggested = m_settings;
            std::tie(suggested.lumaAmount, suggested.chromaAmount) = NoiseFloorAnalysis::suggestion(m_floorLuma);
            Q_EMIT changed();
            setSettings(suggested);
        });
}

} // namespace oryn
