#pragma once

#include "Core/Models/CurveAdjustment.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QString>

#include <optional>

namespace oryn {

/// The settings the editor window keeps for its floating tool panels, so a
/// panel closed and reopened in the same window finds its values again. They
/// live as long as the window and are never saved; a new window starts from
/// these initial values. The floating panel host hands each panel its slot.
///
/// Only the panels whose settings types exist hold a slot here; the others get
/// theirs when their panel is built.
struct ToolPanelSettings {
    /// The colour curves panel; no curve on any channel leaves the picture as it is.
    CurveAdjustment curveAdjustment;
    TimecodeBurnInSettings timecodeBurnInSettings;
    std::optional<QString> advColorActiveVersionID;
    ColorScopeType advColorScopeType = ColorScopeType::histogram;
    std::optional<QString> submixSelectedBusID;

    bool operator==(const ToolPanelSettings&) const = default;
};

} // namespace oryn
