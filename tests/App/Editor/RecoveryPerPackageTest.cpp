// Crash recovery belongs to one package folder, not to a project id: copies,
// packages sharing an id, a moved or renamed package and planted owner records,
// each with a real editor killed mid-work (SIGKILL), each offer the work of that
// folder's own killed editor, and only that. Data kept by id alone by the build
// before is still found.

#include "App/Editor/ReadOnlyFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/RecoveryKey.h"
#include "Platform/Foundation/AtomicFile.h"

#include <QProcess>

#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

class RecoveryPerPackage : public ReadOnlyTest {
protected:
    QString root() const { return m_dir->path(); }
    /// Where the killed editors work (TwoProcessChild.EditsUntilKilled opens it).
    QString editorsPlace() const { return root() + QStringLiteral("/Film.orynproj"); }

    static Project twoTimelines(const QString& firstClip = QStringLiteral("a"))
    {
        return project({timeline(QStringLiteral("T1"), {clip(firstClip, 0, 30)}),
                        timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})});
    }
    void writeAt(const QString& package, const Project& p)
    {
        QDir().mkpath(package);
        ASSERT_TRUE(ProjectPackageStore::write(p, package + QStringLiteral("/nle_project.json")));
    }
    static void copyFolder(const QString& from, const QString& to)
    {
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
        ASSERT_TRUE(cp.waitForFinished(kWaitMs));
        ASSERT_EQ(cp.exitCode(), 0);
    }
    static void rename(const QString& from, const QString& to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QDir().rename(from, to)) << from.toStdString() << " → " << to.toStdString();
    }
    /// A real editor over `package` makes `steps` edits and is killed: the package
    /// is put in the editor's place for it and back where it was after.
    void killEditorOn(const QString& package, int steps)
    {
        if (package == editorsPlace()) {
            ASSERT_NO_FATAL_FAILURE(killEditorAfter(steps));
            return;
        }
        // The package in the editor's place, if any, waits aside meanwhile.
        const QString aside = root() + QStringLiteral("/aside.orynproj");
        const bool occupied = QFileInfo::exists(editorsPlace());
        if (occupied) {
            ASSERT_NO_FATAL_FAILURE(rename(editorsPlace(), aside));
        }
        ASSERT_NO_FATAL_FAILURE(rename(package, editorsPlace()));
        ASSERT_NO_FATAL_FAILURE(killEditorAfter(steps));
        ASSERT_NO_FATAL_FAILURE(rename(editorsPlace(), package));
        if (occupied) {
            ASSERT_NO_FATAL_FAILURE(rename(aside, editorsPlace()));
        }
    }
    /// A new launch after the crash opens `package`: the clips per timeline that
    /// Restore gives, or -1 when nothing is offered.
    int offeredClipsAt(const QString& package)
    {
        m_session.reset();
        settle();
        useFolder(root());
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
        EditorSession& session = openSession(package);
        session.waitForBackgroundWork();
        const auto offer = session.pendingRecovery();
        if (!offer)
            return -1;
        session.restoreRecoverySnapshot(*offer);
        int clips = -1;
        for (const Timeline& t : session.store().project()->timelines) {
            EXPECT_TRUE(clips == -1 || clips == t.primaryStoryline.size()) << "each step added a clip to both";
            clips = int(t.primaryStoryline.size());
        }
        m_session.reset();
        settle();
        return clips;
    }
    /// Turns this package's recovery data into the form the build before kept:
    /// by project id alone, with an owner record naming `owner`.
    void keepAsTheBuildBefore(const QString& package, const QString& owner)
    {
        const QString key = RecoveryKey::of(QStringLiteral("PROJECT-1"), package);
        const QString folder = *AutoSaveStore::recoveryDirPath(key);
        const QString legacy = *AutoSaveStore::recoveryDirPath(QStringLiteral("PROJECT-1"));
        ASSERT_TRUE(QDir().rename(folder, legacy));
        ASSERT_TRUE(
            AtomicFile::write(legacy + QStringLiteral("/package.txt"), QFileInfo(owner).canonicalFilePath().toUtf8()));
        const QString journal = *CrashSafeUndoLog::replayFilePath(key);
        if (QFileInfo::exists(journal)) {
            ASSERT_TRUE(QFile::rename(journal, *CrashSafeUndoLog::replayFilePath(QStringLiteral("PROJECT-1"))));
        }
    }
};

} // namespace

TEST_F(RecoveryPerPackage, EachPackageFolderIsOfferedItsOwnKilledEditorsWork)
{
    // Three steps (the second saved) leave 4 clips per timeline to restore; one step leaves 2.
    const QString original = editorsPlace();
    const QString copy = root() + QStringLiteral("/Film copy.orynproj");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const QList<Case> cases = {
        {"a file-manager copy, each edited and killed",
         [&] {
             writeAt(original, twoTimelines());
             copyFolder(original, copy);
             killEditorOn(original, 3);
             killEditorOn(copy, 1);
             EXPECT_EQ(offeredClipsAt(original), 4) << "the copy's work hides nothing of the original's";
             EXPECT_EQ(offeredClipsAt(copy), 2) << "the copy gets its own work, not the original's";
         }},
        {"a copy made after the crash",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             copyFolder(original, copy);
             EXPECT_EQ(offeredClipsAt(copy), -1) << "a copy shares none of the original's recovery";
             EXPECT_EQ(offeredClipsAt(original), 4);
         }},
        {"two packages that happen to share a project id",
         [&] {
             writeAt(original, twoTimelines());
             writeAt(copy, twoTimelines(QStringLiteral("other")));
             killEditorOn(copy, 1);
             killEditorOn(original, 3);
             EXPECT_EQ(offeredClipsAt(copy), 2);
             EXPECT_EQ(offeredClipsAt(original), 4);
         }},
        {"moved to another folder after the crash",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString moved = root() + QStringLiteral("/Archive/2026/Film.orynproj");
             rename(original, moved);
             EXPECT_EQ(offeredClipsAt(moved), 4);
         }},
        {"renamed after the crash",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString renamed = root() + QStringLiteral("/Harbour Cut.orynproj");
             rename(original, renamed);
             EXPECT_EQ(offeredClipsAt(renamed), 4);
         }},
        {"owner records planted to name a copy",
         [&] {
             writeAt(original, twoTimelines());
             copyFolder(original, copy);
             killEditorOn(original, 3);
             const QString canonicalCopy = QFileInfo(copy).canonicalFilePath();
             const QString own =
                 *AutoSaveStore::recoveryDirPath(RecoveryKey::of(QStringLiteral("PROJECT-1"), original));
             const QString legacy = *AutoSaveStore::recoveryDirPath(QStringLiteral("PROJECT-1"));
             QDir().mkpath(legacy);
             for (const QString& folder : {own, legacy})
                 ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/package.txt"), canonicalCopy.toUtf8()));
             EXPECT_EQ(offeredClipsAt(original), 4);
             EXPECT_EQ(offeredClipsAt(copy), -1);
         }},
        {"kept by the build before, by project id alone",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             keepAsTheBuildBefore(original, original);
             EXPECT_EQ(offeredClipsAt(original), 4) << "no work is lost to the upgrade";
             EXPECT_FALSE(QFileInfo::exists(*AutoSaveStore::recoveryDirPath(QStringLiteral("PROJECT-1"))))
                 << "taken over: moved, not copied";
         }},
        {"kept by the build before for a copy that is still there",
         [&] {
             writeAt(original, twoTimelines());
             copyFolder(original, copy);
             killEditorOn(copy, 3);
             keepAsTheBuildBefore(copy, copy);
             EXPECT_EQ(offeredClipsAt(original), -1) << "the copy's data stays the copy's";
             EXPECT_EQ(offeredClipsAt(copy), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.reset();
        settle();
        for (const QString& folder : {QStringLiteral("data"), QStringLiteral("undo"), QStringLiteral("Archive")})
            QDir(root() + u'/' + folder).removeRecursively();
        for (const QString& package : QStringList{original, copy, root() + QStringLiteral("/Harbour Cut.orynproj")})
            QDir(package).removeRecursively();
        c.run();
        if (HasFatalFailure())
            return;
    }
}
