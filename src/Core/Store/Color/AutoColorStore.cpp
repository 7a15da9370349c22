#include "Core/Store/Color/AutoColorStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Picture/AutoColorNode.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AutoColorStore::AutoColorStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<Measured>>(jobs))
{
}

AutoColorStore::~AutoColorStore() = default;

void AutoColorStore::setMode(AutoColorMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void AutoColorStore::pickMode(AutoColorMode mode)
{
    if (mode == m_mode && !m_result)
        return;
    m_mode = mode;
    m_result.reset();
    Q_EMIT changed();
}

void AutoColorStore::setStrength(double strength)
{
    const double v = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : m_strength;
    if (v == m_strength)
        return;
    m_strength = v;
    Q_EMIT changed();
}

void AutoColorStore::setApplyToAll(bool on)
{
    if (on == m_applyToAll)
        return;
    m_applyToAll = on;
    Q_EMIT changed();
}

void AutoColorStore::setShowSplit(bool on)
{
    if (on == m_showSplit)
        return;
    m_showSplit = on;
    Q_EMIT changed();
}

QImage AutoColorStore::previewAfter() const
{
    if (!m_result || m_before.isNull())
        return {};
    if (m_afterStrength != m_strength || m_after.isNull()) {
        const AutoColorResult& r = *m_result;
        const double s = m_strength;
        m_after =
            AutoColorNode::apply(m_before,
                                 AutoColorNode::settings(s * r.exposureShift, s * r.temperatureShift, s * r.tintShift,
                                                         s * r.contrastBoost, s * r.saturationBoost));
        m_afterStrength = m_strength;
    }
    return m_after;
}

void AutoColorStore::analyze(const std::optional<ClipAnalysisSource>& source, std::optional<double> previewSeconds)
{
    if (!source)
        return;
    m_isAnalyzing = true;
    m_result.reset();
    m_error.reset();
    m_before = {};
    m_after = {};
    Q_EMIT changed();
    const ClipAnalysisSource clip = *source;
    const double at = previewSeconds && std::isfinite(*previewSeconds) ? *previewSeconds : 0.0;
    m_slot->start(
        [clip, at](JobContext& job) {
            Measured out;
            out.metrics = AutoColorAnalysis::measure(clip.filePath, clip.startSeconds, clip.durationSeconds);
            job.setProgress(0.5f);
            if (out.metrics && !job.isCancelled()) {
                ClipPictureSampler sampler(clip.filePath, clip.startSeconds, clip.durationSeconds, kPreviewSize);
                if (auto picture = sampler.at(at))
                    out.preview = picture->convertToFormat(QImage::Format_RGB32);
            }
            job.setProgress(1.0f);
            return out;
        },
        [this](const Measured& measured) {
            m_isAnalyzing = false;
            if (measured.metrics) {
                m_result = AutoColorAnalysis::result(*measured.metrics, m_mode);
                m_before = measured.preview;
            } else {
                m_error = ClipPictureSampler::unreadableMessage();
            }
            Q_EMIT changed();
        });
}

void AutoColorStore::cancel()
{
    m_slot->cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
