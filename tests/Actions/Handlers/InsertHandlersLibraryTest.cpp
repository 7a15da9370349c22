/*
 * Inserts subclips, rated media, sounds and music through the library handlers and checks the clip
 * each one leaves behind, along with the status text and which panel gets closed. The fixture
 * opens two clips with the playhead on the cut between them, and newClip then picks out whatever
 * clip was not there before. Lengths given in seconds become frames at the timeline's rate, so the
 * rates are chosen to make rounding visible. Refused inserts must leave no undo step and close no
 * panel.
 */
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Audio/MusicTrack.h"
#include "Core/Models/Audio/SoundDesignItem.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Subclip.h"
#include "Core/Models/Timeline/SubclipEntry.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

MediaAsset asset(const QString& id, NLEMediaAssetType type = NLEMediaAssetType::video, qint64 frames = 600)
{
    MediaAsset a;
    a.id = id;
    a.name = u"Name "_s + id;
    a.type = type;
    a.durationFrames = frames;
    return a;
}

class InsertHandlersLibrary : public PanelHandlerTest {
protected:
    // The playhead is put on 100, the cut between a and z, after the open; connected clips are
    // expected to start there. Without assets the project's media pool starts empty.
    void openAt(double rate, QList<MediaAsset> assets = {})
    {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 100), clip(u"z"_s, 100, 100)});
        t.frameRate = rate;
        open(t, std::move(assets));
        store->seek(100);
    }
    // Looks through the storyline first and then the connected clips for an id other than a and z,
    // and returns null if there is none. The pointer aims into m_kept, so a second call replaces
    // the clip an earlier pointer refers to.
    const Clip* newClip() const
    {
        m_kept = now();
        for (const auto* list : {&m_kept.primaryStoryline, &m_kept.connectedClips})
            for (const Clip& c : *list)
                if (c.id != u"a"_s && c.id != u"z"_s)
                    return &c;
        return nullptr;
    }
    mutable Timeline m_kept;
};

TEST_F(InsertHandlersLibrary, SubclipEntryPlaysItsAssetsRangeAndBecomesTheSelection)
{
    SubclipEntry entry;
    entry.name = u"Take"_s;
    entry.inPointSeconds = 1.5;
    entry.outPointSeconds = 3.0;
    entry.assetID = u"SRC"_s;
    openAt(23.976, {asset(u"SRC"_s)});
    LibraryInsertHandlers::insertSubclipEntry(context(), entry);
    const Clip* c = newClip();
    ASSERT_TRUE(c);
    expectPanelClip(*c, [&](Clip& e) {
        e.name = u"Take"_s;
        e.assetId = u"SRC"_s;
        e.timelineStartFrame = c->timelineStartFrame; // the add-clip command packs the storyline
        e.durationFrames = 35;
        e.sourceInFrame = 35;
        e.sourceOutFrame = 70; // the 35 frames it plays from its in point
        e.selected = true;
        e.editDetails().semanticRole = u"video"_s;
    });
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{c->id});
    EXPECT_EQ(lastStep(), u"Add Clip"_s);
    EXPECT_EQ(statuses.last(), std::pair(u"Subclip 'Take' inserted."_s, WorkspaceActionTone::success));
    EXPECT_EQ(closed, QStringList{u"showSubclipLibraryPanel"_s});
    // One undo takes the clip away again, leaving a and z.
    store->undo();
    EXPECT_EQ(now().primaryStoryline.size(), 2);
}

TEST_F(InsertHandlersLibrary, SubclipEntryRefusals)
{
    struct Case {
        const char* what;
        std::optional<QString> assetID;
        double in, out;
        QString message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first two rows end in the same message, whether the entry records no asset or one the
    // project does not hold. NaN and 1e300 are both stopped as times that cannot be turned into
    // frames.
    const Case cases[] = {
        {"no asset recorded", std::nullopt, 0, 1, u"Source media is not in this project."_s},
        {"an asset not in the project", u"GONE"_s, 0, 1, u"Source media is not in this project."_s},
        {"a NaN in point", u"SRC"_s, nan, 1, u"The subclip's range is not a usable time."_s},
        {"a huge out point", u"SRC"_s, 0, 1e300, u"The subclip's range is not a usable time."_s},
    };
    for (const Case& c : cases) {
        openAt(25, {asset(u"SRC"_s)});
        SubclipEntry entry;
        entry.name = u"S"_s;
        entry.assetID = c.assetID;
        entry.inPointSeconds = c.in;
        entry.outPointSeconds = c.out;
        LibraryInsertHandlers::insertSubclipEntry(context(), entry);
        EXPECT_EQ(steps(), 0) << c.what;
        EXPECT_EQ(statuses, (QList<std::pair<QString, WorkspaceActionTone>>{{c.message, WorkspaceActionTone::blocked}}))
            << c.what;
        EXPECT_TRUE(closed.isEmpty()) << c.what;
    }
}

// An empty range is widened instead of refused: 2 s at 25 fps is frame 50, and the minimum length
// of one frame puts the end at 51.
TEST_F(InsertHandlersLibrary, EqualInAndOutGiveOneFrame)
{
    openAt(25, {asset(u"SRC"_s)});
    SubclipEntry entry;
    entry.name = u"S"_s;
    entry.assetID = u"SRC"_s;
    entry.inPointSeconds = 2;
    entry.outPointSeconds = 2;
    LibraryInsertHandlers::insertSubclipEntry(context(), entry);
    const Clip* c = newClip();
    ASSERT_TRUE(c);
    // The one frame it plays is its saved range.
    EXPECT_EQ(std::tuple(c->durationFrames, c->sourceInFrame, c->sourceOutFrame), std::tuple(1, 50, 51));
}

// Video and stills become video clips in the storyline, while audio becomes a connected clip on
// lane -1. An asset's own frame count is the length unless it is 0.
TEST_F(InsertHandlersLibrary, RatedMediaTakesItsTypeFromTheAsset)
{
    struct Case {
        NLEMediaAssetType type;
        qint64 frames;
        NLEClipType clipType;
        qint64 lane;
        qint64 length;
    };
    const Case cases[] = {
        {NLEMediaAssetType::video, 80, NLEClipType::video, 0, 80},
        {NLEMediaAssetType::image, 0, NLEClipType::video, 0, 250}, // no length: ten seconds at 25
        {NLEMediaAssetType::audio, 60, NLEClipType::audio, -1, 60},
    };
    for (const Case& c : cases) {
        openAt(25, {asset(u"R"_s, c.type, c.frames)});
        LibraryInsertHandlers::insertRatedMedia(context(), asset(u"R"_s, c.type, c.frames));
        const Clip* added = newClip();
        ASSERT_TRUE(added);
        EXPECT_EQ(added->type, c.clipType);
        EXPECT_EQ(added->layerIndex, c.lane);
        EXPECT_EQ(added->durationFrames, c.length);
        EXPECT_EQ(std::pair(added->sourceInFrame, added->sourceOutFrame), std::pair(qint64(0), c.length));
        EXPECT_EQ(added->assetId, u"R"_s);
        EXPECT_TRUE(added->selected);
        EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{added->id});
        // Lane 0 adds a third clip to the storyline; the audio row leaves the storyline at two
        // because its clip is connected.
        EXPECT_EQ(now().primaryStoryline.size(), c.lane == 0 ? 3 : 2);
        EXPECT_EQ(statuses.last().first, u"'Name R' inserted."_s);
        EXPECT_EQ(closed, QStringList{u"showClipRatingBrowser"_s});
    }
}

// The same half second at 29.97 fps, 14.985 frames, is cut to 14 for a sound but rounded to 15 for
// music.
TEST_F(InsertHandlersLibrary, SoundAndMusicPlayTheirLibraryFiles)
{
    openAt(29.97);
    SoundDesignItem sound;
    sound.name = u"Whoosh"_s;
    sound.category = SoundDesignItem::SoundCategory::transition;
    sound.durationSeconds = 0.5;
    // The file has 15 frames and the clip is expected to have 14, which shows that the clip's
    // length comes from the item's seconds and not from the asset.
    const MediaAsset soundFile = asset(u"SND"_s, NLEMediaAssetType::audio, 15);
    LibraryInsertHandlers::insertSound(context(), sound, soundFile);
    const Clip* s = newClip();
    ASSERT_TRUE(s);
    expectPanelClip(*s, [](Clip& e) {
        e.type = NLEClipType::audio;
        e.name = u"Whoosh"_s;
        e.assetId = u"SND"_s;
        e.timelineStartFrame = 100;
        e.durationFrames = 14;
        e.sourceOutFrame = 14;
        e.layerIndex = -1;
        e.connectionFrame = 100;
        e.editDetails().semanticRole = u"sfx"_s;
        Effect item;
        item.type = EffectTypeName::soundDesignItem;
        item.parameters = {{u"name"_s, CodableValue(u"Whoosh"_s)}, {u"category"_s, CodableValue(u"Transition"_s)}};
        e.editDetails().effects.append(item);
    });
    EXPECT_EQ(lastStep(), u"Add Clip"_s);
    EXPECT_TRUE(closed.isEmpty()) << "the sound design panel stays open";

    MusicTrack track;
    track.title = u"Theme"_s;
    track.durationSeconds = 0.5;
    LibraryInsertHandlers::insertMusic(context(), track, asset(u"MUS"_s, NLEMediaAssetType::audio, 15));
    // A copy is kept in t because m refers into it.
    const Timeline t = now();
    const Clip& m = t.connectedClips.last();
    EXPECT_EQ(m.durationFrames, 15) << "music rounds to the nearest frame";
    EXPECT_EQ(m.layerIndex, -2);
    EXPECT_EQ(m.assetId, u"MUS"_s);
    EXPECT_EQ(m.details().relationshipType, ClipRelationshipType::connected);
    EXPECT_EQ(m.details().semanticRole, u"music"_s);
    EXPECT_EQ(lastStep(), u"Insert Music: Theme"_s);
    EXPECT_EQ(closed, QStringList{u"showMusicLibraryPanel"_s});
    // The project opened with no media, so both ids can be in the pool only because the handlers
    // added the files, in the order of the inserts.
    QStringList pool;
    for (const MediaAsset& a : store->project()->mediaAssets)
        pool << a.id;
    EXPECT_EQ(pool, (QStringList{u"SND"_s, u"MUS"_s}));
}

// Without a file nothing is inserted, and the message names the item by its name or title, so the
// user can tell which one is lacking.
TEST_F(InsertHandlersLibrary, SoundOrMusicWithoutAFileIsRefused)
{
    openAt(30);
    SoundDesignItem sound;
    sound.name = u"Boom"_s;
    MusicTrack track;
    track.title = u"Song"_s;
    LibraryInsertHandlers::insertSound(context(), sound, std::nullopt);
    LibraryInsertHandlers::insertMusic(context(), track, std::nullopt);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses,
              (QList<std::pair<QString, WorkspaceActionTone>>{
                  {u"No audio file for 'Boom'."_s, WorkspaceActionTone::blocked},
                  {u"No audio file for 'Song'."_s, WorkspaceActionTone::blocked}}));
    EXPECT_TRUE(closed.isEmpty());
}

// Neither the sound nor the timeline supplies a usable figure here, the duration being unset and
// the rate 0, so the length rests on the minimum of one frame.
TEST_F(InsertHandlersLibrary, ASoundOfNoLengthOnARatelessTimelineStillLastsAFrame)
{
    openAt(0);
    SoundDesignItem sound;
    sound.name = u"Tick"_s;
    LibraryInsertHandlers::insertSound(context(), sound, asset(u"T1"_s, NLEMediaAssetType::audio, 1));
    ASSERT_TRUE(newClip());
    EXPECT_EQ(newClip()->durationFrames, 1);
}

TEST_F(InsertHandlersLibrary, SubclipGoesLastInTheStorylineArray)
{
    openAt(30);
    // With the playhead at the very start, a clip placed by position would come first in the
    // array; the check below expects it last all the same.
    store->seek(0);
    Subclip subclip;
    subclip.name = u"Bit"_s;
    subclip.parentAssetID = u"P"_s;
    // These points are already frames, so the rate plays no part. Equal in and out give one frame,
    // 12 to 13, as with a subclip entry. The parent asset is not in the project, and unlike an
    // entry the subclip is still inserted.
    subclip.sourceInFrame = 12;
    subclip.sourceOutFrame = 12;
    LibraryInsertHandlers::insertSubclip(context(), subclip);
    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 3);
    expectPanelClip(t.primaryStoryline.last(), [](Clip& e) {
        e.name = u"Bit"_s;
        e.assetId = u"P"_s;
        e.durationFrames = 1;
        e.sourceInFrame = 12;
        e.sourceOutFrame = 13; // the one frame it plays
    });
    EXPECT_EQ(lastStep(), u"Insert Subclip 'Bit'"_s);
    EXPECT_EQ(statuses.last().first, u"Subclip 'Bit' inserted."_s);
    EXPECT_EQ(closed, QStringList{u"showSubclipPanel"_s});
}

} // namespace
} // namespace oryn::test
