#pragma once

namespace oryn {

class AccountStore;
class ORYNEditorLayout;
struct CommandPaletteItem;

/// What the editor window does with a palette row once the palette has closed:
/// "__export__" runs the export command and other AI lines go to the typed AI
/// command handling; typed text no row matched runs in the AI command bar; a settings section, milestone feature or the
/// cloud queue opens its sheet (the last two 0.18 s later); a workspace preset is stored and applied; sign-out saves
/// the open project first and signs out only when nothing would be lost. A learning module row was made active by the
/// palette already.
namespace CommandPaletteDispatch {

void run(ORYNEditorLayout& window, AccountStore& accounts, const CommandPaletteItem& item);

} // namespace CommandPaletteDispatch
} // namespace oryn
