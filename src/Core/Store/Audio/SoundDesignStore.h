#pragma once

#include "Core/Engine/Audio/BuiltinSoundRecipe.h"
#include "Core/Models/Audio/SoundDesignItem.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class JobRegistry;
class Scheduler;
class LibrarySoundMaker;

/// The sound design panel's state: the built-in catalogue of 30 effects and
/// ambiences, its category and search filters, favourites, the one item playing and
/// the three modifiers (volume 0 … 1, pitch −12 … 12 semitones, reverb 0 … 1).
///
/// Each item's sound is made by the built-in generator from the item itself (see
/// `recipeFor`) into `cacheFolder` as a job, so what is previewed and inserted is
/// real sound. A preview plays through the sound output, one at a time, and ends
/// by itself, with a new preview or with the store. A new store builds the
/// catalogue with new ids. GUI thread; nothing is saved.
class SoundDesignStore : public QObject {
    Q_OBJECT
public:
    /// A catalogue only (no sound made): for code that needs the items.
    explicit SoundDesignStore(QObject* parent = nullptr);
    SoundDesignStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent = nullptr);
    ~SoundDesignStore() override;

    const QList<SoundDesignItem>& items() const { return m_items; }
    /// The items that pass the category and search filters, in catalogue order. The
    /// search ignores case and matches the name or a tag.
    QList<SoundDesignItem> filteredItems() const;
    std::optional<SoundDesignItem::SoundCategory> selectedCategory() const { return m_category; }
    const QString& searchText() const { return m_search; }
    const std::optional<QString>& playingID() const { return m_playing; }
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    double reverb() const { return m_reverb; }

    void setSelectedCategory(std::optional<SoundDesignItem::SoundCategory> category);
    void setSearchText(const QString& text);
    void togglePlay(const QString& id);
    /// Clears the playing mark (a preview that ended).
    void stopPlaying();
    void toggleFavorite(const QString& id);
    void setVolume(double v); ///< held to 0 … 1
    void setPitch(double semitones); ///< held to −12 … 12
    void setReverb(double v); ///< held to 0 … 1

    /// Toggles the playing mark and plays (or stops) the item's sound.
    void preview(const QString& id);
    double previewProgress() const;
    /// Why the last preview or insert did not happen; empty otherwise.
    const QString& problem() const { return m_problem; }
    /// Makes the item's sound file (a job), then hands the item with its
    /// `filePath` to `ready` on the GUI thread; a failure goes to `problem`.
    void prepareInsert(const QString& id, std::function<void(const SoundDesignItem&)> ready);

    /// How the generator makes an item's sound.
    static BuiltinSoundRecipe recipeFor(const SoundDesignItem& item);

Q_SIGNALS:
    void changed();

private:
    void buildCatalogue();
    const SoundDesignItem* find(const QString& id) const;

    LibrarySoundMaker* m_maker = nullptr;
    QString m_problem;
    QList<SoundDesignItem> m_items;
    std::optional<SoundDesignItem::SoundCategory> m_category;
    QString m_search;
    std::optional<QString> m_playing;
    double m_volume = 0.8;
    double m_pitch = 0;
    double m_reverb = 0;
};

} // namespace oryn
