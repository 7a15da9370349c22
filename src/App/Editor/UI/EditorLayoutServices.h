#pragma once

#include <functional>

namespace oryn {

class AccountStore;
class CloudRenderQueue;
class LearningModuleStore;
class PerformanceHUD;

/// The application-wide stores the editor window shows. Each may stay null: the
/// window then uses the shared instance. Tests put in their own. None is owned.
struct EditorLayoutServices {
    AccountStore* accounts = nullptr;
    LearningModuleStore* learning = nullptr;
    CloudRenderQueue* cloudQueue = nullptr;
    PerformanceHUD* performanceHUD = nullptr;
    /// The toolbar's Back: leaves the editor for the project browser.
    std::function<void()> onReturnToProjectBrowser;
};

} // namespace oryn
