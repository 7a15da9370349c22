/*
 * Holds the denoise settings and derives new ones from a measured noise floor. The measurement
 * samples pictures on a worker, and its completion handler ends in one of three ways: a failure
 * text, a note that the picture is clean, or suggested settings. A suggestion goes through
 * setSettings, the same path the panel's own edits take, so both reach the commit callback alike.
 */
#include "Core/Store/Video/VideoDenoiseStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Analysis/NoiseFloorAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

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
    // Equal settings stop here, so neither the signal nor the commit callback fires for them.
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
    // The floors of an earlier measurement stay readable during this run, and after it if it
    // fails.
    m_isAnalyzing = true;
    m_failure.reset();
    m_note.reset();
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
            // Denoising a clean picture would only soften it: the measurement is
            // shown and the clip is left as it is.
            if (NoiseFloorAnalysis::isClean(m_floorLuma)) {
                m_note = QStringLiteral("The picture is clean (noise floor %1 dB, under %2 dB): nothing to take "
                                        "out, so nothing was changed.")
                             .arg(std::lround(m_floorLuma))
                             .arg(std::lround(NoiseFloorAnalysis::kCleanLumaFloor));
                Q_EMIT changed();
                return;
            }
            // One step: the denoise switched on at the amounts the floor suggests.
            VideoDenoiseSettings suggested = m_settings;
            // The copy is taken from the settings as they are now, so edits made during the
            // measurement survive, apart from the switch and the two amounts.
            suggested.enabled = true;
            std::tie(suggested.lumaAmount, suggested.chromaAmount) = NoiseFloorAnalysis::suggestion(m_floorLuma);
            if (suggested == m_settings)
                m_note = QStringLiteral("Denoise is already on at the suggested amounts: nothing was changed.");
            // Needed on its own: when the suggestion equals the settings, setSettings returns
            // without a signal, and the new floors and note would go unannounced.
            Q_EMIT changed();
            setSettings(suggested);
        });
}

} // namespace oryn
