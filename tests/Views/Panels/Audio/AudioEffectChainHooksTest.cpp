// The audio effect chain panel, opened as the window opens it, works on the
// selected clip's own effects: it shows what the clip's effects and rack hold,
// every change is one named step on the clip, what it says is heard is heard alike
// by playback and export, and without a selected clip it stores nothing.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr qint64 kClipFrames = 30; // 1 s at 30 fps
// Counts samples per channel: 30 frames × 1600 = 48000, one second at 48 kHz. The stereo buffers
// below interleave left and right, so a full clip is kSamples * 2 = 96000 floats.
constexpr qint64 kSamples = kClipFrames * 1600;

// The effect the effects browser puts on a clip for one of its rows.
Effect browserEffect(const char* row)
{
    const std::optional<EffectBrowserAction> action = EffectsBrowserCatalogue::action(QString::fromLatin1(row));
    // The expectation is not fatal, so the lines below still have to cope with a missing row: they
    // fall back to a default type and no parameters rather than dereference an empty optional.
    EXPECT_TRUE(action.has_value()) << row;
    Effect e;
    // The id is predictable on purpose of the keys: the row "reverb" gives "browser-reverb", which
    // turns up again in the node keys that the no-selection test writes by hand.
    e.id = QStringLiteral("browser-") + QString::fromLatin1(row);
    e.type = action ? action->effectType : EffectType();
    e.parameters = action ? action->parameters : QMap<QString, CodableValue>{};
    return e;
}

// A rack of catalogue entries, as the effects rack panel writes it.
Effect rackOf(const QStringList& names)
{
    EffectsRackSettings rack;
    // The outer loop runs over the requested names, so the rack keeps the caller's order and not
    // the catalogue's. Entries are taken by value, which lets the id and the enabled flag be set
    // without touching the catalogue. A name the catalogue lacks adds nothing, so a misspelt one
    // shows up as a shorter rack.
    for (const QString& name : names) {
        for (AudioEffect entry : AudioEffect::catalogue()) {
            if (entry.name == name) {
                entry.id = QStringLiteral("entry-") + name;
                entry.enabled = true;
                rack.effects.append(entry);
            }
        }
    }
    Effect e;
    e.id = QStringLiteral("rack");
    e.type = EffectTypeName::audioEffectsRack;
    // The whole rack travels as JSON text in one parameter. That is why one Effect can stand for
    // several nodes, and why the checks below count nodes through ClipSoundChain rather than
    // counting effects.
    e.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*encodeValue(rack))));
    return e;
}

// Folds order, display name and audibility into one list, so a single comparison covers all three.
// A node with a notHeard reason reads "Spatializer (not heard)", a heard one just "Compressor".
QStringList names(const QList<ClipSoundChain::Node>& nodes)
{
    QStringList out;
    for (const ClipSoundChain::Node& n : nodes)
        out << n.name + (n.notHeard.isEmpty() ? QString() : QStringLiteral(" (not heard)"));
    return out;
}

// Looks the key up by display name in the chain given, so the tests need not spell out positions
// and ids. The first match wins when a name occurs twice. No match records a failure and gives an
// empty key.
QString keyOf(const QList<ClipSoundChain::Node>& nodes, const QString& name)
{
    for (const ClipSoundChain::Node& n : nodes)
        if (n.name == name)
            return n.key;
    ADD_FAILURE() << "no node " << name.toStdString();
    return {};
}

// Left-channel RMS level in dB over the clip's second half (past any attack).
double levelDB(const QList<float>& s)
{
    double sum = 0;
    qsizetype n = 0;
    // Here i counts samples per channel, from 24000 to 47999, and 2 * i picks the left one of each
    // pair. The size test ends the loop early on a short buffer instead of reading past it.
    for (qsizetype i = kSamples / 2; i < kSamples && 2 * i < s.size(); ++i, ++n)
        sum += double(s[2 * i]) * double(s[2 * i]);
    // An empty range divides by 1 instead of 0, and the 1e-30 floor makes silence read −300 dB
    // instead of minus infinity. For the 0.5 sine the mean square is 0.125, so the result is about
    // −9 dB.
    return 10 * std::log10(std::max(sum / double(std::max<qsizetype>(n, 1)), 1e-30));
}

// Gives each test a fresh project of two one-second audio clips playing the same tone: "a" with
// four effects and "b" with none. Nothing is selected at the start, so a test that needs a clip
// has to select it itself.
class AudioEffectChainHooks : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // Static, so the tests in this program share one set of media fixtures instead of creating
        // it again for each test.
        static MediaFixtures fixtures(fixtureCacheDir());
        // A steady tone at about −9 dBFS RMS: well above the compressor's threshold.
        tonePath = fixtures.expressionWav(QStringLiteral("effect_chain_hooks_tone"),
                                          QStringLiteral("0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)"), 1);
        // A fatal failure in SetUp keeps the test body from running, so no test measures a tone
        // that could not be made.
        ASSERT_FALSE(tonePath.isEmpty());
        Clip a = clip(QStringLiteral("a"), 0, kClipFrames, NLEClipType::audio);
        a.assetId = QStringLiteral("tone");
        a.name = QStringLiteral("Voice");
        Effect blur;
        blur.id = QStringLiteral("blur");
        blur.type = EffectTypeName::gaussianBlur;
        Effect unknown;
        unknown.id = QStringLiteral("spatial");
        // This type is built from its stored name and stands for an effect the mix has no
        // processor for. It has to stay in the chain, marked as not heard, rather than vanish.
        unknown.type = test::storedEffectType(QStringLiteral("audio_spatializer"));
        // The order matters to the tests: 0 is the reverb, 1 the blur, 2 the compressor, 3 the
        // spatializer. The blur sits between sound effects so that an edit which counted sound
        // nodes instead of effects would hit the wrong one.
        a.editDetails().effects = {browserEffect("reverb"), blur, browserEffect("compressor"), unknown};
        Clip b = clip(QStringLiteral("b"), kClipFrames, kClipFrames, NLEClipType::audio);
        b.assetId = QStringLiteral("tone");
        Project p = project({timeline(QStringLiteral("T"), {a, b})});
        MediaAsset asset;
        // The same id ties three things together: the clips' assetId, this asset, and the key
        // under which playback() and exported() pass the file's path.
        asset.id = QStringLiteral("tone");
        asset.name = asset.id;
        asset.filePath = tonePath;
        asset.audioChannels = 2;
        p.mediaAssets.append(asset);
        store = makeStore(p);
    }

    // The panel as the window's panel host builds it.
    std::unique_ptr<ORYNAudioEffectChainPanel> openPanel()
    {
        PanelContext context{*store, clock,  JobRegistry::shared(), QStringLiteral("showAudioEffectChainPanel"), {},
                             {},     nullptr};
        std::unique_ptr<QWidget> built(LandedFloatingPanels::registry().build(context));
        auto* panel = dynamic_cast<ORYNAudioEffectChainPanel*>(built.get());
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        // Ownership moves only after the cast has succeeded. A widget of another type is still
        // owned by built and destroyed with it, and the caller gets null, which it has to check.
        built.release();
        return std::unique_ptr<ORYNAudioEffectChainPanel>(panel);
    }

    QList<Effect> effectsOf(const QString& id) const
    {
        const Timeline current = *store->currentTimeline(); // alive for the loop
        // Searches the primary storyline only. An id that is not there gives an empty list, which
        // looks the same as a clip without effects.
        for (const Clip& c : current.primaryStoryline)
            if (c.id == id)
                return c.details().effects;
        return {};
    }

    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    // Renders the first second of the current timeline through the mix, as interleaved stereo. If
    // the mix cannot be made, a failure is recorded and silence of full length comes back, so
    // callers can still index the result.
    QList<float> playback() const
    {
        const Timeline timeline = *store->currentTimeline();
        TimelineAudioMix::Input input;
        // The mix input holds a pointer, so the timeline is a local copy declared before the mix
        // and outlives it.
        input.timeline = &timeline;
        input.assetPaths.insert(QStringLiteral("tone"), tonePath);
        input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
        auto mix = TimelineAudioMix::make(std::move(input));
        EXPECT_TRUE(mix.has_value());
        QList<float> out(kSamples * 2, 0.0f);
        if (!mix)
            return out;
        (*mix)->prepare(1024);
        // The last block is shorter: 46 blocks of 1024 cover 47104 samples, and the remaining 896
        // are rendered by the min. Without it the final call would write past the end of the
        // buffer.
        for (qint64 at = 0; at < kSamples; at += 1024)
            (*mix)->render(at, int(std::min<qint64>(1024, kSamples - at)), out.data() + at * 2);
        return out;
    }

    QList<float> exported() const
    {
        auto snapshot = std::make_shared<TimelineSoundSnapshot>();
        snapshot->timeline = *store->currentTimeline();
        snapshot->assetPaths.insert(QStringLiteral("tone"), tonePath);
        // The composition is left empty because only the sound is compared. The snapshot carries
        // its own copy of the timeline and the same path as playback(), so both routes start from
        // equal input.
        TimelineExporterPipeline pipeline(Composition{}, MediaTime(1, 30), kClipFrames, true, std::nullopt, snapshot);
        QList<float> out;
        while (auto frame = pipeline.next()) {
            EXPECT_TRUE(frame->failure.isEmpty()) << frame->failure.toStdString();
            // soundFrames counts samples per channel, hence the factor of 2, and mid() keeps only
            // that valid part of the frame's buffer. Thirty frames of 1600 add up to the 96000
            // floats the comparison expects.
            out.append(frame->sound.mid(0, qsizetype(frame->soundFrames) * 2));
        }
        return out;
    }

    void render(QWidget* panel, const QString& name)
    {
        const QString out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Widgets waiting on deleteLater are destroyed first and pending layouts run second, so
        // the picture holds neither removed rows nor the gaps they would leave.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const double scale : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(
                panel, out + QStringLiteral("/effect-chain-%1-%2x.png").arg(name).arg(int(scale)), scale, Qt::black));
    }

    // No test here advances this clock. They call syncNow() after a change instead, so reading the
    // panel before that call may show the state from before it.
    FakeScheduler clock;
    QString tonePath;
    std::unique_ptr<EditorStore> store;
};

TEST_F(AudioEffectChainHooks, ShownForASelectedClipItListsWhatTheClipsEffectsAndRackHold)
{
    // Selected before the panel is opened, so this also covers a panel that finds its clip already
    // chosen rather than being told of a change.
    store->setSelectedClipIDs({QStringLiteral("a")});
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    // The browser's Room Reverb lives in the clip's effects rack, its compressor as
    // an effect of its own; the blur is picture, not sound.
    EXPECT_EQ(names(panel->chain()), (QStringList{"Room Reverb", "Compressor", "Spatializer (not heard)"}));
    EXPECT_EQ(panel->statusText(),
              QStringLiteral("Heard in playback and export: Room Reverb, Compressor. Not heard: "
                             "Spatializer (the mix has no processor for it)."));
    EXPECT_EQ(panel->findChildren<QLabel*>(QStringLiteral("notHeard")).size(), 1);
    render(panel.get(), QStringLiteral("hooks-rack"));

    // What the panel says is not heard is what the mix leaves out.
    const Timeline timeline = *store->currentTimeline();
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("tone"), tonePath);
    auto mix = TimelineAudioMix::make(std::move(input));
    ASSERT_TRUE(mix.has_value());
    // The report names the clip's id and the stored type, not the display name. The blur is
    // missing from it as it is from the chain: a picture effect is not a sound that went
    // unprocessed.
    EXPECT_EQ((*mix)->report().notProcessedEffects, QStringList{"a: audio_spatializer"});

    // Another clip shows its own (empty) chain; the first keeps its effects.
    const QList<Effect> before = effectsOf(QStringLiteral("a"));
    store->setSelectedClipIDs({QStringLiteral("b")});
    panel->syncNow();
    EXPECT_TRUE(panel->chain().isEmpty());
    EXPECT_EQ(panel->statusText(), QString());
    EXPECT_EQ(effectsOf(QStringLiteral("a")), before);
}

TEST_F(AudioEffectChainHooks, WithNoClipSelectedNothingIsStoredAndThePanelSaysSo)
{
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    const Timeline before = *store->currentTimeline();
    // Counted as well as comparing the timeline, because a step that changes nothing would leave
    // the timeline equal and still clutter the undo list.
    const qsizetype steps = store->undoStack().size();
    EXPECT_TRUE(panel->chain().isEmpty());
    EXPECT_EQ(panel->statusText(), QStringLiteral("No clip is selected: nothing is stored."));
    auto* add = panel->findChild<QPushButton*>(QStringLiteral("addEffectButton"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    // The methods are called directly, past the disabled button, so they have to refuse by
    // themselves. The keys are written out because the chain is empty, and they are clip a's own:
    // an edit that reached a without a selection would show up below.
    panel->addNode(1);
    panel->removeNode(QStringLiteral("0:browser-reverb/0:browser_room_reverb"));
    panel->toggleNode(QStringLiteral("2:browser-compressor"));
    EXPECT_EQ(*store->currentTimeline(), before);
    EXPECT_EQ(store->undoStack().size(), steps);
    render(panel.get(), QStringLiteral("hooks-no-clip"));
}

// Each change is one step on the clip's own effects, named for what it changed;
// undo gives the effects back as they were and redo makes the change again.
TEST_F(AudioEffectChainHooks, EachChangeIsOneNamedUndoStepOnTheClipsEffects)
{
    {
        // A rack of two: removing one entry keeps the other in the rack.
        Timeline t = *store->currentTimeline();
        // Index 1 is clip b. It gets one effect holding two entries, so an edit to one entry can
        // be told from an edit to the whole effect.
        t.primaryStoryline[1].editDetails().effects = {
            rackOf({QStringLiteral("Room Reverb"), QStringLiteral("Chorus")})};
        store->execute(snapshot(QStringLiteral("Set Up"), *store->currentTimeline(), t));
    }
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    using Check = std::function<void(const QList<Effect>&)>;
    // Each row names the clip to select, the step name expected, the change, and a check on the
    // effects stored afterwards. An ASSERT inside a check leaves only that lambda, so the undo and
    // redo part still runs.
    const struct {
        const char* clip;
        const char* step;
        std::function<void(ORYNAudioEffectChainPanel&)> change;
        Check after;
    } cases[] = {
        {"a", "Add Compressor", [](ORYNAudioEffectChainPanel& p) { p.addNode(1); },
         [](const QList<Effect>& e) {
             ASSERT_EQ(e.size(), 5);
             EXPECT_EQ(e.last().type, EffectTypeName::audioCompressor);
             EXPECT_EQ(e.last().parameters.value(QStringLiteral("ratio")), CodableValue(4.0));
         }},
        {"a", "Remove Room Reverb",
         [](ORYNAudioEffectChainPanel& p) { p.removeNode(keyOf(p.chain(), QStringLiteral("Room Reverb"))); },
         [](const QList<Effect>& e) {
             // Four effects become three: the reverb was the only entry in its rack, so the rack
             // effect goes with it and the blur moves to the front.
             ASSERT_EQ(e.size(), 3);
             EXPECT_EQ(e.first().type, EffectTypeName::gaussianBlur);
         }},
        {"a", "Turn Off Compressor",
         [](ORYNAudioEffectChainPanel& p) { p.toggleNode(keyOf(p.chain(), QStringLiteral("Compressor"))); },
         [](const QList<Effect>& e) {
             ASSERT_EQ(e.size(), 4);
             EXPECT_FALSE(e[2].enabled);
             EXPECT_TRUE(e[1].enabled) << "the picture's blur stays on";
         }},
        {"b", "Remove Chorus",
         [](ORYNAudioEffectChainPanel& p) { p.removeNode(keyOf(p.chain(), QStringLiteral("Chorus"))); },
         [](const QList<Effect>& e) {
             // Still one effect, since the rack stays for its other entry. What it holds is inside
             // the JSON, so a scratch clip is built to read it back as nodes.
             ASSERT_EQ(e.size(), 1);
             Clip holder;
             holder.editDetails().effects = e;
             EXPECT_EQ(names(ClipSoundChain::nodes(holder)), QStringList{"Room Reverb"});
         }},
        {"b", "Turn Off Room Reverb",
         [](ORYNAudioEffectChainPanel& p) { p.toggleNode(keyOf(p.chain(), QStringLiteral("Room Reverb"))); },
         [](const QList<Effect>& e) {
             Clip holder;
             holder.editDetails().effects = e;
             const QList<ClipSoundChain::Node> nodes = ClipSoundChain::nodes(holder);
             // Switching an entry off keeps it in the rack, so both nodes are still listed and
             // only the first changes its flag.
             ASSERT_EQ(nodes.size(), 2);
             EXPECT_FALSE(nodes[0].enabled);
             EXPECT_TRUE(nodes[1].enabled);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const QString clipID = QString::fromLatin1(c.clip);
        store->setSelectedClipIDs({clipID});
        // Must come before the change: the lambdas find their key in panel->chain(), which has to
        // be this clip's chain and not the previous case's.
        panel->syncNow();
        const QList<Effect> before = effectsOf(clipID);
        const qsizetype steps = store->undoStack().size();
        c.change(*panel);
        EXPECT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.step));
        const QList<Effect> after = effectsOf(clipID);
        c.after(after);
        panel->syncNow();
        Clip holder;
        holder.editDetails().effects = after;
        EXPECT_TRUE(panel->chain() == ClipSoundChain::nodes(holder)) << "the panel shows the clip as it now is";
        store->undo();
        EXPECT_EQ(effectsOf(clipID), before);
        store->redo();
        EXPECT_EQ(effectsOf(clipID), after);
        // Leaves the clip as the case found it, so the sizes and positions in the next row start
        // from the same effects.
        store->undo();
    }

    // A slider drag on an added node is one step, named for the parameter.
    store->setSelectedClipIDs({QStringLiteral("b")});
    panel->syncNow();
    panel->addNode(1);
    panel->syncNow();
    const QString added = keyOf(panel->chain(), QStringLiteral("Compressor"));
    const qsizetype steps = store->undoStack().size();
    // Both calls carry the gesture id "drag-1", so they merge into one step that keeps the last
    // value, −36.
    panel->setParameter(added, QStringLiteral("threshold"), -30, QStringLiteral("drag-1"));
    panel->setParameter(added, QStringLiteral("threshold"), -36, QStringLiteral("drag-1"));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Change Compressor Threshold"));
    EXPECT_EQ(effectsOf(QStringLiteral("b")).last().parameters.value(QStringLiteral("threshold")), CodableValue(-36.0));
    // Uses a new gesture id, so a stored value could not hide by merging into the previous step.
    // The unchanged count therefore means the value was refused.
    panel->setParameter(added, QStringLiteral("threshold"), std::nan(""), QStringLiteral("drag-2"));
    EXPECT_EQ(store->undoStack().size(), steps + 1) << "a value that is not a number changes nothing";
}

// A node the panel adds is heard, the same in playback and in the export; off, the
// clip sounds as it did.
TEST_F(AudioEffectChainHooks, AnAddedNodeIsHeardAlikeInPlaybackAndExport)
{
    store->setSelectedClipIDs({QStringLiteral("b")});
    {
        // Only b, from the start: the sound measured is b's alone.
        Timeline t = *store->currentTimeline();
        t.primaryStoryline.removeFirst();
        // Clip b started at frame 30, and both helpers measure from sample 0, so it has to move to
        // the start once a is gone.
        t.primaryStoryline[0].timelineStartFrame = 0;
        store->execute(snapshot(QStringLiteral("Set Up"), *store->currentTimeline(), t));
    }
    const auto panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    const QList<float> dry = playback();
    // Guards the measurement: the tone must lie well above the −18 dB threshold, or the compressor
    // would have nothing to reduce and the later bounds would mean little.
    ASSERT_GT(levelDB(dry), -10.0);

    panel->addNode(1); // Compressor: −18 dB threshold, 4:1, +3 dB make-up
    panel->syncNow();
    EXPECT_EQ(panel->statusText(), QStringLiteral("Heard in playback and export: Compressor."));
    const QList<float> wet = playback();
    const QList<float> written = exported();
    ASSERT_EQ(written.size(), kSamples * 2);
    // −9 dB in, 9 dB over the threshold: about −12.75 dB out.
    EXPECT_LT(levelDB(wet), levelDB(dry) - 2.5);
    // Worked out: −18 + 9 / 4 + 3 = −12.75 dB, about 3.75 dB below the dry level. The two bounds,
    // 2.5 and 6 dB down, leave room for how the compressor settles but exclude both no effect and
    // a doubled one.
    EXPECT_GT(levelDB(wet), levelDB(dry) - 6.0);
    EXPECT_LE(differenceDB(written, wet), -90.0) << "the export hears what playback hears";

    panel->toggleNode(keyOf(panel->chain(), QStringLiteral("Compressor")));
    panel->syncNow();
    EXPECT_EQ(panel->statusText(), QStringLiteral("Off: Compressor."));
    EXPECT_LE(differenceDB(playback(), dry), -90.0) << "switched off, the clip sounds dry";
    EXPECT_LE(differenceDB(exported(), dry), -90.0);
}

} // namespace
