/*
 * Writes pictures and damaged or oversized files to a temporary folder and checks what the
 * thumbnail loader makes of them. The first test calls the direct read, where a refusal is a null
 * image; the second goes through request and the loaded signal, pumping events until the answers
 * are in.
 */
#include "App/Launch/ProjectThumbnailLoader.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ProjectThumbnailLoader, ReadsOnlySmallRegularPicturesScaledToFill)
{
    const auto dir = test::makeTempDir();
    const QString good = dir->filePath(QStringLiteral("good.png"));
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(good));
    const QString text = dir->filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QString huge = dir->filePath(QStringLiteral("huge.png"));
    // One bit per pixel and two rows keep the oversized picture cheap to make.
    QImage wide(ProjectThumbnailLoader::kMaxPixels + 1, 2, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(huge));
    const QString big = dir->filePath(QStringLiteral("big.bmp"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing an empty file sets its length without writing data, here one byte past the
        // limit.
        ASSERT_TRUE(f.resize(ProjectThumbnailLoader::kMaxBytes + 1));
    }

    const QImage scaled = ProjectThumbnailLoader::read(good, QSize(400, 180));
    ASSERT_FALSE(scaled.isNull());
    // The larger ratio wins: 400/1600 is 0.25 and 180/900 is 0.2, so 900 rows become 225.
    EXPECT_EQ(scaled.size(), QSize(400, 225)); // fills 400 x 180, never smaller
    for (const QString& path : {text, huge, big, dir->path(), dir->filePath(QStringLiteral("missing.png")), QString()})
        EXPECT_TRUE(ProjectThumbnailLoader::read(path, QSize(400, 180)).isNull()) << path.toStdString();
}

TEST(ProjectThumbnailLoader, DeliversOnTheLoadersThreadOncePerRequest)
{
    const auto dir = test::makeTempDir();
    const QString good = dir->filePath(QStringLiteral("good.png"));
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    ProjectThumbnailLoader loader;
    QList<QPair<QString, bool>> results;
    // Connected without a receiver object, the lambda runs directly in the emitting thread, so the
    // thread check sees where the signal came from.
    QObject::connect(&loader, &ProjectThumbnailLoader::loaded, [&](const QString& path, const QImage& image) {
        EXPECT_EQ(QThread::currentThread(), loader.thread());
        results.append({path, !image.isNull()});
    });
    loader.request(good, QSize(32, 18));
    loader.request(good, QSize(32, 18)); // shared with the first
    loader.request(dir->filePath(QStringLiteral("missing.png")), QSize(32, 18));
    QDeadlineTimer deadline(600'000); // ends when the loads do; only a fault waits it out
    while ((results.size() < 2 || loader.isLoading()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass lets a surplus delivery show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 2);
    EXPECT_TRUE(results.contains(qMakePair(good, true)));
    EXPECT_TRUE(results.contains(qMakePair(dir->filePath(QStringLiteral("missing.png")), false)));
}

} // namespace
} // namespace oryn
