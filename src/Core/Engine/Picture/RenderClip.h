#pragma once

#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Timeline/Clip.h"

#include <QSize>
#include <QString>

namespace oryn {

/// What the renderer needs of one clip a layer names: the clip itself and the file
/// its picture comes from. `filePath` is empty for clips without media (titles,
/// generators, adjustment layers); `missing` marks media the project names but the
/// disk does not hold.
struct RenderClip {
    Clip clip;
    QString filePath;
    QString mediaName; ///< the asset's name, for messages
    QSize sourceSize; ///< the asset's picture size when known
    double sourceFrameRate = 0; ///< the asset's frame rate; 0 when unknown
    bool missing = false;
    /// The asset asks for its proxy, which is not there: the original plays instead.
    bool proxyMissing = false;
    /// Which source frames the clip shows at each of its frames.
    ClipTimeMap time;
};

} // namespace oryn
