// A session killed in the middle of writing its package leaves a document that
// loads: the one before the save or the one after, never a torn one.

#include "App/Editor/SessionFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kHelperEnv = "ORYN_SESSION_SAVE_HELPER_PACKAGE";
constexpr int kClips = 3000;

// Helper mode for the kill test below: runs only in a child process started with
// the package path in the environment; it saves a changing project until killed.
class EditorSessionSaveHelper : public SessionTest { };

TEST_F(EditorSessionSaveHelper, SaveUntilKilled)
{
    const QByteArray package = qgetenv(kHelperEnv);
    if (package.isEmpty())
        GTEST_SKIP() << "helper mode of the kill test";
    m_package = QString::fromLocal8Bit(package);
    EditorSession& session = openSession();
    ASSERT_TRUE(session.store().project());
    for (int round = 1;; ++round) {
        session.store().commitProjectChange([round](Project& p) {
            p.name = QStringLiteral("round %1").arg(round);
            // Grow and shrink, so the file's length changes from save to save.
            Timeline& t = p.timelines.first();
            if (round % 2)
                t.primaryStoryline.append(clip(QStringLiteral("extra%1").arg(round), 0, 1));
            else
                t.primaryStoryline.removeLast();
        });
        // Each write finishes before the next change: the kill lands in one.
        session.saveProject();
        session.waitForBackgroundWork();
        // Tells the parent a save has landed.
        std::printf("saved %d\n", round);
        std::fflush(stdout);
    }
}

TEST_F(SessionTest, AKillDuringASaveLeavesAPackageThatLoads)
{
    for (int round = 0; round < 4; ++round) {
        // Each child starts from the same document, so the one it leaves holds the
        // clips of its own first save or of the one before, whenever it died.
        writePackage(filmProject(kClips));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kHelperEnv), m_package);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EditorSessionSaveHelper.SaveUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());

        // Killed after a different number of saves each round: by then the child is
        // changing the document again or writing it.
        const int savesBeforeKill = 1 + 3 * round;
        int saves = 0;
        while (saves < savesBeforeKill) {
            if (!child.canReadLine()) {
                ASSERT_TRUE(child.waitForReadyRead(600'000)) << "the child stopped saving";
                continue;
            }
            if (child.readLine().startsWith("saved "))
                ++saves;
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        const auto loaded = ProjectPackageStore::readProject(m_package);
        ASSERT_TRUE(loaded) << loaded.error().message().toStdString();
        EXPECT_TRUE(loaded->name.startsWith(u"round")) << loaded->name.toStdString();
        const qsizetype clips = loaded->timelines.first().primaryStoryline.size();
        EXPECT_TRUE(clips == kClips || clips == kClips + 1) << clips;
        // Nothing half-written is left beside the document.
        for (const QString& name : QDir(m_package).entryList(QDir::Files))
            EXPECT_TRUE(name == u"nle_project.json" || name.startsWith(u"nle_project.json.")) << name.toStdString();
    }
}

} // namespace
