#include "Platform/Foundation/MainThreadDelivery.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

// A result that is already there when the caller asks for it still arrives on a
// later turn, so the caller finishes starting the work first.
TEST(MainThreadDelivery, AFinishedResultArrivesOnALaterTurn)
{
    QList<int> got;
    MainThreadDelivery::later(QtFuture::makeReadyFuture(7), [&](int v) { got.append(v); });
    bool voidDone = false;
    MainThreadDelivery::later(QtFuture::makeReadyFuture(), [&] { voidDone = true; });
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(voidDone);
    QCoreApplication::processEvents();
    EXPECT_EQ(got, QList<int>{7});
    EXPECT_TRUE(voidDone);
}

TEST(MainThreadDelivery, AResultFromAWorkerIsDeliveredOnTheMainThread)
{
    QPromise<QString> promise;
    QThread* deliveredOn = nullptr;
    QString got;
    QFuture<void> posted = MainThreadDelivery::later(promise.future(), [&](QString v) {
        deliveredOn = QThread::currentThread();
        got = v;
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        promise.start();
        promise.addResult(QStringLiteral("done"));
        promise.finish();
    }));
    worker->start();
    worker->wait();
    // Waiting here, with no event delivered, must not hang.
    posted.waitForFinished();
    EXPECT_TRUE(got.isEmpty()) << "delivered on a later turn of the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(got, QStringLiteral("done"));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST(MainThreadDelivery, ACancelledFutureDeliversNothing)
{
    QPromise<int> promise;
    bool delivered = false;
    MainThreadDelivery::later(promise.future(), [&](int) { delivered = true; });
    promise.start();
    promise.future().cancel();
    promise.finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
} // namespace oryn
