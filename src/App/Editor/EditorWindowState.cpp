#include "App/Editor/EditorWindowState.h"

#include "App/Editor/EditorSheetFlags.h"

#include <array>
#include <utility>

namespace oryn {
namespace {

using Field = bool EditorWindowState::*;

// The window's Boolean flags other than its sheets (EditorSheetFlags names those).
constexpr std::array<std::pair<const char*, Field>, 11> kFlagFields{{
    {"showInspector", &EditorWindowState::showInspector},
    {"showSidebar", &EditorWindowState::showSidebar},
    {"showComparisonViewer", &EditorWindowState::showComparisonViewer},
    {"showMonitor", &EditorWindowState::showMonitor},
    {"showVideoScopes", &EditorWindowState::showVideoScopes},
    {"showTimelineIndex", &EditorWindowState::showTimelineIndex},
    {"showAudioLanes", &EditorWindowState::showAudioLanes},
    {"showTimelineWaveforms", &EditorWindowState::showTimelineWaveforms},
    {"showTimelineThumbnails", &EditorWindowState::showTimelineThumbnails},
    {"showTimelineClipNames", &EditorWindowState::showTimelineClipNames},
    {"showPrecisionEditor", &EditorWindowState::showPrecisionEditor},
}};

Field fieldOf(const QString& name)
{
    if (const auto sheet = EditorSheetFlags::flagNamed(name))
        return *sheet;
    for (const auto& [flag, field] : kFlagFields) {
        if (name == QLatin1String(flag))
            return field;
    }
    return nullptr;
}

} // namespace

bool EditorWindowState::isFlagSet(const QString& name) const
{
    if (const Field field = fieldOf(name))
        return this->*field;
    return openToolPanels.contains(name);
}

void EditorWindowState::setFlag(const QString& name, bool on)
{
    if (const Field field = fieldOf(name)) {
        this->*field = on;
        return;
    }
    if (on)
        openToolPanels.insert(name);
    else
        openToolPanels.remove(name);
}

} // namespace oryn
