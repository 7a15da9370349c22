/*
 * Maps the name of each listed sheet to the bool in EditorWindowState that shows it, through one
 * constant table. The table holds member pointers, not values, so nothing here reads or changes a
 * window: the caller applies a flag to a state of its own, as in state.*flag. Listing and lookup
 * both go through that table, so they cannot disagree.
 */
#include "App/Editor/EditorSheetFlags.h"

#include "App/Editor/EditorWindowState.h"

#include <array>

namespace oryn {

namespace {

// System sheets first, then the sheets of the outer layer, as the window stacks them.
constexpr std::array<EditorSheetFlags::Entry, 23> kSheets{{
    {"showSettingsPanel", &EditorWindowState::showSettingsPanel},
    {"showCreatorStyleLibrary", &EditorWindowState::showCreatorStyleLibrary},
    {"showCommandPalette", &EditorWindowState::showCommandPalette},
    {"showActivityCenter", &EditorWindowState::showActivityCenter},
    {"showCloudQueue", &EditorWindowState::showCloudQueue},
    {"showProjectNotesPanel", &EditorWindowState::showProjectNotesPanel},
    {"showApprovalInbox", &EditorWindowState::showApprovalInbox},
    {"showUniversalSearch", &EditorWindowState::showUniversalSearch},
    {"showWhatsNew", &EditorWindowState::showWhatsNew},
    {"showRoadmapFeatureSheet", &EditorWindowState::showRoadmapFeatureSheet},
    {"showKeyboardHelp", &EditorWindowState::showKeyboardHelp},
    {"showKeyboardRemapper", &EditorWindowState::showKeyboardRemapper},
    {"showChangeDurationSheet", &EditorWindowState::showChangeDurationSheet},
    {"showProjectProperties", &EditorWindowState::showProjectProperties},
    {"showCustomSpeedSheet", &EditorWindowState::showCustomSpeedSheet},
    {"showRenameClipSheet", &EditorWindowState::showRenameClipSheet},
    {"showVoiceoverSheet", &EditorWindowState::showVoiceoverSheet},
    {"showRetimeEditor", &EditorWindowState::showRetimeEditor},
    {"showAngleEditor", &EditorWindowState::showAngleEditor},
    {"showAccountSignInSheet", &EditorWindowState::showAccountSignInSheet},
    {"showSaveVersionSheet", &EditorWindowState::showSaveVersionSheet},
    {"showAIConsentSheet", &EditorWindowState::showAIConsentSheet},
    {"showAIRemovalConfirmation", &EditorWindowState::showAIRemovalConfirmation},
}};

} // namespace

// The span views a table with static storage, so it stays valid for the whole run and callers may
// keep it.
std::span<const EditorSheetFlags::Entry> EditorSheetFlags::all()
{
    return kSheets;
}

// Matches the whole name, case included: "showWhatsNew" gives its flag, while "WhatsNew" or
// "showwhatsnew" gives none.
std::optional<bool EditorWindowState::*> EditorSheetFlags::flagNamed(const QString& name)
{
    for (const Entry& entry : all())
        if (name == QLatin1String(entry.name))
            return entry.flag;
    // An empty name ends here too, since no entry has an empty name.
    return std::nullopt;
}

} // namespace oryn
