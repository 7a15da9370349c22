#include "Core/Store/Motion/CustomMotionStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

struct PresetNode {
    double x;
    double y;
    double t;
    bool eased = true;
};

QList<PresetNode> geometryOf(MotionPathPreset preset)
{
    switch (preset) {
    case MotionPathPreset::linear: return {{0.05, 0.5, 0}, {0.95, 0.5, 1}};
    case MotionPathPreset::arc: return {{0.1, 0.7, 0}, {0.5, 0.15, 0.5}, {0.9, 0.7, 1}};
    case MotionPathPreset::figure8:
        return {{0.5, 0.5, 0}, {0.7, 0.3, 0.25}, {0.5, 0.5, 0.5}, {0.3, 0.7, 0.75}, {0.5, 0.5, 1}};
    case MotionPathPreset::bounce:
        return {{0.1, 0.2, 0}, {0.35, 0.8, 0.33, false}, {0.6, 0.4, 0.66}, {0.9, 0.8, 1, false}};
    case MotionPathPreset::drift: return {{0.45, 0.45, 0}, {0.52, 0.48, 0.3}, {0.48, 0.55, 0.7}, {0.54, 0.5, 1}};
    case MotionPathPreset::spiral:
    case MotionPathPreset::orbit:
    case MotionPathPreset::custom: return {{0.5, 0.5, 0}, {0.5, 0.5, 1}};
    }
    return {};
}

} // namespace

CustomMotionStore::CustomMotionStore(QObject* parent)
    : QObject(parent)
{
}

void CustomMotionStore::sortNodes()
{
    std::stable_sort(m_nodes.begin(), m_nodes.end(), [](const MotionPathNode& a, const MotionPathNode& b) {
        return a.normalizedTime < b.normalizedTime;
    });
}

void CustomMotionStore::applyPreset(MotionPathPreset preset)
{
    m_selectedPreset = preset;
    m_nodes.clear();
    for (const PresetNode& p : geometryOf(preset)) {
        MotionPathNode node;
        node.normalizedX = p.x;
        node.normalizedY = p.y;
        node.normalizedTime = p.t;
        node.easeIn = node.easeOut = p.eased;
        m_nodes.append(node);
    }
    Q_EMIT changed();
}

void CustomMotionStore::addNode(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    double latest = -1;
    for (const MotionPathNode& n : m_nodes)
        latest = std::max(latest, n.normalizedTime);
    MotionPathNode node;
    node.normalizedX = x;
    node.normalizedY = y;
    node.normalizedTime = m_nodes.isEmpty() ? 1.0 : std::min(latest + 0.2, 1.0);
    m_nodes.append(node);
    sortNodes();
    Q_EMIT changed();
}

void CustomMotionStore::removeNode(const QString& id)
{
    if (m_nodes.size() < 3)
        return;
    if (m_nodes.removeIf([&](const MotionPathNode& n) { return n.id == id; }) > 0)
        Q_EMIT changed();
}

void CustomMotionStore::clearPath()
{
    if (m_nodes.isEmpty())
        return;
    m_nodes.clear();
    Q_EMIT changed();
}

void CustomMotionStore::setNodeEase(const QString& id, bool easeIn, bool easeOut)
{
    for (MotionPathNode& n : m_nodes) {
        if (n.id != id || (n.easeIn == easeIn && n.easeOut == easeOut))
            continue;
        n.easeIn = easeIn;
        n.easeOut = easeOut;
        Q_EMIT changed();
        return;
    }
}

void CustomMotionStore::setFlag(bool& field, bool on)
{
    if (field == on)
        return;
    field = on;
    Q_EMIT changed();
}

void CustomMotionStore::setLoop(bool on)
{
    setFlag(m_loop, on);
}

void CustomMotionStore::setLoopCount(int count)
{
    count = std::clamp(count, 1, 10);
    if (count == m_loopCount)
        return;
    m_loopCount = count;
    Q_EMIT changed();
}

void CustomMotionStore::setReverseOnLoop(bool on)
{
    setFlag(m_reverseOnLoop, on);
}

void CustomMotionStore::setRotateToPath(bool on)
{
    setFlag(m_rotateToPath, on);
}

void CustomMotionStore::setDrawing(bool on)
{
    setFlag(m_isDrawing, on);
}

void CustomMotionStore::setSmoothPath(bool on)
{
    setFlag(m_smoothPath, on);
}

} // namespace oryn
