// Crash recovery at open, named versions and the package open's bad input.

#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/SessionFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Store/Audio/AudioMixStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

// Stages what an earlier run left on disk and in the defaults, then opens a session on it. The
// order matters: package, snapshot and flag have to be in place before openSession, which decides
// whether to make an offer.
class EditorSessionRecoveryTest : public SessionTest {
protected:
    /// The state a crash leaves behind: the package holds `saved`, the newest
    /// snapshot holds `unsaved`, and the clean-shutdown flag is false.
    void crashWith(const Project& saved, const Timeline& unsaved)
    {
        // The ASSERT below leaves only this helper when it fails; the calling test runs on, with
        // the clean-shutdown flag not yet set to false.
        writePackage(saved);
        ASSERT_TRUE(AutoSaveStore::snapshot(saved.id, unsaved, m_defaults.get()));
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    }
    // Takes the timeline by value, so the caller's saved project stays unchanged. Only the first
    // clip's name differs, and the length stays equal.
    static Timeline renamedFirstClip(Timeline t, const QString& name)
    {
        t.primaryStoryline.first().name = name;
        return t;
    }
};

TEST_F(EditorSessionRecoveryTest, AnUncleanEndWithUnsavedChangesOffersTheSnapshotEvenAtEqualLength)
{
    const Project saved = filmProject();
    // Same duration, other content: an unsaved change all the same.
    crashWith(saved, renamedFirstClip(saved.timelines.first(), QStringLiteral("unsaved")));
    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    EXPECT_EQ(session.pendingRecovery()->timeline.primaryStoryline.first().name, QStringLiteral("unsaved"));
    // An open session leaves the flag at false, so a crash from here on would again count as an
    // unclean end.
    EXPECT_EQ(m_defaults->boolValue(QLatin1String(EditorSession::kCleanShutdownKey)), false);
}

// An offer needs both an unclean end and a snapshot that differs from the saved timeline. Each
// case takes away exactly one of the two, so neither check can hide a failure of the other.
TEST_F(EditorSessionRecoveryTest, NoOfferAfterACleanEndOrWhenTheSnapshotEqualsTheSavedDocument)
{
    struct Case {
        const char* name;
        bool clean;
        bool sameContent;
    };
    for (const Case& c : {Case{"clean end", true, false}, Case{"nothing unsaved", false, true}}) {
        SCOPED_TRACE(c.name);
        const Project saved = filmProject();
        crashWith(saved,
                  c.sameContent ? saved.timelines.first()
                                : renamedFirstClip(saved.timelines.first(), QStringLiteral("x")));
        // Has to follow crashWith, which sets the flag to false in both cases; the clean case
        // would otherwise be tested as a crash.
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), c.clean);
        EditorSession& session = openSession();
        EXPECT_FALSE(session.pendingRecovery());
        session.close();
    }
}

TEST_F(EditorSessionRecoveryTest, RestorePutsTheSnapshotBackWithoutAnUndoStepAndSavesIt)
{
    const Project saved = filmProject();
    Timeline unsaved = saved.timelines.first();
    // The added clip runs from frame 90 to 120, so durationFrames is raised to 120 to match. It is
    // also the fourth clip, which the activity entry's text counts.
    unsaved.primaryStoryline.append(clip(QStringLiteral("c9"), 90, 30));
    unsaved.durationFrames = 120;
    crashWith(saved, unsaved);
    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    EditorStore& store = session.store();
    const qint64 count = store.mutationCount();
    // Kept as a copy of the whole stack, so the later comparison also notices a step that was
    // replaced while the number of steps stayed the same.
    const auto undoBefore = store.undoStack();

    session.restoreRecoverySnapshot(*session.pendingRecovery());
    EXPECT_FALSE(session.pendingRecovery());
    EXPECT_EQ(*store.currentTimeline(), unsaved);
    // The restore counts as one mutation and marks the store modified although it adds no undo
    // step. That is what gets it saved without the user being able to undo back to the state
    // before the recovery.
    EXPECT_EQ(store.mutationCount(), count + 1);
    EXPECT_EQ(store.undoStack(), undoBefore);
    EXPECT_FALSE(store.canUndo());
    EXPECT_TRUE(store.isModified());
    EXPECT_EQ(ActivityCenter::shared().entries().first().detail, QStringLiteral("4 clips restored."));

    // Moving the test clock starts the delayed save, and the wait lets its background write
    // finish. Reading the package before both would still find the old timeline.
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_EQ(readPackage().timelines.first(), unsaved);
}

// The snapshot's timeline id, T-other, matches nothing in the project. With a timeline present the
// restore takes the first one's place and becomes the selection; with none it is appended.
TEST_F(EditorSessionRecoveryTest, RestoreOfAnUnknownTimelineReplacesTheFirstOrIsAddedToAnEmptyProject)
{
    const Project saved = filmProject();
    Timeline other = timeline(QStringLiteral("T-other"), {clip(QStringLiteral("o1"), 0, 45)});
    crashWith(saved, other);
    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    session.restoreRecoverySnapshot(*session.pendingRecovery());
    EXPECT_EQ(session.store().project()->timelines, QList<Timeline>{other});
    EXPECT_EQ(session.store().selectedTimelineID(), other.id);

    session.store().commitProjectChange([](Project& p) { p.timelines.clear(); });
    // This snapshot is built by hand and no offer is pending, so restoring works from its argument
    // alone and needs no recovery found at open.
    RecoverySnapshot again;
    again.timeline = other;
    session.restoreRecoverySnapshot(again);
    EXPECT_EQ(session.store().project()->timelines, QList<Timeline>{other});
}

TEST_F(EditorSessionRecoveryTest, DiscardAndTheTimeoutHideTheOfferAndKeepTheFile)
{
    const Project saved = filmProject();
    crashWith(saved, renamedFirstClip(saved.timelines.first(), QStringLiteral("x")));
    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    const QString file = session.pendingRecovery()->url;
    // Pins the limit of the offer at exactly 30 seconds: at 29,999 ms it still stands, and one
    // more millisecond withdraws it. The snapshot file outlives the offer.
    m_clock.advance(29'999);
    EXPECT_TRUE(session.pendingRecovery());
    m_clock.advance(1);
    EXPECT_FALSE(session.pendingRecovery());
    EXPECT_TRUE(QFile::exists(file));

    session.close();
    // Set after the close, so that the next open counts as unclean whatever the close stored. The
    // same snapshot is then offered again, which shows that the timeout only hid it.
    m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    EditorSession& second = openSession();
    ASSERT_TRUE(second.pendingRecovery());
    second.discardRecovery();
    EXPECT_FALSE(second.pendingRecovery());
    EXPECT_TRUE(QFile::exists(file));
    // Discarding touches neither the document nor the snapshot file, so there is nothing to save
    // afterwards.
    EXPECT_FALSE(second.store().isModified());
}

TEST_F(EditorSessionRecoveryTest, EveryChangeWritesASnapshotThatTheNextUncleanOpenOffers)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    // The spy has to exist before the edit, or it could miss the signal. One edit must give
    // exactly one snapshot, and that snapshot must hold the timeline as it is after the edit.
    QSignalSpy written(&session, &EditorSession::recoverySnapshotWritten);
    edit(QStringLiteral("before the crash"));
    session.waitForBackgroundWork();
    ASSERT_EQ(written.count(), 1);
    const auto snapshot = AutoSaveStore::latestSnapshot(recoveryKey());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->timeline, *session.store().currentTimeline());
}

// Unlike a crash recovery, which adds no undo step, restoring a named version is an ordinary edit
// that the user can take back.
TEST_F(EditorSessionRecoveryTest, NamedVersionRestoreIsOneUndoStep)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    EditorStore& store = session.store();
    NamedVersionActions::begin(session);
    EXPECT_TRUE(session.windowState().showSaveVersionSheet);
    // The draft carries blanks and a tab at its ends and two characters that are awkward in file
    // names. The shown name is only trimmed, to "Rough: cut/1", while the file name also turns the
    // colon and the slash into dashes: "-Rough- cut-1.json".
    session.updateWindowState(
        [](EditorWindowState& w) { w.saveVersionNameDraft = QStringLiteral("  Rough: cut/1 \t"); });
    NamedVersionActions::commit(session);
    EXPECT_FALSE(session.windowState().showSaveVersionSheet);
    EXPECT_EQ(statusText(), QStringLiteral("Version saved: \"Rough: cut/1\"."));
    const Timeline versioned = *store.currentTimeline();

    // Moves the timeline away from the saved version, so the restore has a visible effect and the
    // undo has a distinct state to return to.
    edit(QStringLiteral("later"));
    const Timeline later = *store.currentTimeline();
    const auto versions = NamedVersionActions::list(session);
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions.first().name, QStringLiteral("Rough: cut/1"));
    EXPECT_TRUE(versions.first().url.endsWith(u"-Rough- cut-1.json")) << versions.first().url.toStdString();

    const qsizetype steps = store.undoStack().size();
    NamedVersionActions::restore(session, versions.first().timeline);
    EXPECT_EQ(*store.currentTimeline(), versioned);
    EXPECT_EQ(store.undoStack().size(), steps + 1);
    EXPECT_EQ(store.undoStack().last()->name(), QStringLiteral("Restore Version"));
    EXPECT_EQ(statusText(), QStringLiteral("Version restored."));
    store.undo();
    EXPECT_EQ(*store.currentTimeline(), later);
}

// No package is written first, so the session opens without a project. Commit must still close the
// sheet, or the user would be stuck in it, and restore must not create a project out of a lone
// timeline.
TEST_F(EditorSessionRecoveryTest, SaveVersionWithoutAProjectClosesTheSheetAndSaysSo)
{
    EditorSession& session = openSession();
    NamedVersionActions::begin(session);
    NamedVersionActions::commit(session);
    EXPECT_FALSE(session.windowState().showSaveVersionSheet);
    EXPECT_EQ(statusText(), QStringLiteral("No timeline to version."));
    NamedVersionActions::restore(session, filmProject().timelines.first()); // ignored
    EXPECT_FALSE(session.store().project());
}

TEST_F(EditorSessionRecoveryTest, ADamagedDocumentOpensEmptySaysWhyAndIsKeptAside)
{
    QFile file(documentPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON breaks off inside the timelines array, as a document cut short would.
    file.write("{\"id\": \"P\", \"timelines\": [");
    file.close();
    EditorSession& session = openSession();
    EXPECT_FALSE(session.store().project());
    EXPECT_TRUE(statusText().startsWith(u"Could not open the project: ")) << statusText().toStdString();
    EXPECT_EQ(session.workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_EQ(m_defaults->boolValue(QLatin1String(EditorSession::kCleanShutdownKey)), false);
    // The suffix after "unreadable-" varies, hence the wildcard. Exactly one copy is expected,
    // equal to the damaged file byte for byte, so the later save of a new project does not cost
    // the user the old contents.
    const QStringList kept = QDir(m_package).entryList({QStringLiteral("nle_project.json.unreadable-*")});
    ASSERT_EQ(kept.size(), 1);
    QFile copy(m_package + u'/' + kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{\"id\": \"P\", \"timelines\": ["));
    // Still usable: the project can be given and saved.
    session.store().setProject(filmProject());
    EXPECT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
}

// ---- the mixers

class EditorSessionMixerRecoveryTest : public EditorSessionRecoveryTest {
protected:
    // Edits through the session's own mixer store, so the change takes the same path to undo,
    // recovery and saving as any other mixer edit. Two calls with the same mergeKey inside one
    // gesture become a single undo step.
    static bool setMasterVolume(EditorSession& session, double volume, const QString& mergeKey = {})
    {
        return AudioMixStore::of(session.store())
            .edit(
                QStringLiteral("Master Volume"),
                [&](AudioPostModel& m) {
                    m.masterBus.volume = volume;
                    return true;
                },
                mergeKey);
    }
    // Starts from the defaults and changes the master volume alone, because the tests compare
    // whole models with what was read from disk. The key T1 has to be the id of the timeline in
    // filmProject, or no comparison would match.
    static QHash<QString, AudioPostModel> mixersWithMaster(double volume)
    {
        AudioPostModel model = AudioPostModel::defaults();
        model.masterBus.volume = volume;
        return {{QStringLiteral("T1"), model}};
    }
    QString recoveryFolder() const { return *AutoSaveStore::recoveryDir(recoveryKey()); }
    QString recoveryCopy() const { return QDir(recoveryFolder()).filePath(QLatin1String(AudioMixFile::kFileName)); }
};

// Follows one edit through both delays. After the shorter one the mix exists as a recovery copy;
// after the autosave delay the package holds it and the copy is deleted, so it cannot be offered
// later as unsaved work.
TEST_F(EditorSessionMixerRecoveryTest, AMixerEditIsCopiedForRecoveryUntilTheSaveHoldsIt)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    ASSERT_TRUE(setMasterVolume(session, 0.5));
    m_clock.advance(EditorSession::kMixerRecoveryDelayMs);
    session.waitForBackgroundWork();
    EXPECT_EQ(AudioMixFile::readWhole(recoveryFolder()), mixersWithMaster(0.5));

    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    session.waitForBackgroundWork();
    EXPECT_EQ(AudioMixFile::read(m_package), mixersWithMaster(0.5));
    EXPECT_FALSE(QFile::exists(recoveryCopy()));
    EXPECT_FALSE(session.store().isModified());
}

TEST_F(EditorSessionMixerRecoveryTest, UnsavedMixersAreOfferedAndRestoredAsOneUndoStep)
{
    writePackage(filmProject());
    // Only a mixer file is placed in the recovery folder, with no timeline snapshot, so the offer
    // has to come from the mixers alone. The restore must then leave the timeline as it was.
    ASSERT_TRUE(AudioMixFile::write(recoveryFolder(), mixersWithMaster(0.25)));
    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    ASSERT_TRUE(session.pendingRecovery()->mixers);
    const Timeline before = *session.store().currentTimeline();

    session.restoreRecoverySnapshot(*session.pendingRecovery());
    AudioMixStore& mixers = AudioMixStore::of(session.store());
    EXPECT_DOUBLE_EQ(mixers.mixer().masterBus.volume, 0.25);
    EXPECT_EQ(*session.store().currentTimeline(), before);
    EXPECT_TRUE(session.store().isModified());
    ASSERT_TRUE(session.store().canUndo());
    session.store().undo();
    // The package was written without a mix, so undoing the restore brings back the default master
    // volume of 1.0.
    EXPECT_DOUBLE_EQ(mixers.mixer().masterBus.volume, 1.0);
}

TEST_F(EditorSessionMixerRecoveryTest, NoOfferForADamagedCopyOrOneThatEqualsTheSavedMixers)
{
    struct Case {
        const char* name;
        QByteArray copy;
    };
    // Takes the bytes from a real write, so the third case is equal to the package's mix in
    // content. The file is read before the temporary folder is removed at the end of the lambda.
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    const QByteArray saved = [] {
        QTemporaryDir dir;
        EXPECT_TRUE(AudioMixFile::write(dir.path(), mixersWithMaster(0.5)));
        QFile file(QDir(dir.path()).filePath(QLatin1String(AudioMixFile::kFileName)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    // The first copy is not valid JSON. The second parses, but its T1 entry is an array where a
    // mixer is needed, so a check of the syntax alone would let it through.
    for (const Case& c :
         {Case{"damaged", QByteArray("{\"timelines\": {\"T1\": 7")},
          Case{"entry damaged", QByteArray("{\"timelines\": {\"T1\": [1, 2]}}")}, Case{"same as saved", saved}}) {
        SCOPED_TRACE(c.name);
        writePackage(filmProject());
        ASSERT_TRUE(AudioMixFile::write(m_package, mixersWithMaster(0.5)));
        QFile copy(recoveryCopy());
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(c.copy);
        copy.close();
        EditorSession& session = openSession();
        EXPECT_FALSE(session.pendingRecovery());
        // 0.5 differs from the default of 1.0, so this also shows that the package's own mix was
        // loaded and the bad copy did not displace it.
        EXPECT_DOUBLE_EQ(AudioMixStore::of(session.store()).mixer().masterBus.volume, 0.5);
        session.close();
    }
}

// A fader drag folds its moves into one step without a new mutation: a save that
// took its copy mid-drag must not mark the later moves saved, and they are saved.
TEST_F(EditorSessionMixerRecoveryTest, MovesFoldedIntoADragStepAfterASaveWasQueuedAreSavedToo)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    EditorStore& store = session.store();
    store.beginGesture();
    ASSERT_TRUE(setMasterVolume(session, 0.9, QStringLiteral("master-fader")));
    m_clock.advance(EditorSession::kAutoSaveDelayMs); // the save takes its copy at 0.9
    // Must come before the wait: the queued save already holds 0.9, and this move changes the mix
    // to 0.4 within the same undo step.
    ASSERT_TRUE(setMasterVolume(session, 0.4, QStringLiteral("master-fader")));
    session.waitForBackgroundWork();
    // The finished save wrote 0.9, so the store has to stay modified; otherwise nothing would
    // prompt a save of 0.4.
    EXPECT_TRUE(store.isModified());
    store.endGesture();
    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    session.waitForBackgroundWork();
    EXPECT_EQ(AudioMixFile::read(m_package), mixersWithMaster(0.4));
    EXPECT_FALSE(store.isModified());
    // Both moves share one gesture and one merge key, so a single undo takes back the whole drag,
    // even with a save in the middle.
    EXPECT_EQ(store.undoStack().size(), 1);
}

} // namespace
