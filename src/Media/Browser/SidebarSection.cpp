/*
 * Maps each sidebar section to an icon name and to a yes or no for built-in templates, through two
 * stateless switches that name every enumerator.
 */
#include "Media/Browser/SidebarSection.h"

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
    // Reached only by a value outside the enumerators, such as a cast integer; the caller then
    // gets an empty string, not null.
    return "";
}

bool isTemplateSection(ORYNSidebarSection section)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a section is added.
    switch (section) {
    case ORYNSidebarSection::audio:
    case ORYNSidebarSection::titles:
    case ORYNSidebarSection::transitions:
    case ORYNSidebarSection::generators:
    case ORYNSidebarSection::plugins:
    case ORYNSidebarSection::generative: return true;
    case ORYNSidebarSection::libraries:
    case ORYNSidebarSection::photos:
    case ORYNSidebarSection::analysis:
    case ORYNSidebarSection::aiPlanRoom: return false;
    }
    return false;
}

} // namespace oryn
