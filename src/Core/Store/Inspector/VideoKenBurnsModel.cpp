#include "Core/Store/Inspector/VideoKenBurnsModel.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr const char* kKeys[] = {"startScale", "endScale", "startX", "startY", "endX", "endY"};

} // namespace

const std::array<VideoKenBurnsModel::Preset, 6>& VideoKenBurnsModel::presets()
{
    static const std::array<Preset, 6> table{{
        {"Zoom In", {100, 118, 0, 0, 0, 0}},
        {"Zoom Out", {118, 100, 0, 0, 0, 0}},
        {"Pan L→R", {110, 110, -5, 0, 5, 0}},
        {"Pan R→L", {110, 110, 5, 0, -5, 0}},
        {"Pan Up", {110, 110, 0, -5, 0, 5}},
        {"Pan Down", {110, 110, 0, 5, 0, -5}},
    }};
    return table;
}

std::pair<double, double> VideoKenBurnsModel::range(Field field)
{
    return field == Field::startScale || field == Field::endScale ? std::pair(80.0, 200.0) : std::pair(-50.0, 50.0);
}

VideoKenBurnsModel::VideoKenBurnsModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
{
    seed();
}

void VideoKenBurnsModel::seed()
{
    if (!m_clip)
        return;
    const auto& effects = m_clip->details().effects;
    const auto it = std::find_if(effects.cbegin(), effects.cend(),
                                 [](const Effect& e) { return e.enabled && e.type == EffectTypeName::kenBurns; });
    if (it == effects.cend()) {
        m_enabled = false;
        return;
    }
    m_enabled = true;
    const std::array<double, 6> defaults{100, 115, 0, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        const auto stored = CodableNumber::of(it->parameters.value(QString::fromLatin1(kKeys[i])));
        m_values[i] = stored && std::isfinite(*stored) ? *stored : defaults[i];
    }
}

void VideoKenBurnsModel::commit(const QString& mergeKey)
{
    if (m_enabled && m_callbacks.onKenBurnsChange)
        m_callbacks.onKenBurnsChange(m_values, mergeKey);
}

void VideoKenBurnsModel::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT changed();
    if (!m_callbacks.onKenBurnsChange)
        return;
    if (on)
        m_callbacks.onKenBurnsChange(m_values, {});
    else
        m_callbacks.onKenBurnsChange(std::nullopt, {});
}

void VideoKenBurnsModel::setValue(Field field, double value)
{
    if (!std::isfinite(value))
        return;
    const auto [lower, upper] = range(field);
    value = std::clamp(value, lower, upper);
    double& slot = m_values[static_cast<size_t>(field)];
    if (value == slot)
        return;
    slot = value;
    Q_EMIT changed();
    commit(QStringLiteral("kenburns.") + QString::fromLatin1(kKeys[static_cast<size_t>(field)]));
}

void VideoKenBurnsModel::applyPreset(size_t index)
{
    if (index >= presets().size())
        return;
    const std::array<double, 6> before = m_values;
    m_values = presets()[index].values;
    Q_EMIT changed();
    if (m_callbacks.onKenBurnsChange)
        m_callbacks.onKenBurnsChange(m_values, {});
    // Each framing value the preset moved reports as its slider does; the document
    // already holds these values, so the repeats record nothing.
    for (size_t i = 0; i < 6; ++i)
        if (m_values[i] != before[i])
            commit(QStringLiteral("kenburns.") + QString::fromLatin1(kKeys[i]));
}

void VideoKenBurnsModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id || *clip == *m_clip)
        return;
    const auto kenBurns = [](const Clip& c) {
        QList<Effect> out;
        for (const Effect& e : c.details().effects)
            if (e.type == EffectTypeName::kenBurns)
                out.append(e);
        return out;
    };
    const bool moved = kenBurns(*clip) != kenBurns(*m_clip);
    m_clip = clip;
    if (!moved)
        return;
    seed();
    Q_EMIT changed();
}

} // namespace oryn
