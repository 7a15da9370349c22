// Automatic and explicit saves of an editor session, on the fake clock.

#include "App/Editor/SessionFixture.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "support/TinyVolume.h"

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

class EditorSessionSaveTest : public SessionTest { };

TEST_F(EditorSessionSaveTest, ABurstOfChangesIsSavedOnce0_8sAfterTheLastWithOneBannerAndBadge)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    QSignalSpy saves(&session, &EditorSession::projectSaved);
    QSignalSpy badge(&session, &EditorSession::savedBadgeChanged);
    QSignalSpy banner(&session.statusBanner(), &WorkspaceStatusBanner::statusChanged);

    edit(QStringLiteral("one"));
    m_clock.advance(500);
    edit(QStringLiteral("two"));
    m_clock.advance(500);
    edit(QStringLiteral("three"));
    m_clock.advance(799);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_TRUE(session.store().isModified());
    EXPECT_FALSE(session.lastSavedAt());

    m_clock.advance(1);
    session.waitForBackgroundWork();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("three"));
    EXPECT_FALSE(session.store().isModified());
    EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
    EXPECT_EQ(banner.count(), 1);
    EXPECT_TRUE(session.showSavedBadge());
    EXPECT_TRUE(session.lastSavedAt());

    m_clock.advance(1999);
    EXPECT_TRUE(session.showSavedBadge());
    m_clock.advance(1);
    EXPECT_FALSE(session.showSavedBadge());
    EXPECT_EQ(badge.count(), 2); // on, then off
    m_clock.advance(10'000);
    EXPECT_EQ(saves.count(), 1);
}

TEST_F(EditorSessionSaveTest, AChangeWhileTheBadgeShowsHidesItAndTheNextSaveLightsItAgain)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    edit(QStringLiteral("one"));
    m_clock.advance(800);
    session.waitForBackgroundWork();
    ASSERT_TRUE(session.showSavedBadge());
    m_clock.advance(1000);
    edit(QStringLiteral("two"));
    EXPECT_FALSE(session.showSavedBadge());
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_TRUE(session.showSavedBadge());
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("two"));
}

TEST_F(EditorSessionSaveTest, TheSaveCommandWritesAtOnceWithoutBadgeAndLeavesAPendingAutosave)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    QSignalSpy saves(&session, &EditorSession::projectSaved);
    edit(QStringLiteral("one"));
    m_clock.advance(300);
    EXPECT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("one"));
    EXPECT_FALSE(session.showSavedBadge());
    EXPECT_FALSE(session.lastSavedAt());
    EXPECT_TRUE(session.hasPendingAutoSave());
    m_clock.advance(500);
    session.waitForBackgroundWork();
    EXPECT_EQ(saves.count(), 2);
    EXPECT_TRUE(session.lastSavedAt());
}

TEST_F(EditorSessionSaveTest, ClosingWritesAnEditMadeWithinTheDebounce)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    edit(QStringLiteral("last words"));
    m_clock.advance(500);
    ASSERT_TRUE(session.hasPendingAutoSave());
    session.close();
    // Queued on the write queue, which outlives the session.
    JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("last words"));
    EXPECT_FALSE(session.hasPendingAutoSave());
    EXPECT_EQ(m_defaults->boolValue(QLatin1String(EditorSession::kCleanShutdownKey)), true);
}

TEST_F(EditorSessionSaveTest, WithoutProjectOrPackageNothingIsScheduledAndSaveSaysSo)
{
    // A package without a document: no project is loaded.
    EditorSession& session = openSession();
    ASSERT_FALSE(session.store().project());
    session.autoSaveIfNeeded();
    EXPECT_FALSE(session.hasPendingAutoSave());
    EXPECT_FALSE(session.saveProject());
    EXPECT_EQ(statusText(), QStringLiteral("No project to save."));
    EXPECT_EQ(session.workspaceStatus()->tone, WorkspaceActionTone::blocked);

    // A session without a package path keeps a pending save of nobody else.
    EditorSession& pathless = openSession(QString());
    EXPECT_FALSE(pathless.isProjectLoading());
    pathless.store().setProject(filmProject());
    edit(QStringLiteral("x"));
    EXPECT_FALSE(pathless.hasPendingAutoSave());
}

TEST_F(EditorSessionSaveTest, APackageGoneFromUnderItsWindowIsNeverWrittenAgainAndTheEditsAreKept)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    ASSERT_TRUE(QDir(m_package).removeRecursively());
    edit(QStringLiteral("kept"));
    m_clock.advance(800);
    session.waitForBackgroundWork();
    // The folder this window locked is gone: whatever stands at its path later is
    // not the one it holds, and another editor may hold that.
    EXPECT_TRUE(statusText().contains(u"the project folder was moved or replaced")) << statusText().toStdString();
    EXPECT_EQ(session.workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_FALSE(session.showSavedBadge()); // no "saved" badge for a failed save
    EXPECT_FALSE(session.lastSavedAt());
    EXPECT_TRUE(session.store().isModified());
    EXPECT_EQ(session.store().currentTimeline()->primaryStoryline.first().name, QStringLiteral("kept"));

    QDir().mkpath(m_package);
    edit(QStringLiteral("kept again"));
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_NE(statusText(), QStringLiteral("Project saved."));
    EXPECT_FALSE(QFile::exists(documentPath())) << "a folder made anew at the path is not written";
    EXPECT_TRUE(session.store().isModified());
}

TEST_F(EditorSessionSaveTest, AFullDiskLeavesThePreviousDocumentWholeAndSaysSo)
{
    TinyVolume volume("size=2m");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    m_package = volume.path() + QStringLiteral("/Film.orynproj");
    QDir().mkpath(m_package);
    writePackage(filmProject(3));
    EditorSession& session = openSession();
    volume.fill();

    // Enough clips that the document cannot fit in what is left.
    EditorStore& store = session.store();
    const Timeline before = *store.currentTimeline();
    Timeline after = before;
    for (int i = 0; i < 400; ++i)
        after.primaryStoryline.append(clip(QStringLiteral("more%1").arg(i), 90 + qint64(i) * 30, 30));
    store.execute(snapshot(QStringLiteral("Add"), before, after));
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_TRUE(statusText().startsWith(u"Save failed: ")) << statusText().toStdString();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.size(), 3);
    EXPECT_TRUE(store.isModified());

    volume.drain();
    EXPECT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.size(), 403);
}

// The write runs on the queue; the main thread only takes the snapshot. An edit made
// before the write is delivered is not in the file: it stays modified, and the
// replay journal keeps its step for recovery until a later save holds it.
TEST_F(EditorSessionSaveTest, AnEditWhileTheWriteRunsStaysModifiedAndInTheJournal)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    const QString projectID = session.store().project()->id;
    QSignalSpy saves(&session, &EditorSession::projectSaved);
    edit(QStringLiteral("written"));
    m_clock.advance(800);
    // The write is queued; its result reaches this thread only through the event loop.
    EXPECT_EQ(saves.count(), 0);
    edit(QStringLiteral("later"));
    session.waitForBackgroundWork();
    ASSERT_EQ(saves.count(), 1);
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("written"));
    EXPECT_TRUE(session.store().isModified());
    CrashSafeUndoLog::flush();
    auto replay = CrashSafeUndoLog::unsavedSteps(RecoveryKey::of(projectID, m_package));
    ASSERT_TRUE(replay);
    ASSERT_FALSE(replay->timelines.isEmpty());
    EXPECT_EQ(replay->timelines.last().second.primaryStoryline.first().name, QStringLiteral("later"));

    // The next save holds the later edit: now the document is saved and the journal empty.
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("later"));
    EXPECT_FALSE(session.store().isModified());
    CrashSafeUndoLog::flush();
    EXPECT_FALSE(CrashSafeUndoLog::unsavedSteps(RecoveryKey::of(projectID, m_package)));
}

// A write that fails lets go of nothing recovery needs: the document stays
// modified and the unsaved step stays in the replay journal. (That the previous
// document stays whole is shown by the full-disk case below and the kill test.)
TEST_F(EditorSessionSaveTest, AFailedWriteKeepsTheStepInTheReplayJournal)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    const QString key = RecoveryKey::of(session.store().project()->id, m_package);
    // A folder where the document goes: no write can replace it.
    ASSERT_TRUE(QFile::remove(documentPath()));
    ASSERT_TRUE(QDir().mkpath(documentPath()));
    edit(QStringLiteral("unsaved"));
    m_clock.advance(800);
    session.waitForBackgroundWork();
    EXPECT_TRUE(statusText().startsWith(u"Save failed: ")) << statusText().toStdString();
    EXPECT_TRUE(session.store().isModified());
    CrashSafeUndoLog::flush();
    const auto replay = CrashSafeUndoLog::unsavedSteps(key);
    ASSERT_TRUE(replay);
    ASSERT_FALSE(replay->timelines.isEmpty());
    EXPECT_EQ(replay->timelines.last().second.primaryStoryline.first().name, QStringLiteral("unsaved"));
}

// A burst of save commands, each queued behind the last, ends with the newest
// snapshot on disk and the document saved.
TEST_F(EditorSessionSaveTest, ABurstOfSaveCommandsEndsWithTheNewestWritten)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    QSignalSpy saves(&session, &EditorSession::projectSaved);
    for (int i = 0; i < 20; ++i) {
        edit(QStringLiteral("v%1").arg(i));
        EXPECT_TRUE(session.saveProject());
    }
    session.waitForBackgroundWork();
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.first().name, QStringLiteral("v19"));
    EXPECT_GE(saves.count(), 1);
    EXPECT_FALSE(session.store().isModified());
}

// The saved document holds the timelines its compound clips nest, not one whose
// compound clip was undone (kept in the session for a redo).
TEST_F(EditorSessionSaveTest, AnUndoneCompoundClipLeavesNoNestedTimelineInTheSavedFile)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    EditorStore& store = session.store();
    store.setSelectedClipIDs({store.currentTimeline()->primaryStoryline.first().id});
    const auto wrap = store.makeCompoundClip(QStringLiteral("Compound Clip 1"));
    ASSERT_TRUE(wrap);
    const QString nested = *store.currentTimeline()->primaryStoryline.first().details().compoundTimelineId;
    EXPECT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    ASSERT_TRUE(readPackage().compoundTimelines);
    EXPECT_TRUE(readPackage().compoundTimelines->contains(nested)) << "a compound clip's timeline is saved";

    store.undo();
    EXPECT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    const Project saved = readPackage();
    EXPECT_FALSE(saved.compoundTimelines && saved.compoundTimelines->contains(nested));
    ASSERT_TRUE(store.project()->compoundTimelines);
    EXPECT_TRUE(store.project()->compoundTimelines->contains(nested)) << "kept for a redo";
    store.redo();
    EXPECT_EQ(store.currentTimeline()->primaryStoryline.first().details().compoundTimelineId, nested);
}

} // namespace
