#include "Core/Store/Subclips/SubclipLibraryStore.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class SubclipLibrary : public StoreTest {
protected:
    QStringList listed(const SubclipLibraryStore& store) const
    {
        QStringList names;
        for (const SubclipEntry& e : store.filteredSubclips())
            names << e.name;
        return names;
    }
    SubclipEntry entry(const QString& name, double in, double out, qint64 rating = 0,
                       const QString& bin = u"Unorganized"_s)
    {
        SubclipEntry e;
        e.id = name.toUpper();
        e.name = name;
        e.sourceClipName = u"src-"_s + name;
        e.inPointSeconds = in;
        e.outPointSeconds = out;
        e.rating = rating;
        e.binName = bin;
        e.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + qint64(m_made++) * 1000, Qt::UTC);
        return e;
    }
    int m_made = 0;
};

TEST_F(SubclipLibrary, OlderStoredEntriesLoadWithoutAnAsset)
{
    m_defaults->setData(u"oryn.subclipLibrary.v1"_s,
                        QByteArray(R"([{"id":"E1","name":"Old","sourceClipName":"Clip","inPointSeconds":0,
                             "outPointSeconds":5,"rating":2,"tags":["beach"],"notes":"","createdAt":720000000.5,
                             "useCount":1,"isFavorite":true,"binName":"Unorganized"}])"));
    SubclipLibraryStore store(*m_defaults);
    ASSERT_EQ(store.subclips().size(), 1);
    const SubclipEntry& e = store.subclips().first();
    EXPECT_EQ(e.name, u"Old"_s);
    EXPECT_FALSE(e.assetID);
    EXPECT_EQ(e.tags, QList<QString>{u"beach"_s});
    EXPECT_EQ(e.createdAt.toMSecsSinceEpoch(), (978307200LL + 720000000LL) * 1000 + 500);
}

TEST_F(SubclipLibrary, NewEntriesCarryTheClipsAssetAndRange)
{
    Clip c = clip(u"Street"_s, 0, 60);
    c.assetId = u"ASSET-7"_s;
    c.sourceInFrame = 48;
    c.sourceOutFrame = 120;
    {
        SubclipLibraryStore store(*m_defaults);
        store.addFromClip(nullptr, 24);
        store.addFromClip(&c, 24);
    }
    SubclipLibraryStore reopened(*m_defaults);
    ASSERT_EQ(reopened.subclips().size(), 2);
    const SubclipEntry& fromClip = reopened.subclips().at(0);
    EXPECT_EQ(fromClip.sourceClipName, u"Street"_s);
    EXPECT_EQ(fromClip.assetID, u"ASSET-7"_s);
    EXPECT_DOUBLE_EQ(fromClip.inPointSeconds, 2.0);
    EXPECT_DOUBLE_EQ(fromClip.outPointSeconds, 5.0);
    EXPECT_EQ(fromClip.binName, u"Unorganized"_s);
    EXPECT_EQ(fromClip.id.size(), 36);
    const SubclipEntry& plain = reopened.subclips().at(1);
    EXPECT_EQ(plain.sourceClipName, u"Clip"_s);
    EXPECT_FALSE(plain.assetID);
    EXPECT_EQ(plain.durationLabel(), u"5s"_s);
}

TEST_F(SubclipLibrary, FiltersAndSortsCombine)
{
    SubclipLibraryStore store(*m_defaults);
    for (const SubclipEntry& e : {entry(u"beach"_s, 0, 3, 4, u"B-Roll"_s), entry(u"Bay"_s, 0, 10, 2, u"B-Roll"_s),
                                  entry(u"alley"_s, 1, 61, 5), entry(u"Beacon"_s, 0, 1, 0, u"B-Roll"_s)})
        store.prepend(e);
    EXPECT_EQ(listed(store), (QStringList{u"Beacon"_s, u"alley"_s, u"Bay"_s, u"beach"_s}));
    store.setSortMode(SubclipLibrarySortMode::name);
    EXPECT_EQ(listed(store), (QStringList{u"Bay"_s, u"Beacon"_s, u"alley"_s, u"beach"_s}));
    store.setSortMode(SubclipLibrarySortMode::duration);
    EXPECT_EQ(listed(store), (QStringList{u"alley"_s, u"Bay"_s, u"beach"_s, u"Beacon"_s}));
    store.setSelectedBin(u"B-Roll"_s);
    store.setMinRating(2);
    store.setSearchText(u"BEA"_s);
    EXPECT_EQ(listed(store), QStringList{u"beach"_s});
    store.setMinRating(9);
    EXPECT_EQ(store.minRating(), 5);
    store.setSelectedBin(u"Favorites"_s);
    store.setMinRating(0);
    store.setSearchText({});
    EXPECT_TRUE(listed(store).isEmpty()) << "the Favorites bin is a bin, not the heart";
}

TEST_F(SubclipLibrary, ChangesSaveAndUnknownIdsChangeNothing)
{
    {
        SubclipLibraryStore store(*m_defaults);
        store.prepend(entry(u"one"_s, 0, 5));
        store.setRating(u"ONE"_s, 4);
        store.toggleFavorite(u"ONE"_s);
        store.incrementUsage(u"ONE"_s);
        store.incrementUsage(u"nobody"_s);
    }
    SubclipLibraryStore reopened(*m_defaults);
    ASSERT_EQ(reopened.subclips().size(), 1);
    EXPECT_EQ(reopened.subclips().first().rating, 4);
    EXPECT_TRUE(reopened.subclips().first().isFavorite);
    EXPECT_EQ(reopened.subclips().first().useCount, 1);
    reopened.remove(u"ONE"_s);
    EXPECT_TRUE(SubclipLibraryStore(*m_defaults).subclips().isEmpty());
}

TEST_F(SubclipLibrary, AnUnreadableStoredEntryIsKeptThroughSaves)
{
    // The second entry lacks "notes": it is kept as stored, and saves write it back.
    m_defaults->setData(u"oryn.subclipLibrary.v1"_s,
                        QByteArray(R"([{"id":"E1","name":"Good","sourceClipName":"Clip","inPointSeconds":0,
                             "outPointSeconds":5,"rating":0,"tags":[],"notes":"","createdAt":1,"useCount":0,
                             "isFavorite":false,"binName":"Unorganized"},
                             {"id":"E2","name":"Damaged","sourceClipName":"Clip","inPointSeconds":0,
                             "outPointSeconds":5,"rating":0,"tags":[],"createdAt":1,"useCount":0,
                             "isFavorite":false,"binName":"Unorganized"}])"));
    {
        SubclipLibraryStore store(*m_defaults);
        EXPECT_EQ(store.subclips().size(), 1);
        store.addFromClip(nullptr, 30);
    }
    EXPECT_TRUE(m_defaults->dataValue(u"oryn.subclipLibrary.v1"_s).value_or(QByteArray()).contains("Damaged"));
    EXPECT_EQ(SubclipLibraryStore(*m_defaults).subclips().size(), 2);
}

TEST_F(SubclipLibrary, DurationLabelsStaySaneForAnyStoredValue)
{
    const struct {
        double in;
        double out;
        const char* label;
    } cases[] = {{0, 59.9, "59s"}, {0, 60, "1:00"},        {0, 125, "2:05"},   {0, 3725, "62:05"},  {3, 0, "-3s"},
                 {0, 0, "0s"},     {0, 1e300, "60000:00"}, {0, INFINITY, "—"}, {-1e308, 1e308, "—"}};
    for (const auto& c : cases) {
        SubclipEntry e;
        e.inPointSeconds = c.in;
        e.outPointSeconds = c.out;
        EXPECT_EQ(e.durationLabel(), QString::fromUtf8(c.label)) << c.in << " " << c.out;
    }
}

} // namespace
} // namespace oryn::test
