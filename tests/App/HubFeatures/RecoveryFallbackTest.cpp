// A damaged newest recovery snapshot does not hide the older good ones: the
// newest that reads is offered, and the offer says newer copies were damaged.

#include "App/Editor/SessionFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class RecoveryFallback : public SessionTest {
protected:
    QString folder() const { return *AutoSaveStore::recoveryDir(QStringLiteral("PROJECT-1")); }

    /// A snapshot file with the given bytes, modified `secondsAgo` seconds ago.
    QString place(const QString& name, const QByteArray& bytes, int secondsAgo) const
    {
        const QString path = folder() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
        return path;
    }

    static Timeline withClips(int clips)
    {
        QList<Clip> storyline;
        for (int i = 0; i < clips; ++i)
            storyline.append(clip(QStringLiteral("c%1").arg(i), qint64(i) * 30, 30));
        return timeline(QStringLiteral("T1"), storyline);
    }
};

TEST_F(RecoveryFallback, TheNewestSnapshotThatReadsIsOfferedWithHowManyNewerOnesWereDamaged)
{
    const QByteArray good = *encodeValue(withClips(5));
    const QByteArray older = *encodeValue(withClips(4));
    QByteArray cut = *encodeValue(withClips(6));
    cut.chop(cut.size() / 2);
    struct Case {
        const char* name;
        QList<QByteArray> damaged; // newest first
    };
    const QList<Case> cases{
        {"invalid JSON", {"{not json"}},      {"empty file", {""}},
        {"cut off mid-write", {cut}},         {"JSON of another shape", {"[1,2,3]"}},
        {"two damaged in a row", {"{", cut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        const QString goodPath = place(QStringLiteral("snapshot-100.json"), good, 60);
        place(QStringLiteral("snapshot-90.json"), older, 120);
        for (int i = 0; i < c.damaged.size(); ++i)
            place(QStringLiteral("snapshot-%1.json").arg(200 - i), c.damaged[i], 1 + i);

        const auto latest = AutoSaveStore::latestSnapshot(QStringLiteral("PROJECT-1"));
        ASSERT_TRUE(latest);
        EXPECT_EQ(latest->url, goodPath);
        EXPECT_EQ(latest->timeline, withClips(5));
        EXPECT_EQ(latest->damagedNewer, c.damaged.size());
    }
}

TEST_F(RecoveryFallback, ASnapshotNameHeldByAPipeCountsAsDamagedAndNeverBlocks)
{
    place(QStringLiteral("snapshot-100.json"), *encodeValue(withClips(2)), 60);
    const QByteArray fifo = QFile::encodeName(folder() + QStringLiteral("/snapshot-200.json"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const auto latest = AutoSaveStore::latestSnapshot(QStringLiteral("PROJECT-1"));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->timeline, withClips(2));
    EXPECT_EQ(latest->damagedNewer, 1);
}

TEST_F(RecoveryFallback, NothingReadsNothingIsOffered)
{
    place(QStringLiteral("snapshot-100.json"), "{", 60);
    place(QStringLiteral("snapshot-200.json"), "", 1);
    EXPECT_FALSE(AutoSaveStore::latestSnapshot(QStringLiteral("PROJECT-1")));
}

TEST_F(RecoveryFallback, TheEditorOffersTheOlderSnapshotAfterACrashAndRestoresIt)
{
    writePackage(filmProject(3));
    m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    place(QStringLiteral("snapshot-100.json"), *encodeValue(withClips(5)), 60);
    place(QStringLiteral("snapshot-200.json"), "{\"id\":\"T1\",", 1);

    EditorSession& session = openSession();
    ASSERT_TRUE(session.pendingRecovery());
    EXPECT_EQ(session.pendingRecovery()->timeline, withClips(5));
    EXPECT_EQ(session.pendingRecovery()->damagedNewer, 1);
    session.restoreRecoverySnapshot(*session.pendingRecovery());
    EXPECT_EQ(session.store().currentTimeline()->primaryStoryline.size(), 5);
}

} // namespace
