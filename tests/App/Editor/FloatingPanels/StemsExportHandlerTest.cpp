/*
 * Runs the stem export on a session and checks the files written, the status message and whether
 * the panel closes. A test opens a timeline if it needs one, gathers stems by role and passes them
 * to run, which opens the panel, starts the export and waits for it to finish. Results are then
 * read from the session and from outDir.
 */
#include "App/Editor/FloatingPanels/StemsExportHandler.h"

#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/SessionHandlerFixture.h"
#include "Core/Store/StoreFixtures.h"

#include <QDir>
#include <QFutureWatcher>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class StemsExportHandlerTest : public SessionHandlerTest {
protected:
    StemsExportHandlerTest()
    {
        // The folder's own name matters, because the success message ends with it: "to Stems."
        outDir = dir->filePath(u"Stems"_s);
        QDir().mkpath(outDir);
    }
    void openTimeline()
    {
        // Both clips play this one asset and differ in role, so the timeline yields a dialogue
        // stem and a music stem.
        MediaAsset tone;
        tone.id = u"tone"_s;
        tone.filePath = fixtures.sineWav(48000 * 2);
        Project p = project({timeline(u"T1"_s, {audio(u"a1"_s, u"dialogue"_s)}, {audio(u"a2"_s, u"music"_s)})});
        p.mediaAssets.append(tone);
        store().setProject(p);
    }
    static Clip audio(const QString& id, const QString& role)
    {
        Clip c = clip(id, 0, 30, NLEClipType::audio);
        c.assetId = u"tone"_s;
        c.sourceOutFrame = 30;
        c.editDetails().audio.role = role;
        return c;
    }
    // Needs an open timeline, since the current one is dereferenced without a check.
    AudioStem stem(const QString& role)
    {
        for (const AudioStem& s : ORYNStemsExporter::buildStems(*store().currentTimeline()))
            if (s.role == role)
                return s;
        AudioStem none; // a role without clips: its export fails
        none.role = role;
        none.displayName = role;
        return none;
    }
    void run(const QList<AudioStem>& stems)
    {
        // The panel is opened first so that closing it is a visible change.
        FloatingPanelFlags::setOpen(*session, u"showStemsExporter"_s, true, std::nullopt);
        QFutureWatcher<void> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcher<void>::finished);
        watcher.setFuture(handleStemsExport(*session, stems, StemFormat::wav, outDir));
        // A future that has already finished needs no wait; otherwise the finished signal is
        // awaited.
        ASSERT_TRUE(watcher.isFinished() || waitForCount(finished, 1));
    }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }

    QString outDir;
};

TEST_F(StemsExportHandlerTest, ReportsWhatWasWrittenAndClosesThePanel)
{
    openTimeline();
    struct Case {
        QStringList roles;
        QString message;
        WorkspaceActionTone tone;
        int files;
    };
    // No clip has the role "effects", so that stem fails while the two around it are still
    // written: 2 files, 1 failure and a warning tone. An empty list counts as a success with 0
    // stems.
    const Case cases[] = {
        {{u"dialogue"_s, u"music"_s}, u"Exported 2 stems to Stems."_s, WorkspaceActionTone::success, 2},
        {{u"dialogue"_s}, u"Exported 1 stem to Stems."_s, WorkspaceActionTone::success, 1},
        {{u"dialogue"_s, u"effects"_s, u"music"_s}, u"Exported 2 stems; 1 failed."_s, WorkspaceActionTone::warning, 2},
        {{}, u"Exported 0 stems to Stems."_s, WorkspaceActionTone::success, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The folder is emptied between cases, otherwise files left by an earlier case would be
        // counted again.
        QDir(outDir).removeRecursively();
        QDir().mkpath(outDir);
        QList<AudioStem> stems;
        for (const QString& role : c.roles)
            stems.append(stem(role));
        run(stems);
        EXPECT_EQ(status(), c.message);
        EXPECT_EQ(session->workspaceStatus()->tone, c.tone);
        EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, u"showStemsExporter"_s));
        EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), c.files);
    }
}

TEST_F(StemsExportHandlerTest, WithoutATimelineNothingHappensAndThePanelStaysOpen)
{
    // The stem is filled in by hand because there is no timeline to build it from.
    AudioStem s;
    s.role = u"dialogue"_s;
    run({s});
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showStemsExporter"_s));
    EXPECT_TRUE(QDir(outDir).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace oryn::test
