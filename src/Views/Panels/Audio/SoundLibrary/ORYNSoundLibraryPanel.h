#pragma once

#include "Core/Models/Audio/SoundAsset.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioLibraryBar;
class SoundLibraryStore;
class SyncCoalescer;

/// The floating "Sound Library" panel over a `SoundLibraryStore`: the count, the
/// category chips, the search, the sounds with preview (heard, with its progress),
/// favourite and add, and the status line. Add makes the sound's file and hands it
/// to `onAdd`. With a store that follows the user's library, the library's strip
/// (folders, indexing) sits under the chips.
class ORYNSoundLibraryPanel : public QWidget {
    Q_OBJECT
public:
    using AddSound = std::function<void(const SoundAsset& sound, const QString& path)>;

    /// Takes ownership of `store`.
    ORYNSoundLibraryPanel(SoundLibraryStore* store, AddSound onAdd, QWidget* parent = nullptr);
    ~ORYNSoundLibraryPanel() override;

    SoundLibraryStore& libraryStore() { return *m_store; }
    /// Null when the store follows no library.
    AudioLibraryBar* libraryBar() const { return m_libraryBar; }
    void syncNow();

private:
    void sync();
    void rebuildRows();

    SoundLibraryStore* m_store;
    AddSound m_onAdd;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    AudioLibraryBar* m_libraryBar = nullptr;
    QList<std::pair<int, QPushButton*>> m_chips;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
    QString m_shownRows;
    QWidget* m_progressFill = nullptr;
    QWidget* m_progressTrack = nullptr;
};

} // namespace oryn
