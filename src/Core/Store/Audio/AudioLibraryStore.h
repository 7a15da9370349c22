#pragma once

#include "Core/Models/Audio/AudioLibraryEntry.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <memory>

namespace oryn {

/// The user's music and sound library as the library panels share it: the folders
/// chosen there (kept in the settings under kFoldersKey, PersistedKeys::
/// audioLibraryFolders()) and the index of their
/// sound files (`AudioLibraryIndex`, kept in its JSON file).
///
/// The index file is read as a job when the store is made. Adding or removing a
/// folder, or Rescan, indexes the folders as a job, incrementally (files of the
/// size and time they were indexed at are not read again), with its progress;
/// Cancel stops it between files and keeps what was indexed up to then. The index
/// is written (atomically) after every run. `shared()` is the application's one
/// store, so every panel lists the same files. GUI thread.
class AudioLibraryStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFoldersKey = "oryn.audioLibrary.folders.v1";

    /// `indexPath` empty: the index is kept in memory only.
    AudioLibraryStore(UserDefaults& defaults, QString indexPath, JobRegistry& jobs, QObject* parent = nullptr);
    ~AudioLibraryStore() override;

    /// The application's store (the shared settings, the index in the
    /// application-support folder).
    static AudioLibraryStore& shared();

    const QStringList& folders() const { return m_folders; }
    const QList<AudioLibraryEntry>& entries() const { return m_entries; }
    /// The files that could not be read.
    qsizetype unreadableCount() const;
    /// Whether an indexed file counts as music (the music library lists it) rather
    /// than a sound (the sound library): 30 s or longer, or tagged with a tempo.
    static bool isMusic(const AudioLibraryEntry& entry);
    /// The `MusicTrack` ids of library files: this prefix and the file's path.
    static constexpr QStringView kTrackIDPrefix = u"library:";
    bool isLoading() const { return m_loading; }
    bool isIndexing() const { return m_indexing; }
    /// 0 … 1 of the running index.
    double progress() const { return m_progress; }
    /// What the last run found or why it failed; empty before any.
    const QString& status() const { return m_status; }

    /// Adds a folder (one that exists and is not in the list, nor inside a folder of
    /// it) and indexes; false, with the reason in `status`, when it is not added.
    bool addFolder(const QString& path);
    void removeFolder(const QString& path);
    /// Indexes the folders again (a run in progress goes on).
    void rescan();
    void cancelIndexing();

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);
    void saveFolders();

    PersistedList<QString> m_storedFolders;
    QString m_indexPath;
    QStringList m_folders;
    QList<AudioLibraryEntry> m_entries;
    bool m_loading = false;
    bool m_indexing = false;
    bool m_rescanAfter = false;
    double m_progress = 0;
    QString m_status;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    /// The entries and what went wrong writing them.
    struct IndexRun {
        QList<AudioLibraryEntry> entries;
        QString saveProblem;
        bool cancelled = false;
    };
    JobSlot<IndexRun> m_indexJob;
    JobSlot<QList<AudioLibraryEntry>> m_loadJob;
};

} // namespace oryn
