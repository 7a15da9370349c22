#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <QString>
#include <QtCore/qcontainerfwd.h>

#include <functional>

class QImage;
class QObject;

namespace oryn {

class EditorStore;
class JobRegistry;
class MacroCommandSource;
class PlaybackEngine;
class Scheduler;
class TimelinePlayerCache;

/// The window's proxy work, which outlives any panel: generations go on (and land on
/// their assets) after the panel that started them is closed. Each part is empty
/// without a window.
struct PanelProxyWork {
    /// Makes (or finds) the proxy of an asset of the open project.
    std::function<void(const QString& assetID)> generate;
    /// The progress of each asset's running generation, 0 to 1, by asset id.
    std::function<QMap<QString, double>()> progress;
    /// Calls `changed` on the GUI thread whenever `progress` moves, for as long as
    /// `receiver` lives.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

/// What a panel factory is given when the host shows the panel: the session's
/// document store, scheduler and job registry, the panel's own flag, the closing
/// step its result callbacks end with, the one apply path for results that
/// change the document, and each window service a panel may use, by its own type.
/// One shape for every panel, so a factory never reaches into the window.
struct PanelContext {
    EditorStore& store;
    Scheduler& scheduler;
    JobRegistry& jobs;
    QString flag;
    /// Sets the panel's flag to false in the default animation; the host then plays
    /// the exit and discards the panel with everything it owns.
    std::function<void()> close;
    /// The apply context as it is when a callback runs (the window's selected clip
    /// changes while the panel is open).
    std::function<PanelApplyContext()> apply;
    /// Lives as long as the editor session: work that ends after the panel is gone
    /// reports through it, and is dropped when the session is gone too. Only an
    /// owner for such work: what a panel needs of the window comes from the typed
    /// services here.
    QObject* session = nullptr;
    /// The window's playback, for panels that play a range; null without one.
    PlaybackEngine* playback = nullptr;
    /// The window's builds of the timeline's pictures, for panels that show the
    /// program; null without one.
    TimelinePlayerCache* pictures = nullptr;
    /// The window's commands as a macro records and plays them; null without one.
    MacroCommandSource* macroCommands = nullptr;
    /// Runs a command text as if the user had typed it in the AI command bar (the
    /// window's typed-command router); empty for a panel made without a window, whose
    /// controls that send commands are then disabled and say why.
    std::function<void(const QString& command)> aiCommand;
    /// The open package's media folder (empty without a package), where recorded
    /// takes belong.
    std::function<QString()> mediaFolder;
    /// Shows another hosted panel by its flag in the default animation (a panel
    /// that hands over to another closes itself and opens that one); empty
    /// without a host.
    std::function<void(const QString& flag)> open;
    /// Shows another hosted panel by its flag at once when that panel's guard holds
    /// now; when it does not, the status line says why and the answer is false.
    /// Empty without a host.
    std::function<bool(const QString& flag)> openGuarded;
    /// The id of the asset selected in the media browser as it is when called,
    /// empty when none is; empty itself without a window.
    std::function<QString()> browserSelection;
    /// The filmstrip the window has decoded for an asset, empty until it has one;
    /// empty itself without a window.
    std::function<QList<QImage>(const QString& assetID)> filmstrip;
    /// Says something in the window's status line; empty without a window.
    std::function<void(const QString& message, WorkspaceActionTone tone)> status;
    /// The window's proxy work.
    PanelProxyWork proxies;
};

} // namespace oryn
