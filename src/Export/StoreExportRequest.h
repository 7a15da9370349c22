#pragma once

#include "Export/TimelineExporter.h"

#include <optional>

namespace oryn {

class EditorStore;

/// The export of what the editor shows: the current timeline's pictures through
/// the viewer's render graph, from the In to the Out mark, its sound as the
/// viewer's mix (muted roles left out), its markers, the project's name as title
/// and every file the project plays as what the output may not replace.
namespace StoreExportRequest {

/// Everything but the output path and the encoding; none when there is no
/// timeline or nothing between the marks.
std::optional<TimelineExportRequest> make(const EditorStore& store, bool burnSubtitles = true);

} // namespace StoreExportRequest

} // namespace oryn
