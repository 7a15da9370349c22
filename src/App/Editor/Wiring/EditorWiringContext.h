#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace oryn {

class EditorCommandActions;
class EditorCommandCenter;
class EditorSession;
class EditorShellActions;
class ShortcutRouter;

/// One group of command slots bound together by its owner, e.g.
/// `{"timelineEdits", [&](EditorCommandCenter& c) { edits.bindSlots(c); }}`.
/// No two groups may bind the same slot.
struct EditorCommandGroup {
    QString name;
    std::function<void(EditorCommandCenter&)> bind;
};

/// What the command wiring of one editor session may reach beyond the session:
/// the handler groups built elsewhere, the panels that exist, and the few
/// services that live above the core (the typed-command router, reference
/// windows). Whatever is left empty leaves its slots and hidden keys unbound,
/// and so disabled wherever they appear.
///
/// The application keeps one context per session; wireEditorCommands() puts the
/// wiring's own handler object in it, so it must outlive the slots it fills.
struct EditorWiringContext {
    EditorWiringContext();
    ~EditorWiringContext();
    EditorWiringContext(const EditorWiringContext&) = delete;
    EditorWiringContext& operator=(const EditorWiringContext&) = delete;

    /// Whether the panel, sheet or display behind a flag name exists and can be
    /// shown (the floating panel host's registry answers this). Empty: none does.
    std::function<bool(const QString& flag)> panelAvailable;
    /// Work a panel does before its flag flips (fill its model from the
    /// selection), keyed by flag; registered together with the panel.
    QHash<QString, std::function<void(EditorSession&)>> panelPreparers;

    /// The import, export-entry and copy handlers of the window shell.
    EditorShellActions* shellActions = nullptr;
    /// Further groups, one line each (the timeline edit handlers, …).
    QList<EditorCommandGroup> extraGroups;

    /// Edit handlers that hidden keys call without a command slot, keyed by
    /// name: "bladeAllNonGapAtPlayhead", "nudgeClipLayerUp", "nudgeClipLayerDown",
    /// "selectAllOrInRange", "bladeAtInPoint", "bladeAtOutPoint",
    /// "applyDefaultTransitionToSelection", "createSecondaryStoryline".
    QHash<QString, std::function<void()>> editHandlers;

    /// The typed-command router: runs a command text as if the user had typed it.
    std::function<void(const QString& command)> handleAICommand;
    /// Opens a second editor window on a project (path, name, catalog tags).
    std::function<void(const QString& path, const QString& name, const QStringList& tags)> openReferenceWindow;

    /// Where the hidden keyboard buttons are registered; none: not registered.
    ShortcutRouter* router = nullptr;

    /// Whether panelAvailable says yes (false without a predicate).
    bool isPanelAvailable(const QString& flag) const { return panelAvailable && panelAvailable(flag); }

    /// The wiring's own handlers, made by wireEditorCommands().
    std::unique_ptr<EditorCommandActions> actions;
    /// The router ids of the hidden keys registered by the last wiring, and the
    /// router that holds them (the context removes them when it goes first).
    QStringList registeredHiddenKeys;
    QPointer<ShortcutRouter> hiddenKeysRouter;
};

} // namespace oryn
