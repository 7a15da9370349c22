/*
 * Holds the switch and slider state for one clip's picture treatments and turns changes into calls
 * on the callbacks it was given. Most setters follow one path: drop a value equal to the current
 * one, store the new one, emit changed(), then hand a command text to send(). The stabilization
 * method and the smoothing values stop at changed(). The conform mode goes through its own
 * callback instead, and clipChanged() reads it back from the clip's effects.
 */
#include "Core/Store/Inspector/VideoTreatmentsModel.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/VideoInspectorCommands.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Returns true only if the clamped value differs from the slot, which callers take as leave to
// signal and send. With 1.0 stored, 1.7 clamps to 1.0 and returns false, so dragging past the end
// sends nothing. NaN has to be caught first, because std::clamp would let it through.
bool unitChange(double& slot, double value)
{
    if (!std::isfinite(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    if (value == slot)
        return false;
    slot = value;
    return true;
}

} // namespace

// The conform mode is read from m_clip, not from the parameter, which has been moved from by then.
// This relies on m_clip being declared before m_conform.
VideoTreatmentsModel::VideoTreatmentsModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
    , m_conform(storedConform(m_clip))
{
}

// The first spatial conform effect decides, even when later ones exist. No clip, no such effect,
// or a mode that is not a string all give "fit".
QString VideoTreatmentsModel::storedConform(const std::optional<Clip>& clip)
{
    if (clip)
        for (const Effect& e : clip->details().effects)
            if (e.type == EffectTypeName::spatialConform) {
                const CodableValue stored = e.parameters.value(QStringLiteral("mode"));
                const QString* mode = stored.asString();
                return mode ? *mode : QStringLiteral("fit");
            }
    return QStringLiteral("fit");
}

void VideoTreatmentsModel::send(const std::optional<QString>& command)
{
    if (command && m_callbacks.onAICommand)
        m_callbacks.onAICommand(*command);
}

void VideoTreatmentsModel::setStabilization(bool on)
{
    if (on == m_stabilization)
        return;
    m_stabilization = on;
    Q_EMIT changed();
    send(VideoInspectorCommands::stabilize(on));
}

void VideoTreatmentsModel::setStabilizationMethod(const QString& method)
{
    if (method == m_method)
        return;
    m_method = method;
    Q_EMIT changed();
}

void VideoTreatmentsModel::setSmoothing(int index, double value)
{
    if (index < 0 || index > 2 || !std::isfinite(value))
        return;
    // Index 2 is zoom with a range up to 100; the other two end at 10. So 150 becomes 100 for
    // index 2 and 10 for index 0.
    value = std::clamp(value, 0.0, index == 2 ? 100.0 : 10.0);
    if (value == m_smoothing[static_cast<size_t>(index)])
        return;
    m_smoothing[static_cast<size_t>(index)] = value;
    Q_EMIT changed();
}

void VideoTreatmentsModel::setRollingShutter(bool on)
{
    if (on == m_rollingShutter)
        return;
    m_rollingShutter = on;
    Q_EMIT changed();
    send(VideoInspectorCommands::rollingShutter(on));
}

void VideoTreatmentsModel::setSubjectReframe(bool on)
{
    if (on == m_reframe)
        return;
    m_reframe = on;
    Q_EMIT changed();
    // Switching off changes only the state here; no command is sent for it.
    if (on)
        send(VideoInspectorCommands::subjectReframe());
}

void VideoTreatmentsModel::setSpatialConformMode(const QString& mode)
{
    if (mode != m_conform) {
        m_conform = mode;
        Q_EMIT changed();
    }
    // Outside the comparison above, so choosing the current mode again still reaches the callback,
    // though without changed().
    if (m_callbacks.onSpatialConformChange)
        m_callbacks.onSpatialConformChange(mode);
}

void VideoTreatmentsModel::setReduceNoise(bool on)
{
    if (on == m_noise)
        return;
    m_noise = on;
    Q_EMIT changed();
    // The command carries the strength held at this moment, including one set while the switch was
    // off.
    send(VideoInspectorCommands::reduceNoise(on, m_strength));
}

void VideoTreatmentsModel::setNoiseStrength(double value)
{
    if (!unitChange(m_strength, value))
        return;
    Q_EMIT changed();
    send(VideoInspectorCommands::reduceNoiseStrength(m_strength));
}

void VideoTreatmentsModel::setNoiseSharpness(double value)
{
    if (!unitChange(m_sharpness, value))
        return;
    Q_EMIT changed();
    send(VideoInspectorCommands::reduceNoiseSharpness(m_sharpness));
}

void VideoTreatmentsModel::setSharpen(bool on)
{
    if (on == m_sharpen)
        return;
    m_sharpen = on;
    Q_EMIT changed();
    send(VideoInspectorCommands::sharpen(on, m_edges));
}

void VideoTreatmentsModel::setSharpenEdges(double value)
{
    if (!unitChange(m_edges, value))
        return;
    Q_EMIT changed();
    send(VideoInspectorCommands::sharpenEdges(m_edges));
}

// Updates for another clip are ignored, and a model built without a clip stays without one. When
// the clip comes back with the mode just chosen here, the comparison below prevents a second
// changed().
void VideoTreatmentsModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id)
        return;
    m_clip = clip;
    const QString conform = storedConform(clip);
    if (conform != m_conform) {
        m_conform = conform;
        Q_EMIT changed();
    }
}

} // namespace oryn
