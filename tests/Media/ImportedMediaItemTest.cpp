/*
 * Checks how imported media items compare and hash, and how the library view model handles a
 * hydration task and its change signal. Items come from a builder with a fixed identity, so a
 * difference between two of them can only come from the thumbnail, samples or duration passed in.
 * The view model tests hold their own promise in place of real work and count signals with a plain
 * integer.
 */
#include "Core/Models/Media/ImportedMediaItem.h"
#include "Media/MediaLibraryViewModel.h"

#include <QPromise>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The id is a constant and not a fresh QUuid, so two calls with the same arguments give equal
// items.
ImportedMediaItem makeItem(std::optional<QByteArray> thumbnail = std::nullopt, QList<float> samples = {0.5f, 1.0f},
                           double seconds = 0.0)
{
    return ImportedMediaItem(QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")),
                             QUrl::fromLocalFile(QStringLiteral("/media/a.mov")), QStringLiteral("a.mov"), seconds,
                             1920, 1080, 24.0, true, std::move(thumbnail), std::move(samples));
}

TEST(ImportedMediaItem, EqualityAndHashCoverEveryField)
{
    EXPECT_EQ(makeItem(), makeItem());
    EXPECT_EQ(qHash(makeItem()), qHash(makeItem()));
    EXPECT_NE(makeItem(), makeItem(std::nullopt, {0.5f, 0.9f}));
    EXPECT_NE(makeItem(), makeItem(QByteArray())); // present (even empty) vs absent
    EXPECT_NE(makeItem(QByteArray("a")), makeItem(QByteArray("b")));
    EXPECT_EQ(makeItem(QByteArray("png")), makeItem(QByteArray("png")));
    // -0.0 equals 0.0, so both must hash alike.
    EXPECT_EQ(makeItem(std::nullopt, {0.0f}, 0.0), makeItem(std::nullopt, {-0.0f}, -0.0));
    EXPECT_EQ(qHash(makeItem(std::nullopt, {0.0f}, 0.0)), qHash(makeItem(std::nullopt, {-0.0f}, -0.0)));
    // A NaN sample equals nothing, not even the same bits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(makeItem(std::nullopt, {nan}), makeItem(std::nullopt, {nan}));
}

TEST(MediaLibraryViewModel, ReleasingTheStoreCancelsTheHydrationTask)
{
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    // The promise stays unfinished until the end of the test, so a cancelled future below can only
    // be the store's doing.
    promise.start();
    {
        MediaLibraryViewModel store;
        const QUuid before = store.mediaHydrationRunID();
        EXPECT_NE(store.beginMediaHydration(future), before);
        EXPECT_FALSE(future.isCanceled());
    }
    EXPECT_TRUE(future.isCanceled());
    promise.finish();

    // No task held: releasing does nothing more.
    {
        MediaLibraryViewModel store;
    }
}

TEST(MediaLibraryViewModel, SettersNotifyOnlyOnChange)
{
    MediaLibraryViewModel store;
    int notifications = 0;
    QObject::connect(&store, &MediaLibraryViewModel::changed, [&] { ++notifications; });
    store.setImporting(true);
    store.setImporting(true);
    store.setItems({makeItem()});
    store.setImportPerformanceMode(AppPerformanceMode::economy);
    // Four calls give three signals: the second setImporting(true) repeats the current value and
    // is silent.
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(store.items().size(), 1);
}

} // namespace
} // namespace oryn
