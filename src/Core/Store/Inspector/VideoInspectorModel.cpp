#include "Core/Store/Inspector/VideoInspectorModel.h"

#include "Core/Engine/Analysis/VideoFrameAnalyzer.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double limited(double v)
{
    return std::clamp(v, -100.0, 100.0);
}

} // namespace

VideoInspectorModel::VideoInspectorModel(std::optional<Clip> clip, std::optional<GradeParams> autoGrade,
                                         VideoInspectorCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
{
    seedGrade(m_clip, autoGrade);
}

VideoInspectorModel::~VideoInspectorModel() = default;

void VideoInspectorModel::copyGrade()
{
    m_copied = std::array<double, 6>{};
    for (size_t i = 0; i < 6; ++i)
        (*m_copied)[i] = m_values.values[i];
    Q_EMIT changed();
}

void VideoInspectorModel::pasteGrade()
{
    if (!m_copied || !m_clip)
        return;
    for (size_t i = 0; i < 6; ++i)
        m_values.values[i] = (*m_copied)[i];
    Q_EMIT changed();
    commitColorGrade({});
}

void VideoInspectorModel::resetGrade()
{
    if (!m_clip)
        return;
    for (size_t i = 0; i < 6; ++i)
        m_values.values[i] = 0;
    m_values[VideoGradeControl::temperature] = 0;
    m_values[VideoGradeControl::tint] = 0;
    m_detectedSceneName.clear();
    Q_EMIT changed();
    commitColorGrade({});
}

void VideoInspectorModel::applyAnalysedGrade(const GradeParams& g)
{
    const double light[] = {g.exposure, g.contrast, g.brightness, g.highlights, g.shadows, g.saturation};
    if (!std::all_of(std::begin(light), std::end(light), [](double v) { return std::isfinite(v); })
        || !std::isfinite(g.temperature) || !std::isfinite(g.tint))
        return;
    for (size_t i = 0; i < 6; ++i)
        m_values.values[i] = light[i];
    m_values[VideoGradeControl::temperature] = g.temperature;
    m_values[VideoGradeControl::tint] = g.tint;
    m_detectedSceneName = g.sceneName;
    Q_EMIT changed();
    commitColorGrade({});
}

void VideoInspectorModel::autoGrade(const std::optional<QString>& path)
{
    if (!m_clip || m_analyzing)
        return;
    if (!m_analysis)
        m_analysis = std::make_unique<JobSlot<GradeParams>>(JobRegistry::media());
    m_analyzing = true;
    Q_EMIT changed();
    m_analysis->start(
        [path](JobContext&) {
            return path ? VideoFrameAnalyzer::analyzeFile(*path) : VideoFrameAnalyzer::neutralGrade();
        },
        [this](GradeParams grade) {
            m_analyzing = false;
            applyAnalysedGrade(grade);
        });
}

void VideoInspectorModel::automaticGradeChanged(const std::optional<GradeParams>& grade)
{
    if (!grade)
        return;
    const bool graded =
        std::any_of(m_values.values.cbegin(), m_values.values.cbegin() + 6, [](double v) { return v != 0; });
    if (graded) {
        m_detectedSceneName = grade->sceneName;
        Q_EMIT changed();
        return;
    }
    applyAnalysedGrade(*grade);
}

void VideoInspectorModel::seedGrade(const std::optional<Clip>& clip, const std::optional<GradeParams>& autoGrade)
{
    // The sliders show what the document holds and nothing else: an automatic
    // grade that was analysed but never applied names its scene, and its values
    // reach the sliders only when Auto Grade applies them to the clip.
    const VideoGradeValues stored = clip ? VideoGradeValues::stored(*clip) : VideoGradeValues{};
    m_documentValues = stored;
    m_values = stored;
    m_detectedSceneName = autoGrade ? autoGrade->sceneName : QString();
}

void VideoInspectorModel::setValue(VideoGradeControl control, double value)
{
    if (!std::isfinite(value) || m_values[control] == value)
        return;
    m_values[control] = value;
    Q_EMIT changed();
    commitColorGrade(QStringLiteral("grade.") + gradeParameterKey(control));
}

void VideoInspectorModel::setGradeMix(double percent)
{
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, kMixLower, kMixUpper);
    if (percent == m_gradeMix)
        return;
    m_gradeMix = percent;
    Q_EMIT changed();
    commitColorGrade(QStringLiteral("grade.mix"));
}

void VideoInspectorModel::resetGradeMix()
{
    if (m_gradeMix != 100) {
        m_gradeMix = 100;
        Q_EMIT changed();
    }
    commitColorGrade({});
}

void VideoInspectorModel::autoWhiteBalance()
{
    m_values = m_values.whiteBalanced();
    Q_EMIT changed();
    commitColorGrade({});
}

void VideoInspectorModel::resetWhiteBalance()
{
    m_values[VideoGradeControl::temperature] = 0;
    m_values[VideoGradeControl::tint] = 0;
    Q_EMIT changed();
    commitColorGrade({});
}

void VideoInspectorModel::applyLook(double exposure, double contrast, double brightness, double highlights,
                                    double shadows, double saturation)
{
    const double look[] = {exposure, contrast, brightness, highlights, shadows, saturation, 0.0};
    if (!std::all_of(std::begin(look), std::end(look), [](double v) { return std::isfinite(v); }))
        return;
    for (size_t i = 0; i < std::size(look); ++i)
        m_values.values[i] = look[i];
    Q_EMIT changed();
    // One click, one undo step: never folded into a drag before it.
    commitColorGrade({});
}

void VideoInspectorModel::applyWheels(QSizeF shadows, QSizeF midtones, QSizeF highlights)
{
    m_values[VideoGradeControl::shadows] = limited(-1.3 * shadows.height());
    m_values[VideoGradeControl::brightness] = limited(-1.3 * midtones.height());
    m_values[VideoGradeControl::highlights] = limited(-1.3 * highlights.height());
    m_values[VideoGradeControl::hue] = limited(0.8 * midtones.width());
    Q_EMIT changed();
    commitColorGrade(QStringLiteral("grade.wheels"));
}

void VideoInspectorModel::applyBoard(ColorBoardTab tab, const ColorBoardPucks& pucks, bool reset)
{
    VideoGradeValues next = m_values;
    ColorBoardMapping::apply(tab, pucks, next);
    if (!std::all_of(next.values.cbegin(), next.values.cend(), [](double v) { return std::isfinite(v); }))
        return;
    if (next != m_values) {
        m_values = next;
        Q_EMIT changed();
    }
    commitColorGrade(reset ? QString() : QStringLiteral("grade.board"));
}

void VideoInspectorModel::setColorCorrectionMode(ORYNColorCorrectionMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

VideoGradeValues VideoInspectorModel::reportedValues() const
{
    VideoGradeValues out = m_values;
    const double m = m_gradeMix / 100.0;
    for (VideoGradeControl control : kAllVideoGradeControls)
        if (isLightControl(control))
            out[control] *= m;
    return out;
}

void VideoInspectorModel::commitColorGrade(const QString& mergeKey)
{
    if (!m_callbacks.onColorGradeChange)
        return;
    const VideoGradeValues sent = reportedValues();
    m_documentValues = sent;
    m_callbacks.onColorGradeChange(sent, mergeKey);
}

void VideoInspectorModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id)
        return;
    m_clip = clip;
    const VideoGradeValues stored = VideoGradeValues::stored(*clip);
    if (stored == m_documentValues)
        return;
    // Changed outside this inspector: show what the clip holds now.
    seedGrade(clip, std::nullopt);
    m_gradeMix = 100;
    Q_EMIT changed();
}

} // namespace oryn
