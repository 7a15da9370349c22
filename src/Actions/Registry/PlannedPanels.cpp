#include "Actions/Registry/PanelRegistry.h"

#include <array>

namespace oryn {
namespace {

// The panels whose code has not landed yet: none today. A planned panel gets one
// line here so that menus, stored window state and the host know its flag before its
// code exists; without a factory it is disabled, never an empty frame. The panel that
// lands takes its line from here into its own `<Name>.descriptor.cpp` (the foundation
// guards fail on a line whose panel has a factory or a file of its own).
constexpr std::array<PanelDescriptor, 0> kPlanned{};

} // namespace

void declarePlannedPanels(PanelRegistry& registry)
{
    for (const PanelDescriptor& descriptor : kPlanned)
        registry.declareListed(descriptor);
}

} // namespace oryn
