#include "Core/Style/WorkspaceToneColor.h"

#include "Core/Style/ZODColor.h"

namespace oryn::WorkspaceToneColor {

QColor of(WorkspaceActionTone tone)
{
    switch (tone) {
    case WorkspaceActionTone::success: return ZODColor::aiGreen();
    case WorkspaceActionTone::blocked: return ZODColor::literal(0.95, 0.45, 0.25);
    case WorkspaceActionTone::running: return ZODColor::aiGold();
    case WorkspaceActionTone::warning: return ZODColor::literal(0.95, 0.72, 0.10);
    case WorkspaceActionTone::info: return ZODColor::accent();
    }
    return ZODColor::accent();
}

} // namespace oryn::WorkspaceToneColor
