#pragma once

namespace oryn {

/// Where a panel sits in the floating panel host's list. The host lists its entries
/// section by section in this order; within a section, the panels still waiting for
/// their code in that list's order, then the landed panels by title. No panel carries
/// a hand-numbered position, and where a panel's files live never moves its row.
enum class PanelSection {
    review, ///< the review panels that slide in or cover the host
    sheets, ///< sheets and editors the host shows without a frame
    tools, ///< framed tool panels
    dialogs, ///< the window's heads-up dialogs and the pickers beside them
    window, ///< shown by the window itself outside the host (settings, keyboard help)
};

} // namespace oryn
