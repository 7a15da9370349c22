#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"

namespace oryn {

class ORYNEditorLayout;

/// The milestone sheets of the editor window: the release notes ("showWhatsNew",
/// decided once when the window is made), the milestone feature sheet
/// ("showRoadmapFeatureSheet" over the window's `roadmapFeatureSheet`) and the
/// cloud queue ("showCloudQueue").
namespace MilestoneSheets {

/// How long after a palette or search choice a sheet opens.
inline constexpr int kChoiceDelayMs = 180;

void install(ORYNEditorLayout& layout);
/// Shows the milestone sheet for `feature` 0.18 s later (a palette or search choice).
void openFeature(ORYNEditorLayout& layout, RoadmapFeatureKey feature);
/// Shows the cloud queue 0.18 s later (the palette's "Open Cloud Queue").
void openCloudQueue(ORYNEditorLayout& layout);

} // namespace MilestoneSheets

} // namespace oryn
