/*
 * Connects one session's handlers to the command slots, the macro recorder and the hidden keys,
 * and takes slots and keys away again. wireEditorCommands() first clears what an earlier call
 * left, then makes new EditorCommandActions, lets the groups bind their slots in order, hooks up
 * macros and registers the keys last. The context carries the state between calls: it owns the
 * actions and remembers the key ids and the router they went to. Keys always leave before the
 * actions are replaced or dropped, because they call into them.
 */
#include "App/Editor/Wiring/EditorCommandWiring.h"

#include "Actions/Handlers/ProjectMediaCallbacks.h"
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/MacroCommandSource.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "App/EditorCommandCenter.h"
#include "App/EditorCommands.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Models/Workspace/MacroStep.h"

#include <QLoggingCategory>
#include <QPointer>

namespace oryn {

Q_LOGGING_CATEGORY(lcWiring, "oryn.wiring")

namespace {

// Uses the router the ids were added to, which need not be the context's present one. If that
// router is gone, just the record is cleared. Both fields end up empty, so a repeated call, such
// as the destructor's after an unwiring, does nothing.
void removeHiddenKeys(EditorWiringContext& context)
{
    if (ShortcutRouter* router = context.hiddenKeysRouter.data())
        for (const QString& id : std::as_const(context.registeredHiddenKeys))
            router->remove(id);
    context.registeredHiddenKeys.clear();
    context.hiddenKeysRouter.clear();
}

// The macro recorder hears what runs here, and its playback runs each step as a
// command slot by name or else as a typed command.
void wireMacroCommands(MacroCommandSource& macros, EditorCommandCenter& commands)
{
    // The recorder is held weakly: a command called after it is gone is simply not noted.
    commands.setCallObserver(
        [source = QPointer<MacroCommandSource>(&macros)](const QString& action, const QString& text) {
            if (source)
                source->noteCommand(action, text);
        });
    // The runner keeps a reference to the command centre, which must still exist whenever a step
    // is played.
    macros.setRunner([&commands](const MacroStep& step) {
        return ProjectMediaCallbacks::executeMacroStep(
            step,
            [&commands](const QString& name) -> std::optional<std::expected<void, QString>> {
                // Returning no value means the name was not run as a slot. The typed-query slot is
                // turned away although its name is valid, since it needs a text that a bare name
                // does not carry.
                if (!EditorCommandCenter::isSlotName(name)
                    || name == QLatin1StringView(EditorCommandCenter::kHandleAIQuery)
                    || name == QLatin1StringView(EditorCommandCenter::kSetClipAppearance))
                    return std::nullopt;
                return EditorCommands::runIntent(commands, name);
            },
            [&commands](const QString& text) -> std::expected<void, QString> {
                if (text.trimmed().isEmpty())
                    return std::unexpected(QStringLiteral("The step has no command."));
                if (commands.callHandleAIQuery(text))
                    return {};
                const QString reason = EditorCommands::registry().unavailableReason(
                    QString::fromLatin1(EditorCommandCenter::kHandleAIQuery));
                return std::unexpected(reason.isEmpty() ? QStringLiteral("Typed commands cannot run now.") : reason);
            });
    });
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
    // Binding comes after the new actions are in the context, because editorCommandGroups()
    // captures their raw pointer.
    for (const EditorCommandGroup& group : editorCommandGroups(context))
        if (group.bind)
            group.bind(commands);
    wireMacroCommands(session.macroCommands(), commands);
    // Without a router the slots and macros are still wired; just the hidden keys are left out.
    if (!context.router)
        return;
    context.hiddenKeysRouter = context.router;
    for (HiddenKeyButton& button : hiddenKeyButtons(*context.actions, commands, context)) {
        const QString id = button.actionId();
        auto added = context.router->add({id, button.combo, kHiddenKeyPrecedence, std::move(button.isEnabled),
                                          std::move(button.run), button.command});
        // Recording only the ids that were accepted keeps a later removal from taking out a key
        // registered elsewhere under a refused id. A refusal is logged and the remaining keys are
        // still tried.
        if (added)
            context.registeredHiddenKeys.append(id);
        else
            qCWarning(lcWiring) << "hidden key not registered:" << id << description(added.error());
    }
}

void unwireEditorCommands(EditorCommandCenter& commands, EditorWiringContext& context)
{
    // The extra groups and the shell pointer stay in the context, so it can be wired again.
    removeHiddenKeys(context);
    commands.clearEditorActions();
    context.actions.reset();
}

} // namespace oryn
