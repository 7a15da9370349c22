#pragma once

#include "Views/Panels/Color/AdvancedColor/ORYNAdvancedColorPanel.h"

#include <functional>

namespace oryn {

class EditorStore;
struct PanelApplyContext;

/// The one wiring of the advanced colour panel to a clip, for both of its hosts (the
/// floating panel and the Video tab).
namespace AdvancedColorPanelHost {

/// The panel over the clip `apply().selectedClipID` names, opened on that clip's
/// stored LUT stack and secondaries and its saved versions. Every change is recorded
/// on the clip through the advanced colour writers ("Advanced Color", a drag folded
/// into one step; "Add LUT: "); "Save" keeps a version of the clip's whole grade and
/// says so, "Restore" brings one back as one step. An undo, a redo or another
/// selected clip shows that clip's state. Scope data is the caller's to give.
ORYNAdvancedColorPanel* make(EditorStore& store, std::function<PanelApplyContext()> apply,
                             ORYNAdvancedColorPanel::Placement placement, QWidget* parent = nullptr);

} // namespace AdvancedColorPanelHost

} // namespace oryn
