#pragma once

#include "Core/Engine/Audio/BuiltinSoundRecipe.h"
#include "Core/Models/Audio/SoundAsset.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class AudioLibraryStore;
class JobRegistry;
class LibrarySoundMaker;
class Scheduler;

/// The sound library panel's state: ten built-in sounds filtered by category (or
/// favourites) and search, a preview heard through the sound output with its real
/// progress, favourites and a one-line status.
///
/// Each sound is made by the built-in generator from its entry; "Add to timeline"
/// makes the file and hands the sound with it to the caller. Beside the catalogue it
/// lists the sounds of the user's library (`setLibrary`, as SFX), whose own files are
/// previewed and handed over. GUI thread.
class SoundLibraryStore : public QObject {
    Q_OBJECT
public:
    /// A catalogue only (no sound made).
    explicit SoundLibraryStore(QObject* parent = nullptr);
    SoundLibraryStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent = nullptr);
    ~SoundLibraryStore() override;

    static QList<SoundAsset> sampleSounds();

    const QList<SoundAsset>& sounds() const { return m_sounds; }
    QList<SoundAsset> filtered() const;
    const QString& searchQuery() const { return m_search; }
    SoundLibraryCategory selectedCategory() const { return m_category; }
    const std::optional<QString>& isPlaying() const { return m_playing; }
    double playheadProgress() const;
    const QString& status() const { return m_status; }

    void setSearchQuery(const QString& text);
    void setSelectedCategory(SoundLibraryCategory category);
    void togglePlay(const QString& id);
    void stopPlaying();
    void toggleFavorite(const QString& id);
    /// Makes the sound's file, then `ready(sound, path)`; the status says so.
    void addToTimeline(const QString& id, std::function<void(const SoundAsset&, const QString& path)> ready);

    static BuiltinSoundRecipe recipeFor(const SoundAsset& sound);
    /// Lists the sounds of `library` (not owned) after the catalogue, following it.
    void setLibrary(AudioLibraryStore* library);
    AudioLibraryStore* library() const { return m_library; }
    /// The file of a sound of the user's library; empty for a built-in sound.
    static QString libraryFileOf(const SoundAsset& sound);

Q_SIGNALS:
    void changed();

private:
    const SoundAsset* find(const QString& id) const;
    void setStatus(const QString& status);
    void followLibrary();

    LibrarySoundMaker* m_maker = nullptr;
    AudioLibraryStore* m_library = nullptr;
    QList<SoundAsset> m_sounds;
    QString m_search;
    SoundLibraryCategory m_category = SoundLibraryCategory::all;
    std::optional<QString> m_playing;
    QString m_status;
};

} // namespace oryn
