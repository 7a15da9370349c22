/*
 * Compares the colour of a clip with that of a reference picture and holds the outcome for the
 * panel. analyze() clears the old outcome, starts a job in m_slot and fills either m_analysis or
 * m_error when the job ends. effectiveAnalysis() derives the scaled result on request, so strength
 * and options can change without measuring again.
 */
#include "Core/Store/Color/ColorMatchStore.h"

#include "Core/Engine/Analysis/ColorMatchMeasure.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

ColorMatchStore::ColorMatchStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<ColorMatchAnalysis, QString>>>(jobs))
{
}

// Defined here because the header only forward-declares JobSlot, and unique_ptr needs the complete
// type to delete it.
ColorMatchStore::~ColorMatchStore() = default;

void ColorMatchStore::setReference(const ColorMatchReference& reference)
{
    if (reference.kind != ColorMatchReference::Kind::clip)
        if (const auto refused = ColorMatchMeasure::refusal(reference.path())) {
            m_error = *refused;
            Q_EMIT changed();
            return;
        }
    if (reference == m_reference)
        return;
    m_reference = reference;
    Q_EMIT changed();
}

void ColorMatchStore::setStrength(double strength)
{
    // A value that is not finite keeps the current strength and so ends as no change; 1.7 becomes
    // 1.0.
    const double v = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : m_strength;
    if (v == m_strength)
        return;
    m_strength = v;
    Q_EMIT changed();
}

void ColorMatchStore::setMatches(bool luma, bool color, bool saturation)
{
    if (luma == m_luma && color == m_color && saturation == m_saturation)
        return;
    m_luma = luma;
    m_color = color;
    m_saturation = saturation;
    Q_EMIT changed();
}

std::optional<ColorMatchAnalysis> ColorMatchStore::effectiveAnalysis() const
{
    if (!m_analysis)
        return std::nullopt;
    return ColorMatchMeasure::effective(*m_analysis, m_strength, m_luma, m_color, m_saturation);
}

void ColorMatchStore::analyze(const std::optional<ClipAnalysisSource>& source)
{
    // The old result and message go before the job starts, so listeners do not see them beside a
    // running analysis.
    m_isAnalyzing = true;
    m_analysis.reset();
    m_error.reset();
    Q_EMIT changed();
    ColorMatchMeasure::Frame clip;
    if (source)
        clip = {source->filePath, source->startSeconds, source->durationSeconds};
    const ColorMatchMeasure::Frame reference{m_reference.path(), 0, 0};
    // Both frames are captured by value, so choosing another reference during a run does not alter
    // the job.
    m_slot->start(
        [clip, reference](JobContext&) {
            return ColorMatchMeasure::analysis(ColorMatchMeasure::measure(clip), ColorMatchMeasure::measure(reference));
        },
        [this](std::expected<ColorMatchAnalysis, QString> result) {
            if (result)
                m_analysis = *result;
            else
                m_error = result.error();
            m_isAnalyzing = false;
            Q_EMIT changed();
        });
}

void ColorMatchStore::cancel()
{
    m_slot->cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
