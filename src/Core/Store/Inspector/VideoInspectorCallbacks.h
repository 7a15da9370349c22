#pragma once

#include "Core/Store/Inspector/VideoGradeValues.h"

#include <functional>

namespace oryn {

/// Where the video inspector's commits go. An empty member leaves the controls
/// changing only the inspector's own state.
struct VideoInspectorCallbacks {
    /// The grade commit: the seven light values already scaled by the mix, and the
    /// white balance as set. The receiver writes all nine into the clip's grade.
    std::function<void(const VideoGradeValues& values)> onColorGradeChange;
};

} // namespace oryn
