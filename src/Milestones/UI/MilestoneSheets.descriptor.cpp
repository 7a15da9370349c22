#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(MilestoneSheets)
{
    using K = oryn::PanelDescriptor::Kind;
    using O = oryn::PanelHosting::Opening;
    registry.declare({.flag = "showWhatsNew",
                      .panel = "WhatsNewDialog",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "showWhatsNew",
                      .opening = O::openOnly});
    registry.declare({.flag = "showCloudQueue",
                      .panel = "ORYNCloudQueuePanel",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "showCloudQueue",
                      .opening = O::openOnly,
                      .title = "Open Cloud Queue"});
    // Opened with a feature only (MilestoneSheets::openFeature), so it has no slot.
    registry.declare({.flag = "showRoadmapFeatureSheet",
                      .panel = "ORYNRoadmapFeatureSheet",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .opening = O::none});
}
