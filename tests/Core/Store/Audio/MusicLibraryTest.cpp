/*
 * Checks the built-in music catalogue: which tracks pass the filters, and the recipe each track is
 * generated from. The filter test keeps one store throughout, so a filter stays in force until it
 * is changed, and the order of the calls decides what each expectation sees.
 */
#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Store/Audio/MusicLibraryStore.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Keeps the order of the list, so the comparisons below check the catalogue order as well as the
// selection.
QStringList titles(const QList<MusicTrack>& tracks)
{
    QStringList result;
    for (const MusicTrack& t : tracks)
        result.append(t.title);
    return result;
}

TEST(MusicLibrary, TheCatalogueFiltersByGenreMoodTempoFavouritesAndSearch)
{
    MusicLibraryStore store;
    EXPECT_EQ(store.filteredTracks().size(), 20);
    store.setGenre(MusicLibraryGenre::hiphop);
    // Genre and mood combine: a track has to match both, which leaves one title.
    store.setMood(MusicMood::energetic);
    EXPECT_EQ(titles(store.filteredTracks()), QStringList{QStringLiteral("Glow Up")});
    store.setGenre(MusicLibraryGenre::all);
    store.setMood(MusicMood::calm);
    EXPECT_EQ(titles(store.filteredTracks()),
              (QStringList{QStringLiteral("Lo-Fi Study"), QStringLiteral("Space Walk")}));
    store.setMood(MusicMood::any);
    store.setBpmMax(130);
    store.setBpmMin(100);
    EXPECT_EQ(titles(store.filteredTracks()),
              (QStringList{"Neon Rush", "Board Meeting", "Corporate Drive", "Midnight City", "Happy Go Lucky",
                           "Whoosh Fast", "Impact Hit", "Notification Ping", "Crowd Cheer", "Camera Click"}));
    store.setBpmMin(75.5);
    store.setBpmMax(180);
    EXPECT_FALSE(titles(store.filteredTracks()).contains(QStringLiteral("Dawn Rising")));
    // A minimum of 10 is raised to 40. With the maximum of 180 set above, this also opens the
    // tempo range again for the searches that follow.
    store.setBpmMin(10);
    EXPECT_EQ(store.bpmMin(), 40.0);
    // Search looks beyond titles, since neither "orchestral" nor "CHILL" occurs in the titles it
    // finds, and it ignores case. Matching is on the text as typed: "studio" does not find "Lo-Fi
    // Study".
    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {{"orchestral", {"Dawn Rising", "Epic Choir"}},
                 {"walk", {"Space Walk", "Melancholy Walk"}},
                 {"CHILL", {"Coffee Shop"}},
                 {"studio", {}}};
    for (const auto& c : cases) {
        store.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(titles(store.filteredTracks()), c.expected) << c.search;
    }
    // The last search matched nothing; left in place, it would make the empty favourites list
    // prove nothing.
    store.setSearchText({});
    store.setFavoritesOnly(true);
    EXPECT_TRUE(store.filteredTracks().isEmpty());
    store.toggleFavorite(store.tracks()[3].id);
    EXPECT_EQ(titles(store.filteredTracks()), QStringList{QStringLiteral("Tension Wire")});
    for (const MusicTrack& t : store.tracks()) {
        ASSERT_EQ(t.waveformSamples.size(), 60);
        for (const float v : t.waveformSamples)
            EXPECT_TRUE(v >= 0.1f && v <= 0.5f);
    }
    // Seconds are padded to two digits, minutes are not: 225 s reads 3:45 and 1 s reads 0:01.
    EXPECT_EQ(MusicLibraryStore::formattedDuration(store.tracks()[9]), QStringLiteral("3:45"));
    EXPECT_EQ(MusicLibraryStore::formattedDuration(store.tracks()[15]), QStringLiteral("0:01"));
}

TEST(MusicLibrary, EveryTrackIsMadeAsItsEntrySaysIt)
{
    MusicLibraryStore store;
    for (const MusicTrack& t : store.tracks()) {
        const BuiltinSoundRecipe r = MusicLibraryStore::recipeFor(t);
        EXPECT_EQ(r.durationSeconds, t.durationSeconds) << t.title.toStdString();
        EXPECT_EQ(r.loop, t.isLoop);
        // A tempo above zero marks music, whose recipe must carry the same tempo and key. An entry
        // without a tempo must become some other kind of sound, while length and looping have to
        // match for both.
        if (t.bpm > 0) {
            EXPECT_EQ(r.kind, BuiltinSoundRecipe::Kind::musicBed);
            EXPECT_EQ(r.bpm, double(t.bpm));
            EXPECT_EQ(r.key, t.musicalKey);
        } else {
            EXPECT_NE(r.kind, BuiltinSoundRecipe::Kind::musicBed);
        }
    }
}

} // namespace
} // namespace oryn
