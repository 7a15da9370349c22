#pragma once

#include "Media/Viewer/ScopePixelData.h"

#include <QImage>

#include <optional>

namespace oryn {

/// One picture the viewer shows, made on the player's worker thread and never
/// changed afterwards (QImage shares its pixels on copy, so handing it to the GUI
/// thread copies nothing).
struct ViewerFrame {
    qint64 frame = -1; ///< playhead frame it was made for
    QImage picture; ///< graded (what plays)
    QImage original; ///< ungraded, only while the grade split asks for it
    std::optional<ScopePixelData> scopes; ///< only while the scopes strip is shown
    bool fromRenderCache = false; ///< decoded from a rendered range's movie, not drawn
};

} // namespace oryn
