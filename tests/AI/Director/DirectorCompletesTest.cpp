// A documentary production in Full Auto over a small real project: generated
// clips with a spoken sentence, a tone, a faint hiss under a picture and a faint
// hiss under black. The run must reach "complete" with the real agent, the real
// perception graph and the real recogniser: every step it leaves changes the
// document, captions come from what was heard, and only the clip with nothing to
// see or hear goes.

#include "DirectorStageFixtures.h"

#include "AI/Agent/AgentGraphSource.h"
#include "AI/Director/AIDirector.h"
#include "Core/Store/RecordedCommand.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QTimer>

using namespace oryn;
using namespace oryn::test;

namespace {

class DirectorCompletes : public StageBodiesTest {
protected:
    MediaFixtures fixtures{fixtureCacheDir()};

    /// A 2 s, 320×180, 30 fps picture of the lavfi source `picture` with the sound of
    /// the lavfi source `sound` (both generated), cached under `tag`.
    QString generated(const QString& tag, const QString& picture, const QString& sound)
    {
        return fixtures.make(QStringLiteral("director_%1_v1.mp4").arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",      "lavfi",     "-i",        picture,   "-f",   "lavfi",
                                          "-i",      sound,       "-t",        "2",       "-c:v", "libx264",
                                          "-preset", "ultrafast", "-pix_fmt",  "yuv420p", "-c:a", "aac",
                                          "-b:a",    "96k",       "-shortest", out});
        });
    }
    /// A spoken sentence (flite) over a moving test card, as long as the speech.
    QString spoken()
    {
        return fixtures.make(QStringLiteral("director_spoken_v1.mp4"), [&](const QString& out) {
            const QString wav = out + QStringLiteral(".wav");
            const bool ok =
                MediaFixtures::run(QStringLiteral("flite"),
                                   {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-t"),
                                    QStringLiteral("the weather today is very nice"), QStringLiteral("-o"), wav})
                && MediaFixtures::ffmpeg({"-f",      "lavfi",     "-i",        "testsrc2=s=320x180:r=30:d=3",
                                          "-i",      wav,         "-c:v",      "libx264",
                                          "-preset", "ultrafast", "-pix_fmt",  "yuv420p",
                                          "-c:a",    "aac",       "-b:a",      "96k",
                                          "-ar",     "48000",     "-shortest", out});
            QFile::remove(wav);
            return ok;
        });
    }

    void openProject()
    {
        const QString hiss = QStringLiteral("anoisesrc=c=white:a=0.002:r=48000:d=2:seed=17");
        const struct {
            const char* id;
            QString path;
        } sources[] = {
            {"Talk", spoken()},
            {"Tone",
             generated(QStringLiteral("tone"), QStringLiteral("color=c=teal:s=320x180:r=30:d=2"),
                       QStringLiteral("sine=f=440:r=48000:d=2"))},
            {"Hiss", generated(QStringLiteral("hiss"), QStringLiteral("testsrc2=s=320x180:r=30:d=2"), hiss)},
            {"Black", generated(QStringLiteral("black"), QStringLiteral("color=c=black:s=320x180:r=30:d=2"), hiss)},
        };
        QList<Clip> storyline;
        QList<MediaAsset> assets;
        qint64 at = 0;
        for (const auto& source : sources) {
            ASSERT_FALSE(source.path.isEmpty()) << source.id;
            const QString id = QString::fromLatin1(source.id);
            Clip c = clip(id, at, 60);
            c.assetId = QStringLiteral("asset-") + id;
            storyline.append(c);
            MediaAsset asset;
            asset.id = *c.assetId;
            asset.name = id;
            asset.filePath = source.path;
            asset.durationFrames = 60;
            asset.hasAudio = true;
            asset.audioChannels = 1;
            assets.append(asset);
            at += 60;
        }
        Timeline t = timeline(QStringLiteral("T"), storyline);
        open({t}, assets);
    }
    /// Turns the event loop until the run stops or halts, moving the fake clock on
    /// while it holds waits; otherwise each turn blocks until an event comes, so
    /// waiting for the recogniser and the graph costs no CPU. A slow wake-up keeps
    /// the bound, one only a hang reaches, in reach of a run that stopped moving.
    void settleRun(AIDirector& d)
    {
        QTimer wake;
        wake.start(1000);
        QElapsedTimer bound;
        bound.start();
        while ((d.isStageInFlight() || (d.isRunning() && !d.isPaused())) && bound.elapsed() < 10 * 60 * 1000) {
            if (clock.pendingCount() > 0) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                clock.advance(100);
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            }
        }
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QStringList storylineIds() const
    {
        QStringList ids;
        for (const Clip& c : current().primaryStoryline)
            ids.append(c.id);
        return ids;
    }
};

TEST_F(DirectorCompletes, ADocumentaryInFullAutoCompletesOnRealMedia)
{
    openProject();
    const Timeline before = current();
    graphs = [this](const Timeline& timeline, const EditorStore& s, std::shared_ptr<std::atomic<bool>> cancel) {
        return agent->graphSource().graph(timeline, s, std::move(cancel));
    };
    auto d = std::make_unique<AIDirector>(ProductionStageRunner(ProductionStageBodies::all(graphs)));
    d->stageRunner().setScheduler(clock);
    d->setActivePlan(ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::documentary,
                                           TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt));
    d->startProduction(*store, agent.get());
    settleRun(*d);

    ASSERT_FALSE(d->isRunning());
    QStringList lines;
    for (const ProductionLogEntry& entry : d->logs())
        lines.append(entry.stageId + QStringLiteral(": ") + entry.message);
    const std::string said = lines.join(u'\n').toStdString();
    EXPECT_EQ(d->activePlan()->state, ProductionState::complete) << said;
    for (const ProductionStage& stage : d->activePlan()->stages)
        if (stage.enabled) {
            EXPECT_EQ(stage.state, StageState::complete) << stage.id.toStdString() << ": " << said;
        }

    // Captions from what the recogniser heard in the spoken clip.
    EXPECT_FALSE(store->analysis().transcriptWords().isEmpty()) << said;
    for (const ProductionStage& stage : d->activePlan()->stages)
        if (stage.id == QStringLiteral("captionGeneration")) {
            ASSERT_TRUE(stage.resultSummary);
            EXPECT_GT(stage.changesApplied, 0) << said;
            EXPECT_TRUE(stage.resultSummary->startsWith(QStringLiteral("Generated "))) << said;
        }

    // The hiss under a moving picture stays; the hiss under black goes.
    const QStringList ids = storylineIds();
    EXPECT_TRUE(ids.contains(QStringLiteral("Talk"))) << said;
    EXPECT_TRUE(ids.contains(QStringLiteral("Tone"))) << said;
    EXPECT_TRUE(ids.contains(QStringLiteral("Hiss"))) << said;
    EXPECT_FALSE(ids.contains(QStringLiteral("Black"))) << said;

    // Every step the run left changes the document, and undoing them all restores it.
    ASSERT_FALSE(store->undoStack().isEmpty());
    EXPECT_EQ(store->transactionDepth(), 0);
    while (store->canUndo()) {
        const Timeline after = current();
        const QString name = store->undoStack().last()->name();
        EXPECT_TRUE(name.startsWith(QStringLiteral("production_"))) << name.toStdString();
        store->undo();
        EXPECT_NE(current(), after) << "an empty step: " << name.toStdString();
    }
    EXPECT_EQ(current(), before);
}

} // namespace
