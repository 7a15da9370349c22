#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"
#include "Core/Models/Workspace/SettingsCategory.h"

namespace oryn {

class ORYNEditorLayout;

/// Where the command palette's settings, milestone and cloud queue rows lead. A
/// sheet this window cannot show yet says so on the status line ("… is not
/// available yet.", tone blocked) instead of doing nothing.
namespace SheetDestinations {

/// The settings sheet at `category`, at once.
void openSettings(ORYNEditorLayout& window, SettingsCategory category);
/// The milestone feature's sheet, 0.18 s later (MilestoneSheets::kChoiceDelayMs).
void showRoadmapFeature(ORYNEditorLayout& window, RoadmapFeatureKey key);
/// The cloud render queue sheet, 0.18 s later.
void openCloudQueue(ORYNEditorLayout& window);

} // namespace SheetDestinations
} // namespace oryn
