#pragma once

namespace oryn {

class FloatingPanelRegistry;

/// Registers the factories of every hosted panel that exists so far, with the host's
/// wiring of its callbacks. A panel not listed here stays unavailable (its commands
/// are disabled and the host shows nothing for it).
void registerLandedFloatingPanels(FloatingPanelRegistry& registry);

} // namespace oryn
