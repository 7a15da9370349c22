/*
 * Runs the live stream panel over a real stream store and session, with a fake scheduler for
 * elapsed time and a fake pacing clock for the sender. Input goes in through the panel's widgets,
 * and the results are read back from the labels, the stream's configuration and the secret store.
 * Two tests send to a local receiver to cover going live, losing the connection and ending the
 * stream. Two others put a holding wrapper around the secret store, so that the moments while a
 * key is being read or written can be observed. Updates are coalesced, so checks on the panel
 * follow a settle.
 */
#include "Core/Store/EditorStore.h"
#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/LiveStream/LiveStreamFixtures.h"
#include "Export/LiveStream/LiveStreamReceiver.h"
#include "Export/LiveStream/LiveStreamSession.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/FakePacingClock.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/LiveStream/ORYNLiveStreamPanel.h"
#include "support/HeldSecretStore.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

using namespace std::chrono_literals;

// Serves both as the key typed into the panel and as the one the receiver is given, so the two
// must stay the same.
constexpr const char* kKey = "panelKey-31";
// Only a hang waits this long: the stream's clock is the test's, not the machine's.
constexpr int kHangMs = 600'000;

// Shared setup of project, stream, session and panel. The members refer to one another, so they
// are built from the store upwards and taken down from the panel.
class LiveStreamPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(LiveStreamFixtures::oneClipProject(fixtures.movingCard1080p(20), 20, QSize(1280, 720)));
        stream = std::make_unique<LiveStreamStore>(&secrets, clock);
        // The export request is made from the store when the session asks for it, so the store
        // must outlive the session.
        session = std::make_unique<LiveStreamSession>(
            *stream, jobs, clock, [this] { return StoreExportRequest::make(*store); }, [] { return qint64(0); },
            pacing);
        panel = std::make_unique<ORYNLiveStreamPanel>(*session);
    }
    // The panel refers to the session and the session to the stream, so they go in that order.
    // Waiting for the job registry afterwards makes sure no job is still running when the base
    // class and the remaining members are torn down.
    void TearDown() override
    {
        panel.reset();
        session.reset();
        jobs.waitForIdle();
        StoreTest::TearDown();
    }
    // Flushing first lets the pending syncs change the widgets; the layout requests those changes
    // post are then delivered, so a picture taken next has its final geometry.
    void settle()
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Return ends the entry, after which the tests find the key in the secret store. Real key
    // events are used because setText() would not count as an edit by the user.
    void typeKey()
    {
        panel->streamKeyField()->setFocus();
        QTest::keyClicks(panel->streamKeyField(), QString::fromLatin1(kKey));
        QTest::keyClick(panel->streamKeyField(), Qt::Key_Return);
        settle();
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    FakeScheduler clock;
    // The sender's pace: no picture is late, whatever the machine's load.
    std::shared_ptr<FakePacingClock> pacing = std::make_shared<FakePacingClock>();
    InMemorySecretStore secrets;
    // Loading keys and sending streams both take this registry, which is why TearDown() waits on
    // it.
    JobRegistry jobs{2};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<LiveStreamStore> stream;
    std::unique_ptr<LiveStreamSession> session;
    std::unique_ptr<ORYNLiveStreamPanel> panel;
};

TEST_F(LiveStreamPanel, ANewPanelShowsTheDefaultsAndGoLiveWaitsForAKey)
{
    settle();
    EXPECT_FALSE(panel->showsMonitor());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Live Stream"));
    EXPECT_EQ(panel->healthLabel()->text(), QStringLiteral("Idle"));
    EXPECT_TRUE(panel->addressRow()->isHidden());
    // The slider counts hundredths of a megabit per second, so 600 is shown as 6 Mbps.
    EXPECT_EQ(panel->bitrateSlider()->value(), 600);
    EXPECT_EQ(panel->bitrateValue()->text(), QStringLiteral("6 Mbps"));
    EXPECT_EQ(panel->resolutionPicker()->currentText(), QStringLiteral("1080p"));
    EXPECT_EQ(panel->frameRatePicker()->currentText(), QStringLiteral("30 fps"));
    EXPECT_EQ(panel->latencyPicker()->currentText(), QStringLiteral("Normal (~5s)"));
    EXPECT_TRUE(panel->hardwareToggle()->isChecked());
    EXPECT_TRUE(panel->reconnectToggle()->isChecked());
    EXPECT_FALSE(panel->goLiveButton()->isEnabled());
    // The key must not be readable on screen.
    EXPECT_EQ(panel->streamKeyField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(panel->platformCard(2)->isEnabled()) << "Instagram Live";
    EXPECT_FALSE(panel->platformCard(4)->isEnabled()) << "LinkedIn Live";
    renderToGallery(panel.get(), QStringLiteral("live-stream-form"));

    typeKey();
    EXPECT_TRUE(panel->goLiveButton()->isEnabled());
    // The key is read back from the store behind the panel, which shows that typing it saved it
    // and did not just enable the button.
    EXPECT_EQ(secrets.load(QString::fromLatin1(LiveStreamStore::kStreamKeySecret)), QByteArray(kKey));
    // YouTube with no address chosen yet: the reason, and nothing starts.
    QTest::mouseClick(panel->goLiveButton(), Qt::LeftButton);
    settle();
    // The button is enabled by the key alone; a missing address is found on the click and answered
    // with a message.
    EXPECT_FALSE(stream->isLive());
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("Enter the ingest address of the stream."));
}

TEST_F(LiveStreamPanel, ChoosingAPlatformWritesItsAddressAndOnlyCustomShowsTheField)
{
    // Cards are addressed by position: 5 is the custom address, 0 is YouTube and 2 is the disabled
    // Instagram card.
    QTest::mouseClick(panel->platformCard(5), Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel->addressRow()->isHidden());
    EXPECT_EQ(panel->addressField()->text(), QStringLiteral("rtmp://"));
    QTest::keyClicks(panel->addressField(), QStringLiteral("127.0.0.1/live"));
    settle();
    EXPECT_EQ(stream->config().rtmpURL, QStringLiteral("rtmp://127.0.0.1/live"));
    QTest::mouseClick(panel->platformCard(5), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel->addressField()->text(), QStringLiteral("rtmp://")) << "choosing it again writes the preset";
    QTest::mouseClick(panel->platformCard(0), Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->addressRow()->isHidden());
    // The field is hidden for YouTube, yet the address is still written to the configuration,
    // replacing the custom one.
    EXPECT_EQ(stream->config().rtmpURL, *StreamPlatformInfo::ingestPreset(StreamPlatform::youtube));
    QTest::mouseClick(panel->platformCard(2), Qt::LeftButton);
    settle();
    // Card 2 is disabled, so the click on it leaves the platform as it was.
    EXPECT_EQ(stream->config().platform, StreamPlatform::youtube);
    panel->resolutionPicker()->setCurrentIndex(0);
    panel->frameRatePicker()->setCurrentIndex(2);
    panel->latencyPicker()->setCurrentIndex(0);
    panel->bitrateSlider()->setValue(1240);
    settle();
    EXPECT_EQ(stream->config().resolution, QStringLiteral("720p"));
    EXPECT_EQ(stream->config().frameRate, 60);
    EXPECT_EQ(stream->config().latency, StreamLatency::ultraLow);
    // 1240 hundredths are 12.4 Mbps. The configuration keeps the fraction while the label rounds
    // it to 12.
    EXPECT_DOUBLE_EQ(stream->config().videoBitrateMbps, 12.4);
    EXPECT_EQ(panel->bitrateValue()->text(), QStringLiteral("12 Mbps"));
}

// Two clocks are at work: the scheduler drives the elapsed time and the pacing clock drives the
// sender, so 65 s can pass on the label while the stream is held at 3 s.
TEST_F(LiveStreamPanel, LiveShowsTheMeasuredMonitorOutlivesThePanelAndShowsADrop)
{
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("got.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start());
    QTest::mouseClick(panel->platformCard(5), Qt::LeftButton);
    settle();
    panel->addressField()->setText(receiver.ingest());
    // setText() does not emit textEdited, so the signal is raised by hand to make the panel take
    // the address as typed.
    Q_EMIT panel->addressField()->textEdited(receiver.ingest());
    panel->resolutionPicker()->setCurrentIndex(0);
    // 200 stands for 2 Mbps.
    panel->bitrateSlider()->setValue(200);
    typeKey();
    // The stream waits three seconds in until the receiver is gone.
    pacing->holdAt(3s);
    QTest::mouseClick(panel->goLiveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(stream->isLive()) << panel->messageLabel()->text().toStdString();
    EXPECT_TRUE(panel->showsMonitor());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("LIVE"));
    EXPECT_EQ(panel->elapsedLabel()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(panel->broadcastingLabel()->text(), QStringLiteral("Broadcasting to Custom RTMP"));
    EXPECT_EQ(panel->goLiveButton()->text(), QStringLiteral("End Stream"));
    EXPECT_EQ(panel->tileValue(QStringLiteral("Viewers"))->text(), QStringLiteral("—")) << "no source of viewers";
    // 65,000 ms are 1:05 on the label.
    clock.advance(65'000);
    settle();
    EXPECT_EQ(panel->elapsedLabel()->text(), QStringLiteral("1:05"));
    // Also ends when sending stops, so a stream that failed early is reported by the next line at
    // once instead of after the full hang limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacing->isHeld() || !session->isSending(); }, kHangMs));
    ASSERT_TRUE(pacing->isHeld()) << panel->messageLabel()->text().toStdString();
    // The readings of the three seconds reach the panel.
    QCoreApplication::sendPostedEvents();
    settle();
    // The reading may have no value yet; counting that as 0 makes the check fail cleanly before
    // the value is dereferenced below.
    EXPECT_GT(stream->bitrateMbps().value_or(0), 0.5);
    EXPECT_EQ(panel->tileValue(QStringLiteral("Bitrate"))->text(),
              QStringLiteral("%1 Mbps").arg(*stream->bitrateMbps(), 0, 'f', 1));
    EXPECT_EQ(panel->tileValue(QStringLiteral("Dropped"))->text(), QStringLiteral("0 f"));
    EXPECT_EQ(panel->tileValue(QStringLiteral("FPS"))->text(), QStringLiteral("30"));
    renderToGallery(panel.get(), QStringLiteral("live-stream-monitor"));

    // Hiding the panel leaves the broadcast on air; a new panel shows it.
    panel.reset();
    // The session and the stream belong to the fixture and not to the panel, so destroying the
    // panel ends neither.
    EXPECT_TRUE(stream->isLive());
    panel = std::make_unique<ORYNLiveStreamPanel>(*session);
    settle();
    EXPECT_TRUE(panel->showsMonitor());

    // The receiver goes while the sender is held, and the sender is let go after that, so it is
    // sure to run into the dead connection.
    receiver.kill();
    pacing->runFreely();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stream->streamHealth() == StreamHealth::dropped; }, kHangMs));
    settle();
    EXPECT_EQ(panel->healthLabel()->text(), QStringLiteral("Dropped"));
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("Connection lost. Reconnecting in 1 s…"));
    renderToGallery(panel.get(), QStringLiteral("live-stream-dropped"));

    // During the wait for a reconnect the button still ends the stream. It must also cancel the
    // pending attempt, or the broadcast would come back by itself.
    QTest::mouseClick(panel->goLiveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(stream->isLive());
    EXPECT_FALSE(panel->showsMonitor());
    EXPECT_FALSE(session->reconnectingIn());
    EXPECT_EQ(panel->goLiveButton()->text(), QStringLiteral("Go Live"));
}

// Opening the panel never waits for the keyring: the key field says it is being
// read and "Go Live" waits, then the stored key comes in.
TEST_F(LiveStreamPanel, TheStoredKeyArrivesWhileThePanelShowsItPending)
{
    // Saved through the inner store, so the key is there before the holding wrapper is in use.
    ASSERT_TRUE(secrets.save(QString::fromLatin1(LiveStreamStore::kStreamKeySecret), "stored-key-5"));
    // The wrapper signals when a load has entered it and then waits to be released, which keeps
    // the key pending for as long as the test needs.
    test::HeldSecretStore held(secrets);
    LiveStreamStore heldStream(&held, clock);
    LiveStreamSession heldSession(
        heldStream, jobs, clock, [this] { return StoreExportRequest::make(*store); }, [] { return qint64(0); });
    // With a platform and its address chosen, the pending key is what keeps "Go Live" disabled.
    heldStream.choosePlatform(StreamPlatform::twitch);
    heldStream.loadKey(jobs);
    ORYNLiveStreamPanel pending(heldSession);
    // Blocks until the job is inside the load, so the checks below cannot run before the read has
    // begun.
    held.entered.acquire();
    settle();
    EXPECT_FALSE(pending.streamKeyField()->isEnabled());
    EXPECT_EQ(pending.streamKeyField()->placeholderText(), QStringLiteral("Reading the stream key from the keyring…"));
    EXPECT_FALSE(pending.goLiveButton()->isEnabled());
    renderToGallery(&pending, QStringLiteral("live-stream-key-pending"));
    held.release.release();
    QEventLoop loop;
    // The connection is made before the pending state is tested, so a key that arrives in between
    // is not missed.
    QObject::connect(&heldStream, &LiveStreamStore::changed, &loop, [&] {
        if (!heldStream.isKeyPending())
            loop.quit();
    });
    // A fallback: if the key does not come, the loop ends after 30 s and the expectations below
    // fail instead of the test hanging.
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    // If the key is already in, no further change may come to quit the loop, so it is not entered.
    if (heldStream.isKeyPending())
        loop.exec();
    settle();
    EXPECT_TRUE(pending.streamKeyField()->isEnabled());
    EXPECT_EQ(pending.streamKeyField()->text(), QStringLiteral("stored-key-5"));
    EXPECT_TRUE(pending.goLiveButton()->isEnabled());
}

} // namespace

// "Go Live" pressed while a key just typed is written to the keyring says so and
// goes live once the keyring has it.
TEST_F(LiveStreamPanel, GoLiveWaitsForTheTypedKeyToBeWrittenThenStarts)
{
    // The receiver is given the key that is typed further down, so the stream can start once the
    // key is saved.
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("saved.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start());
    test::HeldSecretStore held(secrets);
    LiveStreamStore heldStream(&held, clock);
    LiveStreamSession heldSession(
        heldStream, jobs, clock, [this] { return StoreExportRequest::make(*store); }, [] { return qint64(0); });
    heldStream.loadKey(jobs);
    // Released ahead of time, so this load passes straight through; the test is about holding the
    // save.
    held.release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heldStream.isKeyPending(); }, 600'000));
    ORYNLiveStreamPanel waiting(heldSession);
    QTest::mouseClick(waiting.platformCard(5), Qt::LeftButton);
    settle();
    waiting.addressField()->setText(receiver.ingest());
    Q_EMIT waiting.addressField()->textEdited(receiver.ingest());
    waiting.resolutionPicker()->setCurrentIndex(0);
    // Set after the load has finished and before the key is entered, so the first save is the one
    // that is held.
    held.holdSaves = true;
    waiting.streamKeyField()->setText(QString::fromLatin1(kKey));
    QTest::mouseClick(waiting.goLiveButton(), Qt::LeftButton);
    // Waits until the save is inside the store, so the message is checked while the write is
    // certainly in progress.
    held.saveEntered.acquire();
    settle();
    EXPECT_FALSE(heldStream.isLive());
    EXPECT_EQ(waiting.messageLabel()->text(), QStringLiteral("Saving the stream key to the keyring…"));
    renderToGallery(&waiting, QStringLiteral("live-stream-key-saving"));
    held.saveRelease.release();
    // No second click is made: the first one is remembered and the stream starts once the save
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldStream.isLive(); }, 600'000))
        << waiting.messageLabel()->text().toStdString();
    EXPECT_EQ(secrets.load(QString::fromLatin1(LiveStreamStore::kStreamKeySecret)), QByteArray(kKey));
    // The stream, session and panel are local to this test and are destroyed before TearDown(), so
    // the broadcast is ended here.
    heldSession.endStream();
    settle();
    EXPECT_FALSE(heldStream.isLive());
}
