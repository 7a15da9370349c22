#include "App/Editor/ToolPanelFlags.h"

#include "Panels/PanelRegistry.h"

#include <QSet>

namespace oryn {

std::span<const std::string_view> toolPanelFlagNames()
{
    return PanelRegistry::shared().toolPanelFlags();
}

bool isToolPanelFlag(const QString& name)
{
    const PanelDescriptor* descriptor = PanelRegistry::shared().find(name);
    return descriptor && descriptor->kind == PanelDescriptor::Kind::toolPanel;
}

} // namespace oryn
