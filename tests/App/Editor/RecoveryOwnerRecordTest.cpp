// The record in a recovery folder of which package it belongs to is believed only
// for what it names: a killed editor's work is offered at the next launch whatever
// a planted or stale record claims.

#include "App/Editor/ReadOnlyFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Platform/Foundation/AtomicFile.h"

using namespace oryn;
using namespace oryn::test;

namespace {

class RecoveryOwnerRecord : public ReadOnlyTest { };

} // namespace

TEST_F(RecoveryOwnerRecord, ARecordNamingAnythingButAPackageOfTheProjectHidesNothing)
{
    struct Case {
        const char* what;
        /// The folder the planted record names, made by the case.
        std::function<QString()> named;
    };
    const QString root = m_dir->path();
    const QList<Case> cases = {
        {"a folder that is no package",
         [&] {
             const QString p = root + QStringLiteral("/Documents");
             QDir().mkpath(p);
             return p;
         }},
        {"a package of another project",
         [&] {
             const QString p = root + QStringLiteral("/Other.orynproj");
             QDir().mkpath(p);
             Project other = project({timeline(QStringLiteral("T9"), {clip(QStringLiteral("z"), 0, 30)})});
             other.id = QStringLiteral("PROJECT-OTHER");
             EXPECT_TRUE(ProjectPackageStore::write(other, p + QStringLiteral("/nle_project.json")));
             return p;
         }},
        {"a file",
         [&] {
             const QString p = root + QStringLiteral("/notes.txt");
             EXPECT_TRUE(AtomicFile::write(p, "notes"));
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.reset();
        settle();
        for (const QString& folder : {QStringLiteral("data"), QStringLiteral("undo")})
            QDir(root + u'/' + folder).removeRecursively();
        writePackage(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)}),
                              timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})}));
        // A real editor makes three edits and is killed (SIGKILL), then the record is planted.
        ASSERT_NO_FATAL_FAILURE(killEditorAfter(3));
        useFolder(root);
        const auto folder = AutoSaveStore::recoveryDirPath(QStringLiteral("PROJECT-1"));
        ASSERT_TRUE(folder);
        QDir().mkpath(*folder);
        ASSERT_TRUE(AtomicFile::write(*folder + QStringLiteral("/package.txt"), c.named().toUtf8()));

        EditorSession& session = reopen(true);
        session.waitForBackgroundWork();
        const auto offer = session.pendingRecovery();
        ASSERT_TRUE(offer) << "the killed editor's work is offered";
        session.restoreRecoverySnapshot(*offer);
        // Each of the three steps added a clip to both timelines.
        for (const Timeline& t : session.store().project()->timelines)
            EXPECT_EQ(t.primaryStoryline.size(), 4) << t.id.toStdString();
    }
}
