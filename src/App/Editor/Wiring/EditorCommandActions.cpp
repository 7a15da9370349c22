#include "App/Editor/Wiring/EditorCommandActions.h"

#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelSlot.h"
#include "App/Editor/AICommands/AICommandGrammar.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/EditorCommandCenter.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"

#include <QPointer>

namespace oryn {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Every declared command that `keep` accepts, in declaration order.
template <typename Keep, typename F>
void forEachCommand(const CommandRegistry& registry, Keep&& keep, F&& f)
{
    for (const std::string_view id : registry.ids())
        if (const CommandDescriptor* command = registry.find(latin1(id)); command && keep(*command))
            f(*command);
}

// A command whose descriptor gives the text it types into the AI command bar.
bool typesACommand(const CommandDescriptor& command)
{
    return !command.typed.empty();
}

} // namespace

EditorCommandActions::EditorCommandActions(EditorSession& session, const EditorWiringContext& context, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_context(context)
{
    connect(&AttributeClipboard::of(session.store()), &AttributeClipboard::changed, this,
            &EditorCommandActions::copiedAttributesChanged);
}

EditorCommandActions::~EditorCommandActions() = default;

const std::optional<ClipAttributesCopy>& EditorCommandActions::copiedAttributes() const
{
    return AttributeClipboard::of(m_session.store()).copy();
}

void EditorCommandActions::show(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::success);
}

void EditorCommandActions::refuse(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::blocked);
}

bool EditorCommandActions::runsHere(const CommandDescriptor& command) const
{
    if (!command.run)
        return false;
    switch (command.needs) {
    case CommandService::none: return true;
    case CommandService::typedCommands: return bool(m_context.handleAICommand);
    case CommandService::referenceWindows: return bool(m_context.openReferenceWindow);
    }
    return false;
}

QStringList EditorCommandActions::boundSlotNames() const
{
    QStringList names;
    const auto runsHere = [this](const CommandDescriptor& c) { return this->runsHere(c); };
    forEachCommand(CommandRegistry::shared(), runsHere,
                   [&](const CommandDescriptor& command) { names.append(latin1(command.id)); });
    names.append(QString::fromLatin1(EditorCommandCenter::kSetClipAppearance));
    if (m_context.handleAICommand) {
        forEachCommand(CommandRegistry::shared(), typesACommand,
                       [&](const CommandDescriptor& command) { names.append(latin1(command.id)); });
        names.append(QString::fromLatin1(EditorCommandCenter::kHandleAIQuery));
    }
    for (const PanelSlot& panel : panelSlots())
        if (canBindPanelSlot(panel))
            names.append(QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size())));
    for (const PanelSlot& panel : panelSlots()) {
        const QString slot = QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size()));
        if (panel.withoutPanel != PanelFallback::none && !names.contains(slot))
            names.append(slot);
    }
    return names;
}

void EditorCommandActions::bindSlots(EditorCommandCenter& commands)
{
    QPointer<EditorCommandActions> self(this);
    const auto bind = [&](const QString& slot, std::function<void(EditorCommandActions&)> action) {
        commands.setAction(slot, [self, action] {
            if (self)
                action(*self);
        });
    };
    const auto runsHere = [this](const CommandDescriptor& c) { return this->runsHere(c); };
    forEachCommand(CommandRegistry::shared(), runsHere,
                   [&](const CommandDescriptor& command) { bind(latin1(command.id), command.run); });
    commands.setSetClipAppearance([self](ORYNClipAppearancePreset preset) {
        if (self)
            self->applyClipAppearancePreset(preset);
    });
    if (m_context.handleAICommand) {
        forEachCommand(CommandRegistry::shared(), typesACommand, [&](const CommandDescriptor& command) {
            const QString typed = latin1(command.typed);
            bind(latin1(command.id), [typed](EditorCommandActions& a) { a.runAICommand(typed); });
        });
        commands.setHandleAIQuery([self](const QString& query) {
            if (self)
                self->runAICommand(query);
        });
    }
    for (const PanelSlot& panel : panelSlots()) {
        if (!canBindPanelSlot(panel))
            continue;
        const PanelSlot* row = &panel;
        bind(QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size())),
             [row](EditorCommandActions& a) { a.runPanelSlot(*row); });
    }
    // A panel's command that serves the window without the panel does so where the
    // panel is not there (its descriptor says how).
    for (const PanelSlot& panel : panelSlots()) {
        const QString slot = QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size()));
        if (panel.withoutPanel == PanelFallback::none || commands.hasAction(slot))
            continue;
        const PanelFallback fallback = panel.withoutPanel;
        bind(slot, [fallback](EditorCommandActions& a) { a.runWithoutPanel(fallback); });
    }
}

void EditorCommandActions::undo()
{
    if (!m_session.store().canUndo()) {
        refuse(QStringLiteral("Nothing to undo: no edit is left in the history."));
        return;
    }
    m_session.store().undo();
}

void EditorCommandActions::redo()
{
    if (!m_session.store().canRedo()) {
        refuse(QStringLiteral("Nothing to redo: no undone edit follows."));
        return;
    }
    m_session.store().redo();
}

void EditorCommandActions::saveProject()
{
    m_session.saveProject();
}

void EditorCommandActions::saveVersion()
{
    NamedVersionActions::begin(m_session);
}

void EditorCommandActions::toggleBrowser()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showSidebar = !w.showSidebar; });
}

void EditorCommandActions::showKeywords()
{
    EditorWindowRules::openKeywords(m_session);
}

void EditorCommandActions::toggleFavorite()
{
    EditorWindowRules::toggleFavoriteSelection(m_session);
}

void EditorCommandActions::clearLoop()
{
    EditorWindowRules::clearLoop(m_session);
}

void EditorCommandActions::runWithoutPanel(PanelFallback fallback)
{
    switch (fallback) {
    case PanelFallback::none: return;
    // The scopes the viewer carries itself, as the timeline header's button shows them.
    case PanelFallback::viewerScopes: togglePanelFlag(QStringLiteral("showVideoScopes")); return;
    case PanelFallback::inspectorColorWheels: openInspectorColorWheels(); return;
    }
}

void EditorCommandActions::openInspectorColorWheels()
{
    if (SessionReadouts::selectedClipID(m_session).isEmpty()) {
        refuse(QStringLiteral("Select a clip to open Color Wheels."));
        return;
    }
    m_session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::video;
    });
}

void EditorCommandActions::runAICommand(const QString& command)
{
    if (m_context.handleAICommand)
        m_context.handleAICommand(command);
}

void EditorCommandActions::performMatchColor()
{
    if (SessionReadouts::selectedClipID(m_session).isEmpty()) {
        refuse(QStringLiteral("Select a clip first."));
        return;
    }
    runAICommand(QString::fromLatin1(AICommandGrammar::kMatchColorToPlayhead));
}

void EditorCommandActions::openReferenceWindow()
{
    if (!m_context.openReferenceWindow)
        return;
    const auto& project = m_session.store().project();
    const QString name = project ? project->name : m_session.options().initialProjectName;
    m_context.openReferenceWindow(m_session.projectFilePath(), name, m_session.options().catalogTags);
}

} // namespace oryn
