#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QList>

#include <functional>

namespace oryn {

class AccountStore;
class CloudRenderQueue;
class EditorCommandCenter;
class LearningModuleStore;
class PerformanceHUD;
class ShortcutBinder;
class ShortcutStore;

/// The application-wide stores the editor window shows. Each may stay null: the
/// window then uses the shared instance. Tests put in their own. None is owned.
struct EditorLayoutServices {
    AccountStore* accounts = nullptr;
    LearningModuleStore* learning = nullptr;
    CloudRenderQueue* cloudQueue = nullptr;
    PerformanceHUD* performanceHUD = nullptr;
    /// The command center whose commands the toolbar's buttons run; without one
    /// those buttons stay off.
    EditorCommandCenter* commands = nullptr;
    /// The user's keys and what makes them live; without a binder the remap panel
    /// shows the stored keys only.
    ShortcutStore* shortcuts = nullptr;
    ShortcutBinder* shortcutBinder = nullptr;
    /// The toolbar's Back: leaves the editor for the project browser.
    std::function<void()> onReturnToProjectBrowser;
    /// The user's projects, most recent first, for the sidebar; and how one opens.
    std::function<QList<ProjectCatalogItem>()> userProjects;
    std::function<void(const QUuid& id)> onOpenProject;
};

} // namespace oryn
