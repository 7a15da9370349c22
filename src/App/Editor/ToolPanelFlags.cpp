#include "App/Editor/ToolPanelFlags.h"

#include "Actions/Registry/PanelRegistry.h"

#include <QSet>

namespace oryn::ToolPanelFlags {

std::span<const std::string_view> names()
{
    return PanelRegistry::shared().toolPanelFlags();
}

bool contains(const QString& name)
{
    const PanelDescriptor* descriptor = PanelRegistry::shared().find(name);
    return descriptor && descriptor->kind == PanelDescriptor::Kind::toolPanel;
}

} // namespace oryn::ToolPanelFlags
