#pragma once

#include "Core/Models/Audio/MusicTrack.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace oryn {

class AudioLibraryBar;
class BoundMenuPicker;
class BoundSlider;
class MusicLibraryStore;
class SyncCoalescer;

/// The floating "Music & SFX" panel over a `MusicLibraryStore`: favourites switch,
/// search, genre and mood pickers, the BPM range, and the tracks with preview
/// (heard, its waveform shown while it plays), favourite and insert. Insert makes
/// the track's sound file and hands the track to `onInsertTrack`. With a store that
/// follows the user's library, the library's strip (folders, indexing) sits under
/// the filters and the library's music is listed beside the catalogue.
class ORYNMusicLibraryPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    ORYNMusicLibraryPanel(MusicLibraryStore* store, std::function<void(const MusicTrack&)> onInsertTrack,
                          QWidget* parent = nullptr);
    ~ORYNMusicLibraryPanel() override;

    MusicLibraryStore& musicStore() { return *m_store; }
    /// Null when the store follows no library.
    AudioLibraryBar* libraryBar() const { return m_libraryBar; }
    /// Builds every row at once.
    void syncNow();

    /// How many track rows one turn of the event loop builds: a row is a dozen styled
    /// widgets, and the whole catalogue built and polished in the turn that opens the
    /// panel held the window for longer than a frame.
    static constexpr int kRowsPerTurn = 8;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFilters(QVBoxLayout* column);
    QHBoxLayout* buildGenreAndMood(QWidget* filters);
    QHBoxLayout* buildTempoRange(QWidget* filters);
    void sync();
    void rebuildRows();
    void buildMoreRows(qsizetype count);

    MusicLibraryStore* m_store;
    std::function<void(const MusicTrack&)> m_onInsert;
    SyncCoalescer* m_sync;
    QPushButton* m_favorites = nullptr;
    QLineEdit* m_search = nullptr;
    BoundMenuPicker* m_genre = nullptr;
    BoundMenuPicker* m_mood = nullptr;
    BoundSlider* m_bpmMin = nullptr;
    BoundSlider* m_bpmMax = nullptr;
    QLabel* m_bpmMinText = nullptr;
    QLabel* m_bpmMaxText = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_problem = nullptr;
    AudioLibraryBar* m_libraryBar = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QString m_shownRows;
    QList<MusicTrack> m_rowTracks;
    qsizetype m_built = 0;
    QTimer* m_more;
};

} // namespace oryn
