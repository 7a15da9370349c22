/*
 * Holds a list of lights and two levels, passes them to a callback on request, and runs a depth
 * estimate through a job slot. Edits write their fields first and then emit `changed()`; setters
 * that would alter nothing return silently. An analysis resets its fields, and one shared
 * finishing step then records the outcome, whether a job ran or no clip was given. On the canvas,
 * `lightAt` supplies an id of the kind `dragLight` takes.
 */
#include "Core/Store/AIVision/AIRelightStore.h"

#include "Core/Store/AIVision/AIPortraitBlurStore.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/VisionRequests.h"

#include <QLineF>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// NaN and infinities become 0. The finite test is needed because `std::clamp` would let a NaN
// through into a light's position.
double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

AIRelightStore::AIRelightStore(JobRegistry* jobs, std::shared_ptr<const VisionRequests> requests, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::optional<int>>>(jobs ? *jobs : JobRegistry::media()))
    , m_requests(requests ? std::move(requests) : VisionRequests::shared())
{
    LightSource key;
    key.id = newID();
    key.name = QStringLiteral("Key Light");
    key.positionX = 0.3;
    key.positionY = 0.25;
    key.intensity = 1.0;
    key.temperature = 5200;
    m_lights.append(key);
    // A fraction counts only while `m_isAnalyzing` is set, so one arriving after `cancel()` leaves
    // the progress alone.
    m_slot->setProgressHandler([this](float fraction) {
        if (m_isAnalyzing && double(fraction) != m_analysisProgress) {
            m_analysisProgress = fraction;
            Q_EMIT changed();
        }
    });
}

// Defaulted here because the header only forward-declares `JobSlot`, and the `unique_ptr` needs
// the complete type to delete it.
AIRelightStore::~AIRelightStore() = default;

QString AIRelightStore::noMediaMessage()
{
    return QStringLiteral("Select a clip with media to analyse.");
}

AIRelightStore::PresetPlacement AIRelightStore::placement(RelightPreset preset)
{
    switch (preset) {
    case RelightPreset::rembrandt: return {0.3, 0.25, 5200};
    case RelightPreset::butterfly: return {0.5, 0.15, 5200};
    case RelightPreset::loop: return {0.4, 0.3, 5200};
    case RelightPreset::split: return {0.05, 0.3, 5200};
    case RelightPreset::rim: return {0.5, 0.9, 6500};
    case RelightPreset::flat: return {0.5, 0.5, 5600};
    case RelightPreset::golden: return {0.85, 0.7, 3200};
    }
    return {};
}

LightSource* AIRelightStore::find(const QString& id)
{
    for (LightSource& light : m_lights) {
        if (light.id == id)
            return &light;
    }
    return nullptr;
}

void AIRelightStore::applyPreset(RelightPreset preset)
{
    if (m_lights.isEmpty())
        return;
    const PresetPlacement p = placement(preset);
    LightSource& first = m_lights.front();
    // A new store's key light already stands at 0.3, 0.25 and 5200, so `rembrandt` changes nothing
    // there and emits no signal.
    if (first.positionX == p.x && first.positionY == p.y && first.temperature == p.temperature)
        return;
    first.positionX = p.x;
    first.positionY = p.y;
    first.temperature = p.temperature;
    Q_EMIT changed();
}

void AIRelightStore::addLight(LightSource::LightType type)
{
    LightSource light;
    light.id = newID();
    // The number is the new list size: with only the key light present, an area light becomes
    // "Area 2".
    light.name = rawValue(type) + QLatin1Char(' ') + QString::number(m_lights.size() + 1);
    light.type = type;
    m_lights.append(light);
    m_selected = light.id;
    Q_EMIT changed();
}

void AIRelightStore::removeLight(const QString& id)
{
    if (m_lights.size() < 2)
        return;
    // The last light stays, whatever the ids say.
    const qsizetype others =
        std::count_if(m_lights.cbegin(), m_lights.cend(), [&](const LightSource& l) { return l.id != id; });
    // A count equal to the list size means no light has this id; zero means all of them share it.
    if (others == m_lights.size() || others == 0)
        return;
    m_lights.removeIf([&](const LightSource& l) { return l.id == id; });
    Q_EMIT changed();
}

void AIRelightStore::setLightEnabled(const QString& id, bool enabled)
{
    LightSource* light = find(id);
    if (!light || light->isEnabled == enabled)
        return;
    light->isEnabled = enabled;
    Q_EMIT changed();
}

void AIRelightStore::setLightIntensity(const QString& id, double intensity)
{
    LightSource* light = find(id);
    if (!light || !std::isfinite(intensity) || light->intensity == intensity)
        return;
    light->intensity = intensity;
    Q_EMIT changed();
}

void AIRelightStore::setFillRatio(double value)
{
    // NaN never equals itself, so without the finite test it would be stored and signalled on each
    // call.
    if (!std::isfinite(value) || value == m_fillRatio)
        return;
    m_fillRatio = value;
    Q_EMIT changed();
}

void AIRelightStore::setAmbientLevel(double value)
{
    if (!std::isfinite(value) || value == m_ambient)
        return;
    m_ambient = value;
    Q_EMIT changed();
}

void AIRelightStore::selectLight(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

std::optional<QString> AIRelightStore::lightAt(QPointF press, QSizeF canvas) const
{
    std::optional<QString> best;
    // Starting at the grab limit with `<=` below lets a light exactly 16 away count. On a 200 by
    // 100 canvas a light at 0.3, 0.25 sits at (60, 25), so a press at (70, 25) is 10 away and
    // takes it.
    double bestDistance = kGrabDistance;
    for (const LightSource& light : m_lights) {
        if (!light.isEnabled)
            continue;
        const QPointF at(canvas.width() * light.positionX, canvas.height() * light.positionY);
        const double distance = QLineF(at, press).length();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = light.id;
        }
    }
    return best;
}

void AIRelightStore::dragLight(const QString& id, QPointF pointer, QSizeF canvas)
{
    LightSource* light = find(id);
    // The negated comparisons turn away NaN sizes as well as zero ones, before the divisions
    // below.
    if (!light || !(canvas.width() > 0) || !(canvas.height() > 0))
        return;
    const double x = unit(pointer.x() / canvas.width());
    const double y = unit(pointer.y() / canvas.height());
    // The selection is part of the test, so a press that does not move the light still selects it.
    if (light->positionX == x && light->positionY == y && m_selected == id)
        return;
    light->positionX = x;
    light->positionY = y;
    m_selected = id;
    Q_EMIT changed();
}

void AIRelightStore::analyzeDepth(const std::optional<MediaAsset>& asset)
{
    m_isAnalyzing = true;
    m_analysisProgress = 0;
    m_depthEstimated = false;
    m_status.clear();
    Q_EMIT changed();
    const auto finish = [this](std::optional<int> layers) {
        m_isAnalyzing = false;
        m_depthEstimated = layers.has_value();
        m_depthLayers = layers.value_or(0);
        m_status = layers ? QString() : noMediaMessage();
        if (layers)
            m_analysisProgress = 1.0;
        Q_EMIT changed();
    };
    if (!asset) {
        // An earlier job is cancelled before the "no media" outcome is written, as its result
        // belongs to another clip.
        m_slot->cancel();
        finish(std::nullopt);
        return;
    }
    // The job captures the path and a shared pointer to the requests by value, so the work itself
    // never reads the store's members.
    m_slot->start([path = asset->filePath, requests = m_requests](
                      JobContext& job) { return AIPortraitBlurStore::estimateDepthLayers(path, *requests, &job); },
                  finish);
}

void AIRelightStore::cancel()
{
    m_slot->cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

void AIRelightStore::apply(const Apply& onApply)
{
    // Both the signal and the callback below can call back into `apply`; this flag stops such a
    // nested run.
    if (m_isApplying)
        return;
    m_isApplying = true;
    m_applyProgress = 1.0;
    Q_EMIT changed();
    const QPointer<AIRelightStore> self(this);
    if (onApply)
        onApply(m_lights, m_fillRatio, m_ambient);
    // The callback may delete the store, so no member is touched until the guard pointer shows it
    // still exists.
    if (!self)
        return;
    m_isApplying = false;
    Q_EMIT changed();
}

} // namespace oryn
