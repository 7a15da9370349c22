#pragma once

#include "Actions/Registry/PanelDescriptor.h"

namespace oryn {

/// One entry of the editor window's floating panel host: a panel's descriptor with
/// its place in the host and the z-index of its layer. The host's rows form one
/// fixed table (PanelRegistry::hostRows()), in the order the host lists its entries;
/// that order decides drawing among equal z-indexes.
struct FloatingPanelRow : PanelDescriptor {
    using Presentation = PanelHosting::Presentation;
    using Condition = PanelHosting::Condition;
    using Opening = PanelHosting::Opening;
    using Guard = PanelHosting::Guard;
    using Motion = PanelHosting::Motion;

    int order = 0; ///< 1-based position in the host
    int zIndex = 0; ///< 0: no z-index of its own (draws like the window's zones)
};

} // namespace oryn
