/*
 * Keeps the spatial video settings and a status text, and emits changed when either is replaced.
 * Edits are checked and clamped before they take effect, while the depth and conversion requests
 * only set a status saying that nothing was made.
 */
#include "Core/Store/Video/SpatialVideoStore.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcSpatialVideo, "oryn.SpatialVideo")

SpatialVideoStore::SpatialVideoStore(QObject* parent)
    : QObject(parent)
{
}

// The change runs on a copy, so a refused edit leaves the settings untouched. One value that is
// not finite refuses the whole edit, valid fields included, because std::clamp would let NaN
// through.
void SpatialVideoStore::edit(const std::function<void(SpatialVideoConfig&)>& change)
{
    SpatialVideoConfig next = m_config;
    change(next);
    for (const double v : {next.baselineIPD, next.convergencePoint, next.depthStrength, next.parallaxLimit})
        if (!std::isfinite(v))
            return;
    next.baselineIPD = std::clamp(next.baselineIPD, 30.0, 130.0);
    next.convergencePoint = std::clamp(next.convergencePoint, 0.0, 1.0);
    next.depthStrength = std::clamp(next.depthStrength, 0.0, 1.0);
    next.parallaxLimit = std::clamp(next.parallaxLimit, 0.01, 0.1);
    // Compared after clamping: asking for a baselineIPD of 20 when it is already 30 ends at 30
    // again and emits nothing.
    if (next == m_config)
        return;
    m_config = next;
    Q_EMIT changed();
}

// Emits even for the same text, so a repeated request is announced again.
void SpatialVideoStore::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void SpatialVideoStore::estimateDepth()
{
    setStatus(QStringLiteral("AI depth estimation needs a depth-estimation model, which this build does not have: "
                             "no depth map was made."));
}

void SpatialVideoStore::convertToSpatial()
{
    const QString format = rawValue(m_config.format);
    const QString source = rawValue(m_config.source);
    qCInfo(lcSpatialVideo).noquote() << "Spatial video conversion requested but not yet implemented. Format:" << format
                                     << "Source:" << source;
    // Say what this build lacks for the chosen settings; nothing is written either way.
    if (m_config.format == SpatialVideoFormat::mv_hevc)
        setStatus(QStringLiteral("Spatial encoding to ") + format
                  + QStringLiteral(" needs a multiview HEVC encoder, which this build does not have: settings kept, "
                                   "no clip was changed."));
    else if (m_config.source == SpatialVideoSource::aiConverted)
        setStatus(source
                  + QStringLiteral(" needs a depth-estimation model, which this build does not have: settings kept, "
                                   "no clip was changed."));
    else
        setStatus(QStringLiteral("Spatial conversion to ") + format
                  + QStringLiteral(" is not in this build: settings kept, no clip was changed."));
}

} // namespace oryn
