#pragma once

#include "Core/Models/Workspace/SettingsCategory.h"

namespace oryn {

class ORYNEditorLayout;
class SettingsWindowModel;

/// The settings window as a sheet of the editor window, on the window flag
/// "showSettingsPanel" (slot "openSettings", Ctrl+,). The window keeps the category
/// it opens at in its SettingsWindowModel: a palette or search choice opens at a
/// category, and every dismissal returns it to Account.
namespace SettingsSheets {

void install(ORYNEditorLayout& layout);
/// The palette's and search's "Open Settings — <category>".
void openAt(ORYNEditorLayout& layout, SettingsCategory category);
/// The window's model; none before `install`.
SettingsWindowModel* model(const ORYNEditorLayout& layout);

} // namespace SettingsSheets

} // namespace oryn
