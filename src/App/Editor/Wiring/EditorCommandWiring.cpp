#include "App/Editor/Wiring/EditorCommandWiring.h"

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "App/EditorCommandCenter.h"
#include "Core/Input/ShortcutRouter.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcWiring, "oryn.wiring")

EditorWiringContext::EditorWiringContext() = default;
EditorWiringContext::~EditorWiringContext() = default;

namespace {

void removeHiddenKeys(EditorWiringContext& context)
{
    if (context.router)
        for (const QString& id : std::as_const(context.registeredHiddenKeys))
            context.router->remove(id);
    context.registeredHiddenKeys.clear();
}

} // namespace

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
    for (HiddenKeyButton& button : hiddenKeyButtons(*context.actions, commands, context)) {
        const QString id = button.actionId();
        auto added = context.router->add(
            {id, button.combo, kHiddenKeyPrecedence, std::move(button.isEnabled), std::move(button.run)});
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
