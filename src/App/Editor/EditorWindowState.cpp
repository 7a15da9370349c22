#include "App/Editor/EditorWindowState.h"

#include <array>
#include <utility>

namespace oryn {
namespace {

using Field = bool EditorWindowState::*;

constexpr std::array<std::pair<const char*, Field>, 25> kFlagFields{{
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
    {"showSaveVersionSheet", &EditorWindowState::showSaveVersionSheet},
    {"showProjectProperties", &EditorWindowState::showProjectProperties},
    {"showVoiceoverSheet", &EditorWindowState::showVoiceoverSheet},
    {"showSettingsPanel", &EditorWindowState::showSettingsPanel},
    {"showCreatorStyleLibrary", &EditorWindowState::showCreatorStyleLibrary},
    {"showCommandPalette", &EditorWindowState::showCommandPalette},
    {"showActivityCenter", &EditorWindowState::showActivityCenter},
    {"showCloudQueue", &EditorWindowState::showCloudQueue},
    {"showProjectNotesPanel", &EditorWindowState::showProjectNotesPanel},
    {"showApprovalInbox", &EditorWindowState::showApprovalInbox},
    {"showWhatsNew", &EditorWindowState::showWhatsNew},
    {"showKeyboardHelp", &EditorWindowState::showKeyboardHelp},
    {"showKeyboardRemapper", &EditorWindowState::showKeyboardRemapper},
    {"showChangeDurationSheet", &EditorWindowState::showChangeDurationSheet},
    {"showAccountSignInSheet", &EditorWindowState::showAccountSignInSheet},
}};

Field fieldOf(const QString& name)
{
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
