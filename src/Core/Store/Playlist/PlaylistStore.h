#pragma once

#include "Core/Store/Playlist/PlaylistItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class PlaybackEngine;
class ProjectSidecarStore;
class Scheduler;

/// The playlist panel's store: ranges of the current timeline in play order, kept
/// with the project in its package's sidecar "playlist.json".
///
/// "Add Selection" adds the selected clips and "Add Range" the In–Out range, with
/// timecode at the timeline's rate. Playing an item moves the playhead to its start
/// and plays it to its end through the playback engine; at its end Repeat plays it
/// again, otherwise the next enabled item follows (Loop wraps to the first). The
/// transport's next and previous step through every item. Main thread.
/// (`scheduler` is the engine's: the next item starts on the turn after the
/// engine has finished stopping.)
class PlaylistStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "playlist.json";
    static constexpr qsizetype kMaxItems = 10000;

    /// Over the package at `packagePath` (empty: the list lives for this store
    /// only); plays through `playback` when given.
    PlaylistStore(EditorStore& store, QString packagePath, PlaybackEngine* playback, Scheduler& scheduler,
                  QObject* parent = nullptr);
    ~PlaylistStore() override;

    const QList<PlaylistItem>& items() const { return m_items; }
    QList<PlaylistItem> enabledItems() const;
    const std::optional<int>& currentIndex() const { return m_currentIndex; }
    bool isPlaying() const { return m_isPlaying; }
    const QString& status() const { return m_status; }
    bool loopPlaylist = false;
    bool repeatCurrent = false;

    /// Adds the timeline's selected clips, in timeline order; false (with a status)
    /// when none is selected.
    bool addSelection();
    /// Adds the In–Out range; false (with a status) without both marks.
    bool addRange();
    /// For items built elsewhere (and tests).
    void append(PlaylistItem item);

    void play(int index);
    void next();
    void previous();
    void playPause();
    void toggleEnabled(const QString& id);
    void removeItem(const QString& id);
    /// Moves the item at `from` so that it stands at `to` in the new order.
    void move(int from, int to);
    /// The enabled items as numbered lines for the clipboard; the caller puts it there.
    QString exportPlaylist();
    const QStringList& problems() const { return m_problems; }

Q_SIGNALS:
    void changed();

private:
    void persist();
    void playbackChanged();
    void reachedEnd();
    void stopped();
    std::optional<int> nextEnabledAfter(int index) const;

    EditorStore& m_store;
    QPointer<PlaybackEngine> m_playback;
    Scheduler& m_scheduler;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<PlaylistItem> m_items;
    std::optional<int> m_currentIndex;
    bool m_isPlaying = false;
    /// The engine is playing an item for us (not the user's own playback).
    bool m_driving = false;
    QString m_status;
    QStringList m_problems;
};

} // namespace oryn
