#pragma once

namespace oryn {

class FloatingPanelRegistry;
class PanelRegistry;
struct FloatingPanelBuild;
struct PanelContext;

namespace LandedFloatingPanels {

/// The program's panel registry with every panel factory of the source tree attached
/// (each panel's `*.factory.cpp`).
PanelRegistry& registry();

/// The context a panel factory gets for the host's build of an entry.
PanelContext contextFor(const FloatingPanelBuild& build);

/// Gives the host every panel that has a factory. A declared panel without one stays
/// unavailable (its commands are disabled and the host shows nothing for it).
void registerAll(FloatingPanelRegistry& registry);

} // namespace LandedFloatingPanels

} // namespace oryn
