// Pausing the render queue on battery, against a stand-in UPower service on a
// private bus of the test's own (a dbus-daemon it starts and stops).

#include "Core/Services/RenderQueue.h"

#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Power/BatteryMonitor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <atomic>

namespace oryn {
namespace {

/// The part of UPower the monitor reads: the OnBattery property, with its
/// change notice.
class FakeUPower : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    explicit FakeUPower(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }
    bool onBattery() const { return m_onBattery; }
    void setOnBattery(bool value)
    {
        // The value changes before the signal is sent, so a client that reads the property again
        // on the signal gets the new state.
        m_onBattery = value;
        QDBusMessage notice = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/UPower"),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The signal's three arguments are the interface, the changed values and the names of
        // properties that must be read again. The value travels in the map, so the third list is
        // empty, but it still has to be there to complete the signature.
        notice << QStringLiteral("org.freedesktop.UPower") << QVariantMap{{QStringLiteral("OnBattery"), value}}
               << QStringList();
        m_bus.send(notice);
    }

private:
    QDBusConnection m_bus;
    bool m_onBattery = false;
};

class RenderQueueBattery : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is missing (package dbus)";
        // With --nofork the daemon stays the direct child of this QProcess, so TearDown can kill
        // it. Its address arrives on standard output.
        m_daemon.start(daemon,
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        QByteArray line;
        // One read may bring only part of the address, so pieces are joined until the line break.
        // The loop also ends when no more output comes, for example because the daemon has exited.
        while (!line.contains('\n') && m_daemon.waitForReadyRead(600'000))
            line += m_daemon.readAllStandardOutput();
        address = QString::fromUtf8(line.trimmed());
        ASSERT_FALSE(address.isEmpty());
        // Qt keeps this connection under its name, which lets a test and TearDown reach the same
        // connection later.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-upower"));
        ASSERT_TRUE(service.isConnected());
        upower = std::make_unique<FakeUPower>(service);
        // The object is exported before the service name is claimed, so a client that sees the
        // name appear finds the property behind it.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/UPower"), upower.get(),
                                           QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.UPower")));
    }
    void TearDown() override
    {
        registry.waitForIdle();
        // The object holds a copy of the connection, and a bus connection closes only once its
        // last copy is gone, so the object goes first.
        upower.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-upower"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    QProcess m_daemon;
    QString address;
    std::unique_ptr<FakeUPower> upower;
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry registry;
};

TEST_F(RenderQueueBattery, NoJobStartsOnBatteryWhileRunningOnesFinish)
{
    BatteryMonitor monitor(address);
    QSignalSpy answered(&monitor, &BatteryMonitor::onBatteryChanged);
    // The first answer counts as a change even though it is false: before it the state is unknown.
    ASSERT_TRUE(answered.wait(600'000));
    EXPECT_EQ(monitor.onBattery(), false);

    RenderQueue queue(dir->filePath(QStringLiteral("queue")), registry);
    queue.setPauseOnBattery(true);
    queue.followBattery(monitor);
    // The worker runs on another thread than the test, so both flags are atomic.
    std::atomic<int> runs = 0;
    std::atomic<bool> release = false;
    queue.setWorker(RenderJobKind::thumbnails, [&](const RenderQueueJob&, JobContext& context) -> RenderJobOutcome {
        ++runs;
        while (!release && !context.isCancelled())
            QThread::msleep(2); // the worker's own wait
        return {};
    });
    RenderQueueJob job;
    job.kind = RenderJobKind::thumbnails;
    const QString first = queue.add(job);
    const QString second = queue.add(job);
    queue.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 600'000));

    upower->setOnBattery(true);
    // The notice must have crossed the bus and reached the queue before the worker is released;
    // otherwise the second job could start before the hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.isHeldByBattery(); }, 600'000));
    release = true; // the running job finishes; the next one waits for mains power
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.job(first)->state == RenderJobState::complete; }, 600'000));
    // Gives a wrongly started second job the chance to show itself before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(queue.job(second)->state, RenderJobState::queued);
    EXPECT_EQ(runs, 1);

    upower->setOnBattery(false);
    // The release flag is still true, so the second run ends at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.job(second)->state == RenderJobState::complete; }, 600'000));
    EXPECT_EQ(runs, 2);

    // Without the option the battery holds nothing back.
    queue.setPauseOnBattery(false);
    upower->setOnBattery(true);
    // The wait is on the monitor because the queue's own hold is not expected to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.onBattery() == true; }, 600'000));
    const QString third = queue.add(job);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.job(third)->state == RenderJobState::complete; }, 600'000));
}

TEST_F(RenderQueueBattery, WithoutUPowerTheStateStaysUnknownAndNothingIsHeld)
{
    // This gets the connection made in SetUp and gives up only the name. The bus keeps running, so
    // the monitor can connect but finds no service to ask.
    QDBusConnection::connectToBus(address, QStringLiteral("fake-upower"))
        .unregisterService(QStringLiteral("org.freedesktop.UPower"));
    BatteryMonitor monitor(address);
    RenderQueue queue(dir->filePath(QStringLiteral("queue")), registry);
    queue.setPauseOnBattery(true);
    queue.followBattery(monitor);
    QSignalSpy asked(&monitor, &BatteryMonitor::queried);
    // With no answer the state does not change, so the end of the query is awaited instead of a
    // change.
    ASSERT_TRUE(asked.wait(600'000));
    EXPECT_FALSE(monitor.onBattery());
    EXPECT_FALSE(queue.isHeldByBattery());
}

} // namespace
} // namespace oryn

#include "RenderQueueBatteryTest.moc"
