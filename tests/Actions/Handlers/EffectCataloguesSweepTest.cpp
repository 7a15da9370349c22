// Every inspector tile and every Effects Browser row, picked with a clip selected
// on a timeline of generated media, either changes what the export draws or the
// mix plays, and the saved document, as one undo step that says "Applied" or
// "Added", or records no step and says why nothing changed. What changes is what
// the entry declares (`EffectsCatalogue::tileAction`, `EffectsBrowserCatalogue::action`):
// the export and the mix are exactly those of the declared effect, at its values,
// added by hand to the clip; a transition entry's is the transition set by hand;
// a generator row's clip is drawn by the generator it names. The entries come
// from the catalogues themselves, so a tile or row added later is driven too.
#include "Actions/HandlerTableFixture.h"

#include "Actions/Handlers/BrowserProxyHandlers.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Views/Panels/Sweep/NothingChangedReason.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QImage>

#include <cmath>
#include <iostream>
#include <numbers>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

/// A picture differs when at least this many of its pixels do (of 320 × 180).
constexpr qint64 kChangedPixels = 32;
/// A sound differs when what it lost or gained is at least this loud against it.
constexpr double kChangedSoundDB = -50;
/// Frames looked at: inside the first clip, and either side of its cut to the
/// next one, where an out transition of default length draws.
constexpr qint64 kFrames[] = {20, 55, 65};

/// What one pick did, as the user meets it and as the export and the mix show it.
struct Outcome {
    QString said;
    qsizetype steps = 0;
    bool documentChanged = false;
    bool pictureChanged = false;
    bool soundChanged = false;
    QStringList panelsOpened;
    Timeline before, after;
    QList<QImage> picturesAfter;
    QList<float> soundAfter;
    bool changed() const { return pictureChanged || soundChanged; }
};

class EffectCataloguesSweep : public HandlerTableTest {
protected:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        MediaFixtures fixtures(fixtureCacheDir());
        // Grainy and handheld: something for the denoiser and the stabiliser to take out.
        m_movie = fixtures.make(u"effect_catalogues_sweep.mkv"_s, [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                          "testsrc2=s=280x210:r=30,crop=240:180:'20+12*sin(n*1.7)':'15+9*cos(n*2.3)',"
                                          "noise=alls=12:allf=t",
                                          "-t", "3", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
        });
        ASSERT_FALSE(m_movie.isEmpty());
        m_sounds.sounds.insert(u"tone"_s, toneWithClicks(5));
    }

    MediaAsset movie() const
    {
        MediaAsset a;
        a.id = u"movie"_s;
        a.name = a.id;
        a.filePath = m_movie;
        a.frameRate = 30;
        a.durationFrames = 90;
        a.width = 240;
        a.height = 180;
        return a;
    }

    /// Two picture clips cut at frame 60 and a sound under the first, `selected` selected.
    void openTimeline(const QString& selected)
    {
        Clip v1 = clip(u"v1"_s, 0, 60);
        v1.assetId = u"movie"_s;
        Clip v2 = clip(u"v2"_s, 60, 60);
        v2.assetId = u"movie"_s;
        v2.sourceInFrame = 30;
        v2.sourceOutFrame = 90;
        Clip voice = soundClip(u"a1"_s, NLEClipType::audio, 0, 60, u"tone"_s);
        voice.layerIndex = -1;
        voice.parentClipId = u"v1"_s;
        voice.connectionFrame = 0;
        Project p = project({timeline(u"T"_s, {v1, v2}, {voice})});
        p.mediaAssets = {movie()};
        store = makeStore(p);
        store->setSelectedClipIDs({selected});
        store->seek(20);
        statuses.clear();
    }

    QList<QImage> pictures() const { return picturesOf(now()); }

    QList<QImage> picturesOf(const Timeline& timeline) const
    {
        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& a : store->project()->mediaAssets)
            assets.insert(a.id, a);
        TimelinePictures drawn(timeline, assets, {320, 180}, false, false);
        QList<QImage> out;
        for (const qint64 frame : kFrames)
            out.append(drawn.frame(frame));
        return out;
    }

    QList<float> sound() const { return soundOf(now()); }

    QList<float> soundOf(const Timeline& timeline) const
    {
        auto mix = makeMix(timeline, m_sounds);
        EXPECT_TRUE(mix);
        return mix ? renderMix(*mix, 0, 60 * kSamplesPerFrame) : QList<float>();
    }

    QByteArray document() const
    {
        const auto bytes = encodeJson(toJson(*store->project()));
        EXPECT_TRUE(bytes);
        return bytes.value_or(QByteArray());
    }

    /// `pick` run once on a fresh timeline with `selected` selected.
    Outcome measure(const QString& selected, const std::function<void(const PanelApplyContext&, Outcome&)>& pick)
    {
        openTimeline(selected);
        const QList<QImage> picturesBefore = pictures();
        const QList<float> soundBefore = sound();
        const QByteArray documentBefore = document();
        const qsizetype stepsBefore = steps();
        Outcome o;
        o.before = now();
        pick(context(selected), o);
        o.after = now();
        for (const Status& s : statuses)
            o.said += (o.said.isEmpty() ? QString() : u" | "_s) + s.message;
        o.steps = steps() - stepsBefore;
        o.documentChanged = document() != documentBefore;
        o.picturesAfter = pictures();
        for (qsizetype i = 0; i < o.picturesAfter.size(); ++i)
            o.pictureChanged =
                o.pictureChanged || changedPixels(o.picturesAfter[i], picturesBefore[i]) >= kChangedPixels;
        o.soundAfter = sound();
        o.soundChanged = differenceDB(o.soundAfter, soundBefore) > kChangedSoundDB;
        return o;
    }

    /// The declared effect added by hand to `clipID` of the timeline as it was:
    /// what the export and the mix must then give, exactly (the stored effect's
    /// id kept, since ids name effects and draw nothing).
    void expectTheDeclaredEffect(const Outcome& o, const QString& clipID, EffectType type,
                                 const QMap<QString, CodableValue>& parameters)
    {
        const Clip* after = PanelApply::findClip(o.after, clipID);
        ASSERT_TRUE(after);
        ASSERT_FALSE(after->details().effects.isEmpty());
        Effect declared;
        declared.id = after->details().effects.last().id;
        declared.type = type;
        declared.enabled = true;
        declared.parameters = parameters;
        Timeline byHand = o.before;
        for (ClipList* list : {&byHand.primaryStoryline, &byHand.connectedClips})
            for (Clip& c : *list)
                if (c.id == clipID)
                    c.editDetails().effects.append(declared);
        EXPECT_EQ(after->details().effects.last(), declared) << "the effect stored is not the one the entry declares";
        const QList<QImage> expected = picturesOf(byHand);
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(changedPixels(o.picturesAfter.value(i), expected[i]), 0)
                << "frame " << kFrames[i] << " is not what " << type.name().toStdString() << " draws";
        EXPECT_LE(differenceDB(o.soundAfter, soundOf(byHand)), -90.0)
            << "the mix is not what " << type.name().toStdString() << " gives";
    }

    /// The clip the row inserted is drawn by the generator node the row names, and
    /// the export draws it over the frames it covers.
    void expectTheGenerator(const Outcome& o, const QString& generatorID)
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const EffectNode* named = registry.find(generatorID, EffectNode::Role::generator);
        ASSERT_TRUE(named) << generatorID.toStdString();
        const Clip* added = nullptr;
        for (const ClipList* list : {&o.after.primaryStoryline, &o.after.connectedClips})
            for (const Clip& c : *list)
                if (!PanelApply::findClip(o.before, c.id))
                    added = &c;
        ASSERT_TRUE(added) << "no clip inserted";
        const auto drawnBy = std::find_if(added->details().effects.cbegin(), added->details().effects.cend(),
                                          [&](const Effect& e) { return registry.find(e.type, EffectNode::Role::generator) == named; });
        EXPECT_NE(drawnBy, added->details().effects.cend()) << "the clip is not drawn by " << generatorID.toStdString();
    }

    /// The clip's out transition is one the kernels draw, and the export is what
    /// that transition set by hand gives.
    void expectTheTransition(const Outcome& o, const QString& clipID, const std::optional<QString>& declared)
    {
        const Clip* after = PanelApply::findClip(o.after, clipID);
        ASSERT_TRUE(after);
        ASSERT_TRUE(after->details().transitionOut) << "no transition set";
        const TransitionEffect& set = *after->details().transitionOut;
        if (declared) {
            EXPECT_EQ(set.type, *declared);
        }
        EXPECT_TRUE(TransitionKernels::draws(set.type)) << set.type.toStdString();
        Timeline byHand = o.before;
        TransitionEffect t;
        t.type = declared.value_or(set.type);
        t.durationFrames = set.durationFrames;
        t.alignment = set.alignment;
        t.parameters = set.parameters;
        for (Clip& c : byHand.primaryStoryline)
            if (c.id == clipID)
                c.editDetails().transitionOut = t;
        const QList<QImage> expected = picturesOf(byHand);
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(changedPixels(o.picturesAfter.value(i), expected[i]), 0)
                << "frame " << kFrames[i] << " is not what " << t.type.toStdString() << " draws";
    }

    /// "Applied …", "Added …", "… clip inserted.": the pick reports a change.
    static bool saysItChanged(const QString& said)
    {
        return said.startsWith(u"Applied "_s) || said.startsWith(u"Added "_s) || said.endsWith(u" inserted."_s);
    }

    /// The rule every pick is held to.
    static void expectHonest(const Outcome& o)
    {
        if (saysItChanged(o.said)) {
            EXPECT_EQ(o.steps, 1) << "says \"" << o.said.toStdString() << "\": one step";
            EXPECT_TRUE(o.documentChanged) << "says \"" << o.said.toStdString() << "\" but the document is as it was";
            EXPECT_TRUE(o.changed()) << "says \"" << o.said.toStdString()
                                     << "\" but the export's picture and the mix's sound are as they were";
            return;
        }
        EXPECT_EQ(o.steps, 0) << "says \"" << o.said.toStdString() << "\" yet recorded a step";
        EXPECT_FALSE(o.documentChanged) << "says \"" << o.said.toStdString() << "\" yet changed the document";
        EXPECT_FALSE(o.said.isEmpty()) << "changed nothing and said nothing";
        if (o.panelsOpened.isEmpty()) {
            EXPECT_TRUE(saysWhy(o.said)) << "says nothing changed without the reason: " << o.said.toStdString();
        }
    }

    QString m_movie;
    MemorySounds m_sounds;
};

/// A closing line per catalogue: how many entries were driven, how many changed
/// the picture or the sound, and what the others said.
void report(const char* catalogue, int driven, int changed, const QStringList& others)
{
    std::cout << catalogue << ": " << driven << " driven, " << changed << " change the picture or sound\n";
    for (const QString& line : others)
        std::cout << "  " << line.toStdString() << '\n';
}

TEST_F(EffectCataloguesSweep, EveryInspectorTileChangesThePictureOrSaysWhyNot)
{
    int driven = 0, changed = 0;
    QStringList others;
    for (const QString& category : EffectsCatalogue::categories()) {
        for (const EffectCatalogueEntry& entry : EffectsCatalogue::entries(category)) {
            SCOPED_TRACE(QString(category + u" › "_s + entry.name).toStdString());
            const Outcome o =
                measure(u"v1"_s, [&](const PanelApplyContext& c, Outcome&) { EffectStackHandlers::addTile(c, entry); });
            expectHonest(o);
            // What the tile declares is what the export draws.
            const std::optional<EffectTileAction> declared = EffectsCatalogue::tileAction(entry);
            ASSERT_TRUE(declared);
            if (o.steps == 1 && declared->kind == EffectTileAction::Kind::effect)
                expectTheDeclaredEffect(o, u"v1"_s, declared->type, declared->parameters);
            else if (o.steps == 1 && declared->kind == EffectTileAction::Kind::transition)
                expectTheTransition(o, u"v1"_s, std::nullopt);
            else if (declared->kind == EffectTileAction::Kind::refused) {
                EXPECT_EQ(o.steps, 0) << "a refused tile recorded a step";
            }
            ++driven;
            if (o.changed() && saysItChanged(o.said))
                ++changed;
            else
                others << category + u" › "_s + entry.name + u": "_s + o.said;
        }
    }
    report("inspector tiles", driven, changed, others);
}

TEST_F(EffectCataloguesSweep, TheSameTileDroppedOnTheTimelineDoesWhatItsClickDoes)
{
    // "Zoom Blur" names a blur and a transition: the drop carries which tile it was.
    for (const char* category : {"Blur", "Transitions"}) {
        SCOPED_TRACE(category);
        const EffectCatalogueEntry* zoom = nullptr;
        for (const EffectCatalogueEntry& e : EffectsCatalogue::entries(QString::fromLatin1(category)))
            if (e.name == u"Zoom Blur"_s)
                zoom = &e;
        ASSERT_TRUE(zoom);
        const QString payload = *EffectsCatalogue::nameFromDragText(EffectsCatalogue::dragText(*zoom));
        openTimeline(u"v1"_s);
        EffectPresetStore presets(store->defaults());
        EffectStackHandlers::applyEffect(context(u"v1"_s), presets, payload);
        const Clip v1 = clipNow(u"v1"_s);
        if (QLatin1String(category) == u"Blur") {
            ASSERT_EQ(v1.details().effects.size(), 1);
            EXPECT_EQ(v1.details().effects.first().type, EffectTypeName::zoomBlurFilter);
            EXPECT_FALSE(v1.details().transitionOut);
        } else {
            EXPECT_TRUE(v1.details().effects.isEmpty());
            EXPECT_TRUE(v1.details().transitionOut);
        }
    }
}

TEST_F(EffectCataloguesSweep, EveryBrowserRowChangesThePictureOrSoundOrSaysWhyNot)
{
    int driven = 0, changed = 0;
    QStringList others;
    for (const EffectEntry& row : EffectsBrowserCatalogue::catalog()) {
        SCOPED_TRACE(QString(rawValue(row.tab) + u" › "_s + row.name).toStdString());
        // A sound treatment on the clip with sound, everything else on the picture.
        const QString selected = row.tab == EffectBrowserTab::audio ? u"a1"_s : u"v1"_s;
        const Outcome o = measure(selected, [&](const PanelApplyContext& c, Outcome& out) {
            BrowserProxyHandlers::applyBrowserRow(c, row.id, [&out](const QString& flag) { out.panelsOpened << flag; });
        });
        expectHonest(o);
        // What the row declares is what the export draws or the mix plays.
        using RowKind = EffectBrowserAction::Kind;
        const std::optional<EffectBrowserAction> declared = EffectsBrowserCatalogue::action(row.id);
        if (!declared) {
            EXPECT_EQ(o.steps, 0) << "a row nothing draws recorded a step";
        } else if (o.steps == 1 && (declared->kind == RowKind::videoEffect || declared->kind == RowKind::audioEffect)) {
            expectTheDeclaredEffect(o, selected, declared->effectType, declared->parameters);
        } else if (o.steps == 1 && declared->kind == RowKind::transition) {
            expectTheTransition(o, selected, declared->type);
        } else if (o.steps == 1 && declared->kind == RowKind::generator) {
            expectTheGenerator(o, declared->type);
        }
        ++driven;
        if (o.changed() && saysItChanged(o.said))
            ++changed;
        else
            others << rawValue(row.tab) + u" › "_s + row.name + u": "_s + o.said
                    + (o.panelsOpened.isEmpty() ? QString() : u" (opens "_s + o.panelsOpened.join(u", "_s) + u')');
    }
    report("browser rows", driven, changed, others);
}

// An edit that would store a type nothing draws is refused by the store itself,
// whichever path it comes by; a type the document was read with stays as it is.
TEST_F(EffectCataloguesSweep, TheStoreRefusesTypesNothingDrawsButKeepsTheDocumentsOwn)
{
    openTimeline(u"v1"_s);
    const Timeline before = now();
    Timeline after = before;
    Effect named;
    named.id = u"e"_s;
    named.type = EffectType::fromStored(CodableValue(u"Sharpen"_s));
    after.primaryStoryline[0].editDetails().effects.append(named);
    QString refusal;
    QObject::connect(store.get(), &EditorStore::editRefused,
                     [&refusal](const QString&, const QString& reason) { refusal = reason; });
    store->execute(snapshot(u"Add Effect"_s, before, after));
    EXPECT_EQ(now(), before) << "nothing stored";
    EXPECT_EQ(steps(), 0) << "no step";
    EXPECT_TRUE(refusal.contains(u"Sharpen"_s) && saysWhy(refusal)) << refusal.toStdString();

    // A document read from disk with a plugin's type keeps it, and stays editable.
    Project p = *store->project();
    p.timelines[0].primaryStoryline[0].editDetails().effects = {named};
    store = makeStore(p);
    const Timeline read = now();
    Timeline moved = read;
    moved.primaryStoryline[0].name = u"Renamed"_s;
    moved.primaryStoryline[1].editDetails().effects = read.primaryStoryline[0].details().effects;
    refusal.clear();
    store->execute(snapshot(u"Rename"_s, read, moved));
    EXPECT_EQ(now().primaryStoryline[0].name, u"Renamed"_s);
    EXPECT_EQ(now().primaryStoryline[1].details().effects.first().type.name(), u"Sharpen"_s)
        << "a copy of the document's own effect is the document's";
}

} // namespace
} // namespace oryn::test
