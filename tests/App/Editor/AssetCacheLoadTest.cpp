// Starting the media caches' loads for an opened project's files.

#include "App/Editor/AssetCacheLoad.h"
#include "App/Editor/SessionFixture.h"
#include "Core/Store/EditorStore.h"
#include "Media/ThumbnailCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

class AssetCacheLoadTest : public SessionTest {
protected:
    /// Opens a session on a project of `files` video files whose filmstrip reads are
    /// recorded (by asset id) instead of made.
    EditorSession& openProjectOf(int files)
    {
        Project p = filmProject(1);
        for (int i = 0; i < files; ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("A%1").arg(i);
            asset.filePath = m_dir->path() + QStringLiteral("/A%1.mov").arg(i);
            p.mediaAssets.append(asset);
        }
        writePackage(p);
        EditorSessionOptions options;
        options.projectFilePath = m_package;
        EditorSessionServices s = services();
        s.thumbnailExtractor = [read = m_read](const QUrl& url) {
            QMutexLocker lock(&read->mutex);
            read->ids.insert(QFileInfo(url.toLocalFile()).completeBaseName());
            return std::optional<QList<QImage>>{};
        };
        m_session = std::make_unique<EditorSession>(options, s);
        // Until the project has opened and no further: the rest of the loads start on
        // the turns after that one.
        QSignalSpy opened(m_session.get(), &EditorSession::projectOpened);
        m_session->open();
        EXPECT_TRUE(opened.wait(600'000));
        EXPECT_FALSE(m_session->isProjectLoading());
        return *m_session;
    }

    /// Every asset whose filmstrip load has started: it is on the cache's list from
    /// its start until its result is in, and read once it has run.
    QSet<QString> started() const
    {
        QSet<QString> ids = m_session->thumbnailCache().loading();
        QMutexLocker lock(&m_read->mutex);
        return ids | m_read->ids;
    }

    static QSet<QString> firstAssets(int count)
    {
        QSet<QString> ids;
        for (int i = 0; i < count; ++i)
            ids.insert(QStringLiteral("A%1").arg(i));
        return ids;
    }

    struct Read {
        QMutex mutex;
        QSet<QString> ids;
    };
    std::shared_ptr<Read> m_read = std::make_shared<Read>();
};

// A project of hundreds of files starts their loads a batch per turn of the event
// loop, in the project's order, and every one in the end; a file taken out of the
// project before its turn is not loaded.
TEST_F(AssetCacheLoadTest, AProjectsFilesStartLoadingABatchPerTurnInTheirOrder)
{
    constexpr int kBatch = AssetCacheLoad::kAssetsPerTurn;
    EditorSession& session = openProjectOf(2 * kBatch + 5);
    EXPECT_EQ(started(), firstAssets(kBatch)) << "the first batch on the turn the project opened";

    Project fewer = *session.store().project();
    fewer.mediaAssets.removeIf([](const MediaAsset& a) { return a.id == QStringLiteral("A40"); });
    session.store().setProject(fewer);
    QCoreApplication::processEvents();
    QSet<QString> twoBatches = firstAssets(2 * kBatch);
    twoBatches.remove(QStringLiteral("A40"));
    EXPECT_EQ(started(), twoBatches);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QSet<QString> all = firstAssets(2 * kBatch + 5);
    all.remove(QStringLiteral("A40"));
    EXPECT_EQ(started(), all);
}

// Once the session has closed, the loads not started yet never start.
TEST_F(AssetCacheLoadTest, NothingMoreStartsOnceTheSessionHasClosed)
{
    constexpr int kBatch = AssetCacheLoad::kAssetsPerTurn;
    EditorSession& session = openProjectOf(3 * kBatch);
    session.close();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // Those started may have been cancelled by the close; none came after it.
    EXPECT_TRUE((started() - firstAssets(kBatch)).isEmpty());
}

} // namespace
