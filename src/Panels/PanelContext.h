#pragma once

#include "Panels/PanelApplyContext.h"

#include <QString>

#include <functional>

class QObject;

namespace oryn {

class EditorStore;
class JobRegistry;
class MacroCommandSource;
class PlaybackEngine;
class Scheduler;
class TimelinePlayerCache;

/// What a panel factory is given when the host shows the panel: the session's
/// document store, scheduler and job registry, the panel's own flag, the closing
/// step its result callbacks end with, and the one apply path for results that
/// change the document. One shape for every panel, so a factory never reaches into
/// the window.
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
    /// reports through it, and is dropped when the session is gone too.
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
};

} // namespace oryn
