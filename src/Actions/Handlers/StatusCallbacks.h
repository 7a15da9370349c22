#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <functional>

namespace oryn {

enum class SendToApp;
enum class SocialPlatform;

/// The panels that do their own work and only tell the window they are done: a
/// message (where there is one), then their panel closes. None changes the
/// document. Each panel has already done what it reports before it calls back.
struct StatusCallbacks {
    /// The smart search's pick: closing only.
    static void smartSearchSelected(const PanelApplyContext& context);
    /// "Restoring '<name>'…" (`info`) once the version panel has started restoring.
    static void restoringVersion(const PanelApplyContext& context, const QString& versionName);
    /// "Export queued to '<destination>'." once the export sits in the queue.
    static void exportQueued(const PanelApplyContext& context, const QString& destination);
    /// "Sent to <application>: '<what>'." once the hand-off was written.
    static void sentToApplication(const PanelApplyContext& context, SendToApp application, const QString& what);
    /// "Queued for publishing: <platform>." once the upload is queued.
    static void queuedForPublishing(const PanelApplyContext& context, SocialPlatform platform);
    /// Runs the editor's export action when there is one, then closes.
    static void exportFromReadiness(const PanelApplyContext& context, const std::function<void()>& exportProject);
};

} // namespace oryn
