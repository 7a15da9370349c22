#include "Actions/Handlers/AmbientBRollHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/AI/BRollSuggestion.h"
#include "Core/Models/Audio/AmbientLayer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using Statuses = QList<std::pair<QString, WorkspaceActionTone>>;

class InsertHandlersAmbient : public PanelHandlerTest {
protected:
    void openAt(double rate, qint64 length = 1000)
    {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, length)});
        t.frameRate = rate;
        open(t);
    }
};

AmbientLayer layer(AmbientPreset preset, double volume)
{
    AmbientLayer l;
    l.preset = preset;
    l.volume = volume;
    return l;
}

BRollSuggestion suggestion(const QString& keyword, double seconds, std::optional<MediaAsset> asset = std::nullopt)
{
    BRollSuggestion s;
    s.keyword = keyword;
    s.timelinePosition = seconds;
    s.suggestedClip = std::move(asset);
    return s;
}

MediaAsset asset(const QString& id, qint64 frames)
{
    MediaAsset a;
    a.id = id;
    a.name = u"Shot "_s + id;
    a.durationFrames = frames;
    return a;
}

TEST_F(InsertHandlersAmbient, AmbientRunsFromThePlayheadToTheEnd)
{
    struct Case {
        QList<AmbientLayer> layers;
        QString name, text;
        QString message;
        QString recipe;
    };
    const Case cases[] = {
        {{layer(AmbientPreset::cafeChatter, 0.3), layer(AmbientPreset::rainLight, 1)},
         u"Ambient: Café Chatter"_s,
         u"Café Chatter@0.30,Rain Light@1.00"_s,
         u"2 ambient layers inserted."_s,
         uR"({"layers":[{"highPassHz":20,"lowPassHz":8000,"pan":0,"preset":"Café Chatter","volume":0.3},)"
         uR"({"highPassHz":20,"lowPassHz":8000,"pan":0,"preset":"Rain Light","volume":1}],"masterVolume":0.8})"_s},
        {{},
         u"Ambient: Room Tone"_s,
         QString(),
         u"0 ambient layers inserted."_s,
         uR"({"layers":[],"masterVolume":0.8})"_s},
    };
    for (const Case& c : cases) {
        openAt(30);
        store->seek(100);
        MediaAsset mix = asset(u"MIX"_s, 2000);
        mix.type = NLEMediaAssetType::audio;
        AmbientBRollHandlers::insertAmbient(context(), c.layers, 0.8, mix);
        const Timeline t = now();
        ASSERT_EQ(t.connectedClips.size(), 1);
        expectPanelClip(t.connectedClips.first(), [&](Clip& e) {
            e.type = NLEClipType::audio;
            e.name = c.name;
            e.timelineStartFrame = 100;
            e.durationFrames = 900;
            e.sourceOutFrame = 900;
            e.layerIndex = -1;
            e.connectionFrame = 100;
            e.assetId = u"MIX"_s;
            e.editDetails().semanticRole = u"ambient"_s;
            Effect ambient;
            ambient.type = EffectTypeName::ambientSound;
            ambient.parameters = {{u"layers"_s, CodableValue(c.text)},
                                  {u"masterGain"_s, CodableValue(0.8)},
                                  {u"layerCount"_s, CodableValue(double(c.layers.size()))},
                                  {u"recipe"_s, CodableValue(c.recipe)}};
            e.editDetails().effects.append(ambient);
        });
        EXPECT_EQ(lastStep(), u"Insert Ambient Sound"_s);
        EXPECT_EQ(statuses, (Statuses{{c.message, WorkspaceActionTone::success}}));
        EXPECT_EQ(closed, QStringList{u"showAmbientSoundPanel"_s});
    }
}

TEST_F(InsertHandlersAmbient, AmbientAtOrAfterTheEndIsRefused)
{
    for (const qint64 playhead : {1000, 1500}) {
        openAt(30);
        store->seek(playhead);
        AmbientBRollHandlers::insertAmbient(context(), {layer(AmbientPreset::indoorRoom, 0.5)}, 1, asset(u"MIX"_s, 90));
        EXPECT_EQ(steps(), 0);
        ASSERT_EQ(statuses.size(), 1);
        EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);
        EXPECT_TRUE(closed.isEmpty());
    }
}

TEST_F(InsertHandlersAmbient, RoomTonePlaysTheRecordedTakeOrSaysThereIsNoInput)
{
    openAt(30);
    store->seek(50);
    AmbientBRollHandlers::insertRoomTone(context(), 3, std::nullopt);
    EXPECT_EQ(statuses, (Statuses{{u"No input device."_s, WorkspaceActionTone::warning}}));
    EXPECT_EQ(steps(), 0);

    MediaAsset take = asset(u"TAKE"_s, 90);
    take.type = NLEMediaAssetType::audio;
    AmbientBRollHandlers::insertRoomTone(context(), 3, take);
    const Timeline t = now();
    ASSERT_EQ(t.connectedClips.size(), 1);
    expectPanelClip(t.connectedClips.first(), [](Clip& e) {
        e.type = NLEClipType::audio;
        e.name = u"Room Tone"_s;
        e.assetId = u"TAKE"_s;
        e.timelineStartFrame = 50;
        e.durationFrames = 90;
        e.sourceOutFrame = 90;
        e.layerIndex = -1;
        e.connectionFrame = 50;
        e.editDetails().semanticRole = u"ambient"_s;
    });
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Insert Room Tone"_s);
    EXPECT_EQ(store->project()->mediaAssets.size(), 1);
    EXPECT_EQ(statuses.last(), std::pair(u"Room tone recorded (3.0s)."_s, WorkspaceActionTone::success));
}

// A recorded room-tone take becomes a mono asset of the package's media folder,
// played by the "Room Tone" clip at the playhead for the seconds recorded.
TEST_F(InsertHandlersAmbient, ARecordedRoomToneTakeIsKeptInTheMediaFolderAndPlayed)
{
    openAt(25);
    store->seek(40);
    auto dir = makeTempDir();
    const QString media = dir->path() + u"/media"_s;
    QDir().mkpath(media);
    const QString take = media + u"/Room Tone 20261220-070000.wav"_s;
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {"-f", "lavfi", "-i", "anoisesrc=a=0.01:d=2:r=48000:seed=17", "-ac", "1", "-c:a", "pcm_s16le", take}));
    AmbientBRollHandlers::insertRoomToneTake(context(), take, 2.0, media);
    const Timeline t = now();
    ASSERT_EQ(t.connectedClips.size(), 1);
    const Clip& c = t.connectedClips.first();
    EXPECT_EQ(c.name, u"Room Tone"_s);
    EXPECT_EQ(c.timelineStartFrame, 40);
    EXPECT_EQ(c.durationFrames, 50);
    ASSERT_TRUE(c.assetId);
    const MediaAsset a = store->mediaAssetDict()[*c.assetId];
    EXPECT_EQ(a.filePath, take) << "the take is already where it belongs";
    EXPECT_EQ(a.audioChannels, 1);
    EXPECT_EQ(QDir(media).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(lastStep(), u"Insert Room Tone"_s);
}

TEST_F(InsertHandlersAmbient, BRollRows)
{
    struct Case {
        double rate;
        BRollSuggestion suggestion;
        qint64 start, length;
        QString name;
        std::optional<QString> assetID;
    };
    const Case cases[] = {
        {25, suggestion(u"city"_s, 12.5, asset(u"S1"_s, 300)), 312, 300, u"Shot S1"_s, u"S1"_s},
        {30, suggestion(u"dogs"_s, 1), 30, 150, u"B-Roll: dogs"_s, std::nullopt},
        {0, suggestion(u"rain"_s, 10), 10, 5, u"B-Roll: rain"_s, std::nullopt},
        {30, suggestion(u"empty"_s, 0, asset(u"S0"_s, 0)), 0, 150, u"Shot S0"_s, u"S0"_s},
    };
    for (const Case& c : cases) {
        openAt(c.rate);
        AmbientBRollHandlers::insertBRoll(context(), c.suggestion);
        const Timeline t = now();
        ASSERT_EQ(t.connectedClips.size(), 1) << c.name.toStdString();
        expectPanelClip(t.connectedClips.first(), [&](Clip& e) {
            e.name = c.name;
            e.assetId = c.assetID;
            e.timelineStartFrame = c.start;
            e.durationFrames = c.length;
            e.sourceOutFrame = c.length;
            e.layerIndex = 1;
            e.connectionFrame = c.start;
            e.editDetails().semanticRole = u"broll"_s;
        });
        EXPECT_EQ(lastStep(), u"Add Clip"_s);
        EXPECT_EQ(statuses.last().first, u"B-Roll '"_s + c.suggestion.keyword + u"' inserted."_s);
        EXPECT_TRUE(closed.isEmpty());
    }
}

TEST_F(InsertHandlersAmbient, InsertAllIsOneStep)
{
    for (const qsizetype n : {3, 1, 0}) {
        openAt(30);
        QList<BRollSuggestion> all;
        for (qsizetype i = 0; i < n; ++i)
            all.append(suggestion(u"k"_s + QString::number(i), double(i)));
        const Timeline before = now();
        AmbientBRollHandlers::insertAllBRoll(context(), all);
        EXPECT_EQ(now().connectedClips.size(), n);
        EXPECT_EQ(steps(), 1);
        EXPECT_EQ(lastStep(), u"Insert All B-Roll"_s);
        EXPECT_EQ(statuses.last().first,
                  QString::number(n) + (n == 1 ? u" B-Roll clip inserted."_s : u" B-Roll clips inserted."_s));
        EXPECT_EQ(closed, QStringList{u"showSmartBRollPanel"_s});
        store->undo();
        EXPECT_EQ(now(), before);
    }
    openAt(30);
    AmbientBRollHandlers::insertAllBRoll(
        context(), {suggestion(u"fine"_s, 1), suggestion(u"bad"_s, std::numeric_limits<double>::quiet_NaN())});
    EXPECT_EQ(steps(), 0) << "nothing partial";
    EXPECT_EQ(statuses.last().second, WorkspaceActionTone::blocked);
}

TEST_F(InsertHandlersAmbient, NoticesChangeNothing)
{
    openAt(30);
    const Timeline before = now();
    store->setSelectedClipIDs({u"a"_s});
    AmbientBRollHandlers::collectionSelected(context(), u"Interviews"_s, 7);
    AmbientBRollHandlers::exportJobQueued(context(), u"Master"_s);
    EXPECT_EQ(statuses,
              (Statuses{{u"Collection 'Interviews' selected (7 matching clips)."_s, WorkspaceActionTone::info},
                        {u"Queued 'Master' for export."_s, WorkspaceActionTone::success}}));
    EXPECT_EQ(now(), before);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{u"a"_s});
    EXPECT_EQ(steps(), 0);
}

TEST_F(InsertHandlersAmbient, WithoutATimelineNothingHappens)
{
    store = makeStore(std::nullopt);
    AmbientBRollHandlers::insertAmbient(context(), {}, 1, asset(u"MIX"_s, 90));
    AmbientBRollHandlers::insertRoomTone(context(), 1, std::nullopt);
    AmbientBRollHandlers::insertBRoll(context(), suggestion(u"x"_s, 1));
    AmbientBRollHandlers::insertAllBRoll(context(), {suggestion(u"x"_s, 1)});
    EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty());
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn::test
