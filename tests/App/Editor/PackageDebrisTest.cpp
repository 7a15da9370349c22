// What killed writes leave in a package goes when its writer opens it, and only
// that; a document that does not read is kept aside once per content, and one from
// a newer build is not copied at all.

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <csignal>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oryn;
using namespace oryn::test;

namespace {

/// A child that writes `path` through the atomic writer and stops half-way, as a
/// save does when the editor is killed: its pid, once its partial file is there.
pid_t writerStoppedHalfWay(const QString& path)
{
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        (void)AtomicFile::writeInPieces(path, [&](const std::function<bool(QByteArrayView)>& write) {
            write("{\"formatVersion\": 1, \"timel");
            char byte = 'r';
            (void)::write(ready[1], &byte, 1);
            (void)::read(hold[0], &byte, 1); // stays here until killed
            return std::optional<QString>();
        });
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char byte = 0;
    (void)::read(ready[0], &byte, 1);
    ::close(ready[0]);
    // The holding pipe's writing end stays open here, so the child waits.
    return child;
}

void killWriter(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

QStringList partialsIn(const QString& folder)
{
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name.contains(QLatin1String(".save-")) || name.contains(QLatin1String(".oryn-partial-")))
            names.append(name);
    return names;
}

void leaveFile(const QString& path, const QByteArray& bytes = "partial")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PackageDebris : public SessionTest {
protected:
    void closeSession()
    {
        m_session.reset();
        JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
    }
    QStringList keptCopies() const
    {
        static const QRegularExpression kept(QStringLiteral("^nle_project\\.json\\.unreadable-[0-9a-f]{16}$"));
        QStringList names;
        for (const QString& name : QDir(m_package).entryList(QDir::Files | QDir::Hidden))
            if (kept.match(name).hasMatch())
                names.append(name);
        return names;
    }
};

} // namespace

TEST_F(PackageDebris, OpeningSweepsKilledWritesAndNothingElse)
{
    writePackage(filmProject());
    const QString metadata = m_package + QStringLiteral("/metadata");
    const QString history = TimelineHistoryArchive::folder(m_package);
    // Saves killed half-way, by a real writer.
    constexpr int kKilled = 8;
    for (int i = 0; i < kKilled; ++i)
        killWriter(writerStoppedHalfWay(documentPath()));
    ASSERT_EQ(partialsIn(m_package).size(), kKilled);
    // Left as killed writers leave them in the other folders.
    leaveFile(metadata + QStringLiteral("/.project-notes.json.oryn-partial-00000000000k2"));
    leaveFile(history + QStringLiteral("/.T1.timeline.json.gz.oryn-partial-00000000000k3"));
    leaveFile(m_package + QStringLiteral("/.audio_mix.json.oryn-partial-00000000000k4"));

    // A writer still at work, in another process: its file is kept.
    const pid_t live = writerStoppedHalfWay(m_package + QStringLiteral("/project.json"));
    const QStringList liveFiles = partialsIn(m_package).filter(QStringLiteral(".project.json.oryn-partial-"));
    ASSERT_EQ(liveFiles.size(), 1);
    // What the application did not make, whatever its name.
    const QString outside = m_dir->filePath(QStringLiteral("precious.txt"));
    leaveFile(outside, "keep me");
    const QStringList foreign{
        QStringLiteral(".holiday.txt.oryn-partial-0000000000abc"), // not a document of the package
        QStringLiteral(".nle_project.json.oryn-partial-ABCDEFGHIJKLM"), // not the writer's tag
        QStringLiteral(".nle_project.json.oryn-partial-12345678901234"), // a tag longer than the writer's
        QStringLiteral(".nle_project.json.oryn-partial-123456789012"), // a tag shorter than the writer's
        // The user's own files, whatever they look like.
        QStringLiteral(".my-notes.json.save-1"),
        QStringLiteral(".nle_project.json.save-backup"),
        QStringLiteral(".nle_project.json.save-1a2b3c"),
    };
    for (const QString& name : foreign)
        leaveFile(m_package + u'/' + name);
    leaveFile(metadata + QStringLiteral("/.notes.md.oryn-partial-00000000000a1"));
    ASSERT_TRUE(QFile::link(outside, m_package + QStringLiteral("/.project.json.oryn-partial-00000000lnk01")));
    ASSERT_TRUE(QDir().mkpath(m_package + QStringLiteral("/.nle_project.json.oryn-partial-00000000dir01")));

    openSession();
    EXPECT_FALSE(m_session->readOnlyReason());
    QStringList expected = foreign + liveFiles
        + QStringList{QStringLiteral(".project.json.oryn-partial-00000000lnk01"),
                      QStringLiteral(".nle_project.json.oryn-partial-00000000dir01")};
    QStringList left = partialsIn(m_package);
    std::sort(expected.begin(), expected.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(partialsIn(metadata), QStringList{QStringLiteral(".notes.md.oryn-partial-00000000000a1")});
    EXPECT_TRUE(partialsIn(history).isEmpty());
    EXPECT_TRUE(QFile::exists(outside));
    killWriter(live);

    // A read-only window clears nothing, not even what is stale now.
    EditorSession second(sessionOptions(m_package), services());
    second.open();
    second.waitForBackgroundWork();
    ASSERT_TRUE(second.readOnlyReason());
    EXPECT_TRUE(QFile::exists(m_package + u'/' + liveFiles.first()));
    second.close();
}

TEST_F(PackageDebris, TheSweepNeverFollowsALinkOutOfThePackage)
{
    // Outside the package, a folder shaped like the package's own, holding what a
    // killed writer would leave there: none of it is the package's to clear.
    const QString outside = m_dir->filePath(QStringLiteral("elsewhere"));
    const QString partial = QStringLiteral("/.T1.timeline.json.gz.oryn-partial-00000000000k3");
    const QString sidecar = QStringLiteral("/.project-notes.json.oryn-partial-00000000000k2");
    struct Case {
        const char* what;
        /// Makes the link inside the package; the folders outside that it leads to.
        std::function<void(const QString& package)> link;
    };
    const Case cases[] = {
        {"metadata is a link",
         [&](const QString& package) { ASSERT_TRUE(QFile::link(outside, package + QStringLiteral("/metadata"))); }},
        {"metadata/history is a link",
         [&](const QString& package) {
             ASSERT_TRUE(QDir().mkpath(package + QStringLiteral("/metadata")));
             ASSERT_TRUE(
                 QFile::link(outside + QStringLiteral("/history"), package + QStringLiteral("/metadata/history")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.reset();
        QDir(outside).removeRecursively();
        QDir(m_package).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_package));
        writePackage(filmProject());
        leaveFile(outside + QStringLiteral("/history") + partial);
        leaveFile(outside + sidecar);
        c.link(m_package);
        openSession();
        ASSERT_FALSE(m_session->readOnlyReason());
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/history") + partial));
        EXPECT_TRUE(QFile::exists(outside + sidecar));
        closeSession();
    }
}

TEST_F(PackageDebris, AnUnreadableDocumentIsKeptAsideOncePerContent)
{
    leaveFile(documentPath(), "{\"formatVersion\": 1, \"timelines\": [");
    for (int open = 0; open < 3; ++open) {
        openSession();
        EXPECT_TRUE(statusText().startsWith(QStringLiteral("Could not open the project")))
            << statusText().toStdString();
        closeSession();
        // A window whose project did not load lets go of it when it closes.
        ASSERT_FALSE(QFile::exists(ProjectLock::lockPath(m_package))) << "after open " << open;
    }
    ASSERT_EQ(keptCopies().size(), 1) << keptCopies().join(u' ').toStdString();
    QFile copy(m_package + u'/' + keptCopies().first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{\"formatVersion\": 1, \"timelines\": ["));

    // Damaged another way: one more copy, of that content.
    leaveFile(documentPath(), "{\"formatVersion\": 1, \"timelines\": {");
    openSession();
    closeSession();
    EXPECT_EQ(keptCopies().size(), 2);
}

TEST_F(PackageDebris, ADocumentFromANewerBuildIsNotCopied)
{
    writePackage(filmProject());
    QFile file(documentPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto tree = parseJson(file.readAll());
    file.close();
    ASSERT_TRUE(tree);
    (*tree)["formatVersion"] = 99;
    leaveFile(documentPath(), *encodeJson(*tree));
    for (int open = 0; open < 2; ++open) {
        openSession();
        EXPECT_TRUE(statusText().contains(QStringLiteral("newer version of ORYN"))) << statusText().toStdString();
        closeSession();
    }
    EXPECT_TRUE(keptCopies().isEmpty()) << keptCopies().join(u' ').toStdString();
}
