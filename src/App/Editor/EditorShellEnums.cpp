/*
 * Maps a sidebar section to the name of its icon; analysis and generative share one.
 */
#include "App/Editor/EditorShellEnums.h"

namespace oryn {

const char* iconOf(ORYNSidebarSection section)
{
    switch (section) {
    case ORYNSidebarSection::libraries: return "folder.fill";
    case ORYNSidebarSection::photos: return "photo.fill";
    case ORYNSidebarSection::audio: return "music.note";
    case ORYNSidebarSection::titles: return "textformat";
    case ORYNSidebarSection::transitions: return "arrow.left.arrow.right.circle.fill";
    case ORYNSidebarSection::generators: return "waveform";
    case ORYNSidebarSection::analysis:
    case ORYNSidebarSection::generative: return "sparkles";
    case ORYNSidebarSection::plugins: return "puzzlepiece.extension.fill";
    case ORYNSidebarSection::aiPlanRoom: return "doc.text.magnifyingglass";
    }
    // Reached only by a value outside the listed sections. The switch has no default, so a
    // compiler can warn when a new section lacks a case.
    return "";
}

} // namespace oryn
