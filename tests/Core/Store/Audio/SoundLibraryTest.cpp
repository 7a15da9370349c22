#include "Core/Store/Audio/SoundLibraryStore.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

QStringList names(const QList<SoundAsset>& sounds)
{
    QStringList result;
    for (const SoundAsset& s : sounds)
        result.append(s.name);
    return result;
}

TEST(SoundLibrary, FiltersByCategoryFavouritesAndSearchAndSaysWhatHappened)
{
    SoundLibraryStore store;
    EXPECT_EQ(store.filtered().size(), 10);
    store.setSelectedCategory(SoundLibraryCategory::music);
    EXPECT_EQ(names(store.filtered()), (QStringList{"Upbeat Corporate", "Cinematic Tension"}));
    store.setSelectedCategory(SoundLibraryCategory::all);
    store.setSearchQuery(QStringLiteral("FAST"));
    EXPECT_EQ(names(store.filtered()), (QStringList{"Big Whoosh", "Woosh Transition"}));
    store.setSearchQuery({});
    store.setSelectedCategory(SoundLibraryCategory::favorites);
    EXPECT_TRUE(store.filtered().isEmpty());
    store.toggleFavorite(QStringLiteral("8"));
    EXPECT_EQ(store.status(), QStringLiteral("Added to favorites"));
    EXPECT_EQ(names(store.filtered()), QStringList{QStringLiteral("Door Knock")});
    store.toggleFavorite(QStringLiteral("8"));
    EXPECT_EQ(store.status(), QStringLiteral("Removed from favorites"));
    store.togglePlay(QStringLiteral("3"));
    EXPECT_EQ(store.status(), QStringLiteral("Playing: Rain Ambience"));
    store.togglePlay(QStringLiteral("3"));
    EXPECT_EQ(store.status(), QStringLiteral("Stopped"));
    EXPECT_FALSE(store.isPlaying());
    EXPECT_EQ(store.playheadProgress(), 0.0);
}

TEST(SoundLibrary, EverySoundIsMadeAtItsLengthMusicAtItsTempo)
{
    for (const SoundAsset& s : SoundLibraryStore::sampleSounds()) {
        const BuiltinSoundRecipe r = SoundLibraryStore::recipeFor(s);
        EXPECT_EQ(r.durationSeconds, s.durationSeconds) << s.name.toStdString();
        if (s.bpm) {
            EXPECT_EQ(r.bpm, double(*s.bpm));
        }
    }
}

} // namespace
} // namespace oryn
