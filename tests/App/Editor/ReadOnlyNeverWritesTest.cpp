// A window open read-only (another window or program holds the project) writes
// nothing for its project, by any path: every kind of write the gate declares is
// driven through its real entry, and the folder's bytes stay as they were.

#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/ProjectBackupTriggers.h"
#include "App/Editor/ReadOnlyFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QHash>

using namespace oryn;
using namespace oryn::test;

namespace {

// Holds a table with one driver for each kind of write, which two tests walk by way of
// ProjectWriteGate::allPaths(). One compares the folder's bytes before and after, the other counts
// the refusals at the gate. A new kind of write needs a row in drivers(), or the first test stops
// with its name.
class ReadOnlyNeverWrites : public ReadOnlyTest {
protected:
    // Plants a file inside the package straight through QFile, past the stores under test. Missing
    // parent folders are made first because opening a file for writing does not create them. A
    // failed assertion leaves only this helper, not the test that called it.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = m_package + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    /// What a path's files start as (planted before the bytes are taken), and the
    /// user's action that asks for the write.
    struct Driver {
        // May be empty, and the tests check for that before the call, since calling an empty
        // std::function throws. It runs before the session opens, so opening already meets the
        // planted files.
        std::function<void(ReadOnlyNeverWrites&)> plant;
        // Every row must have one: it is called without a check.
        std::function<void(ReadOnlyNeverWrites&, EditorSession&)> act;
    };

    // Lies in the test folder beside the main package, so filesOnDisk() covers it as well.
    QString damagedPackage() const { return m_dir->path() + QStringLiteral("/Damaged.orynproj"); }

    /// How each kind of write is asked for, through the entry a user's action takes.
    static QHash<ProjectWritePath, Driver> drivers()
    {
        using P = ProjectWritePath;
        QHash<ProjectWritePath, Driver> table;
        const auto row = [&](P path, Driver driver) { table.insert(path, std::move(driver)); };
        row(P::packageDocument, {{}, [](ReadOnlyNeverWrites& t, EditorSession& s) {
                                     deleteFirstClip(s);
                                     EXPECT_FALSE(s.saveProject());
                                     // The explicit save is refused at once; moving the clock past
                                     // the delay gives the automatic save its turn too.
                                     t.m_clock.advance(EditorSession::kAutoSaveDelayMs);
                                 }});
        row(P::unreadableDocumentCopy,
            {[](ReadOnlyNeverWrites& t) {
                 // A second package, damaged, that is opened read-only too.
                 QDir().mkpath(t.damagedPackage());
                 QFile file(t.damagedPackage() + QStringLiteral("/nle_project.json"));
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write("{ not json");
                 // Closed here so that the bytes are on disk before the session reads the
                 // document.
                 file.close();
                 t.lockElsewhere(t.damagedPackage());
             },
             [](ReadOnlyNeverWrites& t, EditorSession&) {
                 // This session has a store and so a gate of its own. The refusal is counted there
                 // and not on the session passed in, which is why it is checked inside the driver.
                 EditorSession other(sessionOptions(t.damagedPackage()), t.services());
                 other.open();
                 other.waitForBackgroundWork();
                 ASSERT_TRUE(other.readOnlyReason());
                 EXPECT_EQ(ProjectWriteGate::of(other.store()).refusedCount(P::unreadableDocumentCopy), 1);
                 // Closed and settled before the driver returns, so anything this session still
                 // had queued falls within the byte comparison.
                 other.close();
                 t.settle();
             }});
        row(P::packageMedia,
            {[](ReadOnlyNeverWrites& t) {
                 // The source lies outside the package; applying the relink is what asks for media
                 // to be written into it.
                 QFile file(t.m_dir->path() + QStringLiteral("/a.mov"));
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write("A");
             },
             [](ReadOnlyNeverWrites& t, EditorSession& s) {
                 const QString source = t.m_dir->path() + QStringLiteral("/a.mov");
                 WebHandoffBundle bundle;
                 bundle.schemaVersion = WebHandoffBundle::kSchemaVersion;
                 bundle.mediaRelinkRequired = true;
                 bundle.bundle.assets.append({QStringLiteral("a"), QStringLiteral("a.mov"), 100, 2.5, std::nullopt});
                 MediaRelinkStore& relink = s.relinkStore();
                 // The path is captured by value because the relink store keeps the chooser after
                 // this function has returned.
                 relink.setChooser([source](const RelinkChooserRequest&) { return std::optional(source); });
                 relink.populateFromHandoff(bundle, t.m_package);
                 relink.relinkEntry(relink.entries().at(0));
                 relink.applyRelinkedAssets();
             }});
        row(P::recoverySnapshot,
            {{}, [](ReadOnlyNeverWrites&, EditorSession& s) {
                 deleteFirstClip(s);
                 // Calls the store directly with only the project's id and timeline, so the
                 // refusal cannot depend on the caller holding a session.
                 EXPECT_FALSE(AutoSaveStore::snapshot(s.store().project()->id, *s.store().currentTimeline()));
             }});
        row(P::mixerRecoveryCopy, {{}, [](ReadOnlyNeverWrites& t, EditorSession& s) {
                                       AudioPostModel louder = AudioPostModel::defaults();
                                       louder.masterBus.volume = 0.5;
                                       ASSERT_TRUE(AudioMixStore::of(s.store()).replaceAll(
                                           QStringLiteral("Mixer"), {{s.store().currentTimeline()->id, louder}}));
                                       // The copy is due only after this delay. Without moving the
                                       // clock no write would be asked for, and the refusal count
                                       // would stay at zero.
                                       t.m_clock.advance(EditorSession::kMixerRecoveryDelayMs);
                                   }});
        // The edit alone asks for this write; neither a save nor a delay is needed.
        row(P::replayJournal, {{}, [](ReadOnlyNeverWrites&, EditorSession& s) { deleteFirstClip(s); }});
        // A damaged document is planted so that load() meets one: it must report the problem and
        // leave the file where it lies.
        row(P::sidecarDocuments,
            {[](ReadOnlyNeverWrites& t) { t.write(QStringLiteral("metadata/notes.json"), "{ damaged"); },
             [](ReadOnlyNeverWrites& t, EditorSession&) {
                 // Built from the package path alone, so the read-only state has to be found
                 // through that path and not through the session.
                 ProjectSidecarStore sidecars(t.m_package);
                 sidecars.load();
                 EXPECT_EQ(sidecars.problems().size(), 1) << "reported, left where it is";
                 ASSERT_TRUE(sidecars.setDocument(QStringLiteral("project-info.json"), Json::object()));
                 const auto saved = sidecars.save();
                 // Has to stop here on success, since error() may be read only after a failed
                 // save.
                 ASSERT_FALSE(saved);
                 EXPECT_TRUE(saved.error().contains(QStringLiteral("read-only"))) << saved.error().toStdString();
                 EXPECT_TRUE(sidecars.isModified()) << "kept in memory";
             }});
        // Gives remove() a file it could really delete; if it did, the byte comparison would
        // report it as removed.
        row(P::historyArchive,
            {[](ReadOnlyNeverWrites& t) { t.write(QStringLiteral("metadata/history/kept.timeline.json.gz"), "old"); },
             [](ReadOnlyNeverWrites& t, EditorSession& s) {
                 EXPECT_FALSE(
                     TimelineHistoryArchive::store(t.m_package, QStringLiteral("new"), *s.store().currentTimeline()));
                 EXPECT_FALSE(TimelineHistoryArchive::remove(t.m_package, QStringLiteral("kept")));
             }});
        row(P::backups, {{}, [](ReadOnlyNeverWrites& t, EditorSession& s) {
                             // The backup folder is placed below the test folder, so a backup
                             // written in spite of the refusal would turn up as a new file.
                             ProjectBackupStore backups(*t.m_defaults, t.m_dir->path() + QStringLiteral("/Backups"),
                                                        t.m_clock, t.m_jobs.get());
                             QStringList failures;
                             QObject::connect(&backups, &ProjectBackupStore::message,
                                              [&](const QString& text, bool failure) {
                                                  if (failure)
                                                      failures << text;
                                              });
                             backups.backup(ProjectBackupTriggers::backupRequestFor(s));
                             // The backup may run as a job, so its message is counted only after
                             // the queues are idle.
                             t.settle();
                             ASSERT_EQ(failures.size(), 1);
                             EXPECT_TRUE(failures.first().startsWith(QStringLiteral("Nothing backed up: ")))
                                 << failures.first().toStdString();
                             EXPECT_TRUE(backups.entries(s.store().project()->id).isEmpty());
                         }});
        row(P::namedVersions,
            {{}, [](ReadOnlyNeverWrites&, EditorSession& s) {
                 NamedVersionActions::begin(s);
                 // The refusal is checked on two levels: here through the status the user sees,
                 // and below through the store's own result.
                 NamedVersionActions::commit(s);
                 EXPECT_TRUE(s.workspaceStatus()->message.startsWith(QStringLiteral("Version not saved: ")));
                 EXPECT_FALSE(AutoSaveStore::saveNamedVersion(s.store().project()->id, *s.store().currentTimeline(),
                                                              QStringLiteral("mine")));
             }});
        return table;
    }
};

} // namespace

TEST_F(ReadOnlyNeverWrites, EveryKindOfWriteIsRefusedAndLeavesEveryFileAsItWas)
{
    const auto table = drivers();
    for (const ProjectWritePath path : ProjectWriteGate::allPaths()) {
        SCOPED_TRACE(ProjectWriteGate::nameOf(path).toStdString());
        // Keeps the table complete: a kind of write added to the gate without a row here fails by
        // name and is not passed over.
        ASSERT_TRUE(table.contains(path))
            << "a kind of write without a way to drive it here: " << ProjectWriteGate::nameOf(path).toStdString();
        // Written anew for each kind, so an earlier round leaves no edits in the document. The
        // lock is taken once, as lockElsewhere() returns early while the package is held.
        writePackage(filmProject());
        lockElsewhere(m_package);
        const Driver driver = table.value(path);
        if (driver.plant)
            driver.plant(*this);
        EditorSession& session = openSession();
        ASSERT_TRUE(session.readOnlyReason());
        // Work begun by opening has to end before the bytes are taken, or its late results would
        // be blamed on the driver.
        settle();
        const auto before = filesOnDisk();

        driver.act(*this, session);
        settle();
        // Closing and then destroying the session are part of the check, because either could
        // flush work that was held back. The reference must not be used after the reset.
        session.close();
        settle();
        m_session.reset();
        settle();

        // Compares names and contents both ways, so new, changed and removed files all fail.
        expectSameFiles(before, filesOnDisk());
    }
}

// Complements the byte comparison, which a driver that asked for no write at all would pass as
// well. Here every driver has to make the gate refuse at least once.
TEST_F(ReadOnlyNeverWrites, EveryKindOfWriteReachesTheGate)
{
    const auto table = drivers();
    for (const ProjectWritePath path : ProjectWriteGate::allPaths()) {
        if (path == ProjectWritePath::unreadableDocumentCopy)
            continue; // counted on its own session inside its driver
        SCOPED_TRACE(ProjectWriteGate::nameOf(path).toStdString());
        writePackage(filmProject());
        lockElsewhere(m_package);
        EditorSession& session = openSession();
        // The gate is reached through the session's store, so its count is read before the session
        // is reset below.
        const ProjectWriteGate& gate = ProjectWriteGate::of(session.store());
        const Driver driver = table.value(path);
        if (driver.plant)
            driver.plant(*this);
        driver.act(*this, session);
        settle();
        // A lower bound, because one action may ask more than once: the document's driver saves by
        // hand and then lets the automatic save come due.
        EXPECT_GE(gate.refusedCount(path), 1);
        m_session.reset();
        settle();
    }
}

// The read-only reason is the text the status falls back to. Time and dismissal do not remove it,
// and another message covers it only until that message expires.
TEST_F(ReadOnlyNeverWrites, TheBannerStaysWhileTheWindowIsReadOnly)
{
    writePackage(filmProject());
    lockElsewhere(m_package);
    EditorSession& session = openSession();
    ASSERT_TRUE(session.readOnlyReason());
    EXPECT_EQ(statusText(), *session.readOnlyReason());
    // Long after any message would have cleared itself.
    m_clock.advance(10 * WorkspaceActionStatus::kAutoDismissMs);
    EXPECT_EQ(statusText(), *session.readOnlyReason());
    session.statusBanner().dismiss();
    EXPECT_EQ(statusText(), *session.readOnlyReason()) << "the close button does not make it look editable";
    // Another message passes over it, and it comes back.
    session.showStatus(QStringLiteral("Copied."), WorkspaceActionTone::success);
    EXPECT_EQ(statusText(), QStringLiteral("Copied."));
    // One full dismissal time is enough to end the passing message and bring the reason back.
    m_clock.advance(WorkspaceActionStatus::kAutoDismissMs);
    EXPECT_EQ(statusText(), *session.readOnlyReason());
}

TEST_F(ReadOnlyNeverWrites, AWritableWindowStillWritesEveryPackageFile)
{
    // The gate refuses only read-only sessions: the writer's own paths go on.
    writePackage(filmProject());
    // No lock is taken elsewhere here, so the session opens as the writer.
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    // The same calls as in the refused rows, now expected to succeed, which shows that those
    // refusals come from the read-only state and not from bad arguments.
    ProjectSidecarStore sidecars(m_package);
    ASSERT_TRUE(sidecars.setDocument(QStringLiteral("project-info.json"), Json::object()));
    EXPECT_TRUE(sidecars.save());
    EXPECT_TRUE(TimelineHistoryArchive::store(m_package, QStringLiteral("new"), *session.store().currentTimeline()));
    deleteFirstClip(session);
    ASSERT_TRUE(session.saveProject());
    settle();
    // The film project starts with three clips, so two are left once the deletion has reached the
    // disk.
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.size(), 2);
    // After a successful save there is nothing left to lose, so no warning is given.
    EXPECT_FALSE(session.changesLostByClosing());
}

TEST_F(ReadOnlyNeverWrites, ClosingAReadOnlyWindowWithChangesSaysTheyAreLost)
{
    writePackage(filmProject());
    lockElsewhere(m_package);
    EditorSession& session = openSession();
    EXPECT_FALSE(session.changesLostByClosing()) << "nothing changed yet";
    deleteFirstClip(session);
    // Holds a text only when there is something to lose: it was empty before the edit and now has
    // to name the read-only state as the cause.
    const auto lost = session.changesLostByClosing();
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->contains(QStringLiteral("read-only"))) << lost->toStdString();
}

TEST_F(ReadOnlyNeverWrites, ClosingAfterARefusedSaveSaysTheChangesAreLost)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    deleteFirstClip(session);
    // Another program saves the document meanwhile: this window's save is refused.
    writePackage(filmProject(5));
    // Returns true although the write fails later: the outcome is known only after settle(), in
    // the status. A read-only session differs in that saveProject() returns false at once.
    ASSERT_TRUE(session.saveProject());
    settle();
    ASSERT_TRUE(statusText().startsWith(QStringLiteral("Save failed: "))) << statusText().toStdString();
    const auto lost = session.changesLostByClosing();
    ASSERT_TRUE(lost);
    // The window is writable here, so the warning must name the failed save and not the read-only
    // state.
    EXPECT_TRUE(lost->contains(QStringLiteral("last save did not succeed"))) << lost->toStdString();
}

TEST_F(ReadOnlyNeverWrites, AReadOnlyProcessLeavesNoTraceNorRecoveryOfferAndTheProjectAsItWas)
{
    writePackage(filmProject());
    // Read before any child starts, as the reference for the last check of the test.
    const QByteArray document = [&] {
        QFile file(documentPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QProcess writer;
    startChild(writer, "writer", "Writer");
    // The writer has to report that it is open before the reader starts, or the reader could take
    // the project for itself.
    ASSERT_EQ(awaitLine(writer, "open"), "open") << writer.readAllStandardError().toStdString();
    // Taken only now, so whatever the writer put on disk while opening belongs to the starting
    // state and is not blamed on the reader.
    const auto before = filesOnDisk();

    QProcess reader;
    startChild(reader, "reader", "Reader");
    ASSERT_EQ(awaitLine(reader, "closed"), "closed") << reader.readAllStandardError().toStdString();
    ASSERT_TRUE(reader.waitForFinished(kWaitMs));
    // The child is a test program too and exits with 0 only when its own checks passed; its output
    // is shown if they did not.
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardOutput().toStdString();
    // Compared while the writer is still open, because closing it may change files of its own.
    expectSameFiles(before, filesOnDisk());

    // The writer is let go and must have ended before the folder is opened again, so that this
    // session does not find the project held.
    writer.write("quit\n");
    ASSERT_EQ(awaitLine(writer, "closed"), "closed");
    ASSERT_TRUE(writer.waitForFinished(kWaitMs));
    EXPECT_EQ(writer.exitCode(), 0);

    // Even looked at as after a crash, nothing of the read-only edits is offered.
    EditorSession& session = reopen(true);
    EXPECT_FALSE(session.pendingRecovery());
    // The three clips the film project was written with: no edit from the reader has come through.
    EXPECT_EQ(session.store().currentTimeline()->primaryStoryline.size(), 3);
    QFile file(documentPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document) << "the project on disk is as it was";
}
