#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Store/Audio/SoundDesignStore.h"

#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Category = SoundDesignItem::SoundCategory;

QStringList names(const QList<SoundDesignItem>& items)
{
    QStringList result;
    for (const SoundDesignItem& i : items)
        result.append(i.name);
    return result;
}

TEST(SoundDesign, TheCatalogueFiltersByCategoryAndBySearchOfNamesAndTags)
{
    SoundDesignStore store;
    EXPECT_EQ(store.filteredItems().size(), 30);
    const std::pair<Category, int> counts[] = {{Category::foley, 5},      {Category::impact, 5}, {Category::ambient, 5},
                                               {Category::transition, 3}, {Category::ui, 3},     {Category::nature, 3},
                                               {Category::mechanical, 3}, {Category::vocal, 3}};
    for (const auto& [category, n] : counts) {
        store.setSelectedCategory(category);
        EXPECT_EQ(store.filteredItems().size(), n) << rawValue(category).toStdString();
    }
    const struct {
        const char* search;
        std::optional<Category> category;
        QStringList expected;
    } cases[] = {
        {"ui", std::nullopt, {"Paper Rustle", "Pop Reveal", "Click Button"}},
        {"ui", Category::ui, {"Click Button"}},
        {"ambient", std::nullopt, {"Industrial Hum", "Crowd Murmur"}},
        {"TECH", std::nullopt, {"Keyboard Typing", "Glitch Zap"}},
        {"wind", Category::nature, {"Wind Through Trees"}},
        {"nothing like this", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        store.setSelectedCategory(c.category);
        store.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(names(store.filteredItems()), c.expected) << c.search;
    }
    store.setSearchText(QStringLiteral("door"));
    store.setSelectedCategory(std::nullopt);
    EXPECT_EQ(store.filteredItems().size(), 10);
}

TEST(SoundDesign, MarksAndModifiersKeepTheirBounds)
{
    SoundDesignStore store;
    const QString a = store.items()[0].id, b = store.items()[1].id;
    store.togglePlay(a);
    store.togglePlay(b);
    EXPECT_EQ(store.playingID(), b);
    store.togglePlay(b);
    EXPECT_FALSE(store.playingID());
    store.toggleFavorite(a);
    EXPECT_TRUE(store.items()[0].isFavorite);
    store.toggleFavorite(QStringLiteral("no such id"));
    store.setVolume(3);
    store.setPitch(-40);
    store.setReverb(std::nan(""));
    EXPECT_EQ(store.volume(), 1.0);
    EXPECT_EQ(store.pitch(), -12.0);
    EXPECT_EQ(store.reverb(), 0.0);
    EXPECT_NE(SoundDesignStore().items()[0].id, a) << "a new store makes new ids";
}

TEST(SoundDesign, EveryItemHasARealSoundOfItsLength)
{
    auto cache = test::makeTempDir();
    SoundDesignStore store;
    for (const SoundDesignItem& item : store.items()) {
        if (item.durationSeconds > 5)
            continue; // the long ambiences are covered by the generator's own tests
        const auto path = BuiltinSoundGenerator::fileFor(SoundDesignStore::recipeFor(item), cache->path());
        ASSERT_TRUE(path) << item.name.toStdString();
        EXPECT_TRUE(QFileInfo(*path).isFile());
        const InterleavedAudio audio = BuiltinSoundGenerator::render(SoundDesignStore::recipeFor(item));
        EXPECT_NEAR(double(audio.frameCount()) / 48000, item.durationSeconds, 0.001) << item.name.toStdString();
    }
}

} // namespace
} // namespace oryn
