#include "Core/Store/Looks/SkyReplacementStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

namespace {

// The frames are read at most this large; the detector reduces them further.
constexpr QSize kPictureSize(640, 360);

} // namespace

SkyReplacementStore::SkyReplacementStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<SkyDetectionResult>>(jobs))
    , m_presets(SkyPreset::catalogue())
{
    m_slot->setProgressHandler([this](float fraction) {
        if (!m_isDetecting)
            return;
        m_confidence = std::clamp(double(fraction), 0.0, 1.0);
        Q_EMIT changed();
    });
}

SkyReplacementStore::~SkyReplacementStore() = default;

QList<SkyPreset> SkyReplacementStore::presets(SkyPreset::SkyCategory category) const
{
    QList<SkyPreset> out;
    for (const SkyPreset& p : m_presets)
        if (p.category == category)
            out.append(p);
    return out;
}

void SkyReplacementStore::setSelectedPreset(const SkyPreset& preset)
{
    if (m_selected && m_selected->id == preset.id)
        return;
    m_selected = preset;
    Q_EMIT changed();
}

void SkyReplacementStore::set(double& field, double value)
{
    if (!std::isfinite(value) || field == value)
        return;
    field = std::clamp(value, 0.0, 1.0);
    Q_EMIT changed();
}

void SkyReplacementStore::setEdgeBlend(double value)
{
    set(m_edgeBlend, value);
}
void SkyReplacementStore::setLightingMatch(double value)
{
    set(m_lightingMatch, value);
}
void SkyReplacementStore::setReflectionStrength(double value)
{
    set(m_reflection, value);
}

void SkyReplacementStore::setDepthFade(bool on)
{
    if (on == m_depthFade)
        return;
    m_depthFade = on;
    Q_EMIT changed();
}

void SkyReplacementStore::detect(const std::optional<ClipAnalysisSource>& clip)
{
    if (m_isDetecting)
        return;
    m_skyDetected = false;
    m_confidence = 0;
    m_message.reset();
    if (!clip) {
        m_message = noClipMessage();
        Q_EMIT changed();
        return;
    }
    m_isDetecting = true;
    Q_EMIT changed();
    m_slot->start(
        [source = *clip](JobContext& job) {
            ClipPictureSampler pictures(source.filePath, source.startSeconds, source.durationSeconds, kPictureSize);
            return SkyDetection::detect(pictures, [&job](double fraction) {
                job.setProgress(float(fraction));
                return !job.isCancelled();
            });
        },
        [this](SkyDetectionResult result) {
            m_isDetecting = false;
            m_skyDetected = result.found;
            m_confidence = result.confidence;
            // A search that ends without a sky says so; the panel would otherwise
            // read as it did before the search.
            if (result.failure)
                m_message = result.failure;
            else if (!result.found)
                m_message = noSkyMessage();
            Q_EMIT changed();
        });
}

void SkyReplacementStore::replace(const std::function<void(const SkyPreset&, double, double)>& hand)
{
    if (!m_selected)
        return;
    m_isReplacing = true;
    m_replacementProgress = 1;
    if (hand)
        hand(*m_selected, m_edgeBlend, m_lightingMatch);
    m_isReplacing = false;
    Q_EMIT changed();
}

} // namespace oryn
