#pragma once

#include "Core/Models/Video/SpatialVideoConfig.h"

#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

/// The spatial video panel's configuration and status line. No depth estimate
/// and no stereo encode exist yet: both actions say what they did, and no clip
/// or file is touched. Made with the panel; main thread only; every change emits
/// `changed`.
class SpatialVideoStore : public QObject {
    Q_OBJECT
public:
    explicit SpatialVideoStore(QObject* parent = nullptr);

    const SpatialVideoConfig& config() const { return m_config; }
    /// Applies `change`, holding the geometry within its sliders' ranges; a value
    /// that is not a number changes nothing.
    void edit(const std::function<void(SpatialVideoConfig&)>& change);
    const QString& status() const { return m_status; }
    bool isConverting() const { return false; }
    double conversionProgress() const { return 0.0; }
    bool isAnalyzingDepth() const { return false; }
    bool depthEstimated() const { return false; }

    /// "Estimate Depth": says that depth estimation is not available.
    void estimateDepth();
    /// "Export Spatial Video": MV-HEVC and the 2D-to-3D conversion say they are not
    /// available; any other setup is kept in the panel, and the status says that no
    /// clip was changed. Logs the request with its format and source.
    void convertToSpatial();

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);

    SpatialVideoConfig m_config;
    QString m_status;
};

} // namespace oryn
