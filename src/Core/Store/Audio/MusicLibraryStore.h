#pragma once

#include "Core/Engine/Audio/BuiltinSoundRecipe.h"
#include "Core/Models/Audio/MusicTrack.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class AudioLibraryStore;
class JobRegistry;
class Scheduler;
class LibrarySoundMaker;
struct AudioLibraryEntry;

/// The music library panel's state: the built-in catalogue of 15 music tracks and 5
/// sound effects, filtered by genre, mood, a BPM range (sound effects ignore it),
/// favourites and a search of titles and tags; one track marked as playing.
///
/// Each track's sound is made by the built-in generator (music beds at the track's
/// tempo, key and length, loops seamless) into `cacheFolder` as a job: the preview
/// plays it through the sound output and Insert hands the track with its file. A new
/// store builds the catalogue with new ids. Beside the catalogue it lists the music
/// of the user's library (`setLibrary`): each file as it was indexed, its own file
/// previewed and inserted (a file's genre that is none of the catalogue's shows
/// under "All" only; a file without a tempo passes any BPM range). GUI thread;
/// nothing is saved.
class MusicLibraryStore : public QObject {
    Q_OBJECT
public:
    /// A catalogue only (no sound made).
    explicit MusicLibraryStore(QObject* parent = nullptr);
    MusicLibraryStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent = nullptr);
    ~MusicLibraryStore() override;

    const QList<MusicTrack>& tracks() const { return m_tracks; }
    QList<MusicTrack> filteredTracks() const;
    MusicLibraryGenre genre() const { return m_genre; }
    MusicMood mood() const { return m_mood; }
    const QString& searchText() const { return m_search; }
    double bpmMin() const { return m_bpmMin; }
    double bpmMax() const { return m_bpmMax; }
    bool favoritesOnly() const { return m_favoritesOnly; }
    const std::optional<QString>& nowPlayingID() const { return m_playing; }
    const QString& problem() const { return m_problem; }
    double previewProgress() const;

    void setGenre(MusicLibraryGenre genre);
    void setMood(MusicMood mood);
    void setSearchText(const QString& text);
    /// Held to 40 … bpmMax.
    void setBpmMin(double bpm);
    /// Held to bpmMin … 220.
    void setBpmMax(double bpm);
    void setFavoritesOnly(bool on);
    void togglePlay(const QString& id);
    void toggleFavorite(const QString& id);
    /// Toggles the mark and plays (or stops) the track's sound.
    void preview(const QString& id);
    void stopPlaying();
    /// Makes the track's file (a job), then hands the track with `filePath` to `ready`.
    void prepareInsert(const QString& id, std::function<void(const MusicTrack&)> ready);

    /// Lists the music of `library` (not owned) after the catalogue, following it.
    void setLibrary(AudioLibraryStore* library);
    AudioLibraryStore* library() const { return m_library; }
    static bool isLibraryTrack(const MusicTrack& track);
    /// A library file as a track.
    static MusicTrack trackFor(const AudioLibraryEntry& entry);

    static BuiltinSoundRecipe recipeFor(const MusicTrack& track);
    /// "m:ss" of the whole seconds.
    static QString formattedDuration(const MusicTrack& track);

Q_SIGNALS:
    void changed();

private:
    void buildCatalogue();
    void followLibrary();
    const MusicTrack* find(const QString& id) const;

    LibrarySoundMaker* m_maker = nullptr;
    AudioLibraryStore* m_library = nullptr;
    QString m_problem;
    QList<MusicTrack> m_tracks;
    MusicLibraryGenre m_genre = MusicLibraryGenre::all;
    MusicMood m_mood = MusicMood::any;
    QString m_search;
    double m_bpmMin = 60;
    double m_bpmMax = 180;
    std::optional<QString> m_playing;
    bool m_favoritesOnly = false;
};

} // namespace oryn
