#include "App/Editor/Wiring/EditorCommandWiring.h"

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "App/EditorCommandCenter.h"
#include "Core/Input/ShortcutRouter.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcWiring, "oryn.wiring")

namespace {

void removeHiddenKeys(EditorWiringContext& context)
{
    if (ShortcutRouter* router = context.hiddenKeysRouter.data())
        for (const QString& id : std::as_const(context.registeredHiddenKeys))
            router->remove(id);
    context.registeredHiddenKeys.clear();
    context.hiddenKeysRouter.clear();
}

} // namespace

EditorWiringContext::EditorWiringContext() = default;

// The hidden keys call into the handlers this context owns: they leave the
// router with it.
EditorWiringContext::~EditorWiringContext()
{
    removeHiddenKeys(*this);
}

QList<EditorCommandGroup> editorCommandGroups(EditorWiringContext& context)
{
    QList<EditorCommandGroup> groups;
    if (EditorShellActions* shell = context.shellActions)
        groups.append({QStringLiteral("shell"), [shell](EditorCommandCenter& c) { shell->bindSlots(c); }});
    if (EditorCommandActions* actions = context.actions.get())
        groups.append({QStringLiteral("commandActions"), [actions](EditorCommandCenter& c) { actions->bindSlots(c); }});
    groups.append(context.extraGroups);
    return groups;
}

void wireEditorCommands(EditorSession& session, EditorCommandCenter& commands, EditorWiringContext& context)
{
    removeHiddenKeys(context);
    commands.clearEditorActions();
    context.actions = std::make_unique<EditorCommandActions>(session, context);
    for (const EditorCommandGroup& group : editorCommandGroups(context))
        if (group.bind)
            group.bind(commands);
    if (!context.router)
        return;
    context.hiddenKeysRouter = context.router;
    for (HiddenKeyButton& button : hiddenKeyButtons(*context.actions, commands, context)) {
        const QString id = button.actionId();
        auto added = context.router->add({id, button.combo, kHiddenKeyPrecedence, std::move(button.isEnabled),
                                          std::move(button.run), button.command});
        if (added)
            context.registeredHiddenKeys.append(id);
        else
            qCWarning(lcWiring) << "hidden key not registered:" << id << description(added.error());
    }
}

void unwireEditorCommands(EditorCommandCenter& commands, EditorWiringContext& context)
{
    removeHiddenKeys(context);
    commands.clearEditorActions();
    context.actions.reset();
}

} // namespace oryn
