#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Media/Management/MediaIngestStore.h"
#include "Media/Management/MediaOfflineStore.h"
#include "Media/Management/MediaProjectEdits.h"
#include "Media/Management/MediaReconnectStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Media/Consolidator/ORYNMediaConsolidatorPanel.h"
#include "Views/Panels/Media/Ingest/ORYNMediaIngestPanel.h"
#include "Views/Panels/Media/Offline/ORYNMediaOfflineHandler.h"
#include "Views/Panels/Media/Proxy/ORYNProxyManagerPanel.h"
#include "Views/Panels/Media/Reconnect/ORYNMediaReconnectPanel.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class MediaPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        media = m_dir->path() + QStringLiteral("/media");
        QDir().mkpath(media);
        present = media + QStringLiteral("/Harbour.mp4");
        QFile::copy(fixtures.colourToneMp4(QStringLiteral("blue"), 440, 1), present);
        Project p = project({timeline(QStringLiteral("T1"), {})});
        p.mediaAssets = {asset(QStringLiteral("a1"), QStringLiteral("Harbour"), present),
                         asset(QStringLiteral("a2"), QStringLiteral("Interview A"),
                               m_dir->path() + QStringLiteral("/gone/Interview.mp4")),
                         asset(QStringLiteral("a3"), QStringLiteral("Drone Pass"),
                               QStringLiteral("/media/nobody/NOCARD/DJI_0001.MP4"))};
        store = makeStore(p);
    }
    static MediaAsset asset(const QString& id, const QString& name, const QString& path)
    {
        MediaAsset a;
        a.id = id;
        a.name = name;
        a.filePath = path;
        a.frameRate = 30;
        a.durationFrames = 30;
        return a;
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    template <class W>
    QPushButton* button(W& panel, const char* name)
    {
        return panel.template findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QString out;
    QString media;
    QString present;
    JobRegistry jobs{2};
    MediaFixtures fixtures{fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
};

} // namespace

TEST_F(MediaPanels, ConsolidatorCopiesTheChosenFilesWithItsButtonsFollowingTheStore)
{
    const QString destination = m_dir->path() + QStringLiteral("/Bundle");
    ORYNMediaConsolidatorPanel panel(*store, jobs, [&](QWidget*, const QString&, bool) { return destination; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.consolidator().isScanning(); }, 600'000));
    panel.syncNow();
    render(&panel, QStringLiteral("media-consolidator-scanned"));
    EXPECT_TRUE(button(panel, "consolidate")->isEnabled());
    button(panel, "changeDestination")->click();
    EXPECT_EQ(panel.consolidator().destinationPath(), destination);
    button(panel, "consolidate")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.consolidator().isCopying(); }, 600'000));
    panel.syncNow();
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Harbour.mp4")));
    EXPECT_TRUE(panel.consolidator().copyErrors().isEmpty());
    EXPECT_EQ(store->mediaAssets().first().filePath, present); // the project is untouched
    render(&panel, QStringLiteral("media-consolidator-done"));
}

TEST_F(MediaPanels, OfflineHandlerHandsOverOnlyCheckedFiles)
{
    QList<std::pair<QString, QString>> handed;
    const QString picked = m_dir->path() + QStringLiteral("/found/Interview.mp4");
    QDir().mkpath(QFileInfo(picked).path());
    QFile::copy(present, picked);
    ORYNMediaOfflineHandler panel(
        *store, jobs,
        [&](const QString& id, const QString& path) {
            handed.append({id, path});
            MediaProjectEdits::relinkAssets(*store, {{id, path}});
        },
        {}, [&](QWidget*, const QString&, bool folder) { return folder ? QString() : picked; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.offlineStore().isScanning(); }, 600'000));
    panel.syncNow();
    ASSERT_EQ(panel.offlineStore().offlineEntries().size(), 2);
    render(&panel, QStringLiteral("media-offline-list"));
    EXPECT_FALSE(button(panel, "reconnectAll")->isEnabled());
    EXPECT_EQ(button(panel, "useProxy"), nullptr); // no proxy exists for either

    button(panel, "locate")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 1; }, 600'000)) << handed.size();
    EXPECT_EQ(handed[0], (std::pair<QString, QString>{QStringLiteral("a2"), picked}));
    EXPECT_EQ(store->mediaAssets()[1].filePath, picked);
    panel.syncNow();
    render(&panel, QStringLiteral("media-offline-reconnected"));
}

TEST_F(MediaPanels, OfflineHandlerSaysAllOnlineWithoutMissingFiles)
{
    Project p = *store->project();
    p.mediaAssets = {p.mediaAssets.first()};
    store = makeStore(p);
    ORYNMediaOfflineHandler panel(*store, jobs, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.offlineStore().isScanning(); }, 600'000));
    panel.syncNow();
    EXPECT_TRUE(panel.offlineStore().offlineEntries().isEmpty());
    render(&panel, QStringLiteral("media-offline-online"));
}

TEST_F(MediaPanels, ReconnectSearchesAddedFoldersAndRelinksAllFoundByAsset)
{
    const QString backup = m_dir->path() + QStringLiteral("/Backup");
    QDir().mkpath(backup + QStringLiteral("/deep/er"));
    QFile::copy(present, backup + QStringLiteral("/deep/er/Interview.mp4"));
    QHash<QString, QString> applied;
    ORYNMediaReconnectPanel panel(
        *store, jobs, [&](const QHash<QString, QString>& relinks) { applied = relinks; },
        [&](QWidget*, const QString&, bool) { return backup; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.reconnectStore().isLoading(); }, 600'000));
    panel.syncNow();
    render(&panel, QStringLiteral("media-reconnect-missing"));
    EXPECT_FALSE(button(panel, "relinkAll")->isEnabled());
    button(panel, "addLocation")->click();
    button(panel, "search")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.reconnectStore().isSearching(); }, 600'000));
    panel.syncNow();
    EXPECT_EQ(panel.reconnectStore().relinkedCount(), 1);
    render(&panel, QStringLiteral("media-reconnect-found"));
    button(panel, "relinkAll")->click();
    EXPECT_EQ(applied,
              (QHash<QString, QString>{{QStringLiteral("a2"), backup + QStringLiteral("/deep/er/Interview.mp4")}}));
}

TEST_F(MediaPanels, IngestListsSourcesAndHandsOverTheCopies)
{
    const QString card = m_dir->path() + QStringLiteral("/CARD");
    QDir().mkpath(card + QStringLiteral("/DCIM"));
    QFile::copy(present, card + QStringLiteral("/DCIM/C0001.MP4"));
    QFile::copy(fixtures.stillJpeg(), card + QStringLiteral("/DCIM/C0002.JPG"));
    auto ingest = std::make_unique<MediaIngestStore>(jobs);
    ingest->setMediaFolder(m_dir->path() + QStringLiteral("/Project/media"));
    QList<IngestedFile> handed;
    ORYNMediaIngestPanel panel(
        *store, std::move(ingest),
        [&](const QList<IngestSource>&, const QList<IngestedFile>& files) {
            handed = files;
            MediaProjectEdits::addIngestedFiles(*store, files);
        },
        [&](QWidget*, const QString&, bool) { return card; });
    panel.syncNow();
    render(&panel, QStringLiteral("media-ingest-empty"));
    EXPECT_FALSE(button(panel, "startIngest")->isEnabled());
    EXPECT_FALSE(button(panel, "addDemoSources")->isHidden()) << "offered while nothing is listed";
    button(panel, "addSource")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.ingestStore().sources().size() == 1; }, 600'000))
        << panel.ingestStore().sources().size();
    panel.syncNow();
    render(&panel, QStringLiteral("media-ingest-ready"));
    EXPECT_TRUE(button(panel, "addDemoSources")->isHidden());
    IngestOptions options = panel.ingestStore().options();
    options.createProxies = false;
    panel.ingestStore().setOptions(options);
    button(panel, "startIngest")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.ingestStore().isIngesting(); }, 600'000));
    panel.syncNow();
    render(&panel, QStringLiteral("media-ingest-complete"));
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(store->mediaAssets().size(), 5);
    EXPECT_EQ(store->mediaAssets().last().filePath, handed.last().path);
    EXPECT_GT(store->mediaAssets()[3].durationFrames, 0);
}

TEST_F(MediaPanels, ProxyManagerGeneratesOnlyIdleMissingProxiesAndFilters)
{
    store->updateAssetProxyPath(QStringLiteral("a1"), m_dir->path() + QStringLiteral("/a1_proxy.mov"));
    QMap<QString, double> running{{QStringLiteral("a3"), 0.999}};
    QStringList asked;
    QList<std::pair<QString, std::optional<bool>>> modes;
    ORYNProxyManagerPanel::Callbacks callbacks;
    callbacks.onGenerateProxy = [&](const QString& id) {
        asked << id;
        running.insert(id, 0.0);
    };
    callbacks.onUseProxyToggle = [&](const QString& id, std::optional<bool> mode) { modes.append({id, mode}); };
    callbacks.progress = [&] { return running; };
    ORYNProxyManagerPanel panel(*store, callbacks);
    panel.syncNow();
    EXPECT_EQ(panel.countText(), QStringLiteral("1 of 3 assets have proxies"));
    render(&panel, QStringLiteral("media-proxy-manager"));
    panel.generateAllMissing();
    EXPECT_EQ(asked, QStringList{QStringLiteral("a2")}); // a3 is already generating
    panel.generateAllMissing();
    EXPECT_EQ(asked.size(), 1);

    panel.setSearch(QStringLiteral("INTER"));
    EXPECT_NE(panel.findChild<QPushButton*>(QStringLiteral("clearSearch")), nullptr);
    panel.setSearch(QStringLiteral("nothing like it"));
    render(&panel, QStringLiteral("media-proxy-manager-nomatch"));
    EXPECT_EQ(panel.countText(), QStringLiteral("1 of 3 assets have proxies"));
}

TEST_F(MediaPanels, PanelsAtWorkShowProgressAndCancel)
{
    // Each worker waits at a gate the test opens after the picture is taken (and
    // that opens itself should the test stop early).
    struct Gate {
        std::atomic<bool> open{false};
        ~Gate() { release(); }
        void release()
        {
            open = true;
            open.notify_all();
        }
    } gateState;
    const auto gate = [&gateState] { gateState.open.wait(false); };

    ORYNMediaConsolidatorPanel consolidator(*store, jobs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !consolidator.consolidator().isScanning(); }, 600'000));
    consolidator.consolidator().setDestinationPath(m_dir->path() + QStringLiteral("/Bundle"));
    consolidator.consolidator().setFreeSpace([&](const QString&) {
        gate();
        return std::optional<qint64>();
    });
    consolidator.consolidator().consolidate();
    consolidator.syncNow();
    EXPECT_FALSE(consolidator.findChild<QPushButton*>(QStringLiteral("cancelButton"))->isHidden());
    render(&consolidator, QStringLiteral("media-consolidator-copying"));

    const QString card = m_dir->path() + QStringLiteral("/CARD");
    QDir().mkpath(card);
    QFile::copy(present, card + QStringLiteral("/C0001.MP4"));
    auto ingest = std::make_unique<MediaIngestStore>(jobs);
    ingest->setMediaFolder(m_dir->path() + QStringLiteral("/Project/media"));
    ingest->setCopyHook([&](const QString&) { gate(); });
    ORYNMediaIngestPanel panel(*store, std::move(ingest), {}, [&](QWidget*, const QString&, bool) { return card; });
    button(panel, "addSource")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.ingestStore().sources().size() == 1; }, 600'000))
        << panel.ingestStore().sources().size();
    panel.ingestStore().startIngest();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel.ingestStore().sources()[0].status == IngestSource::IngestStatus::copying; }, 600'000));
    panel.syncNow();
    render(&panel, QStringLiteral("media-ingest-copying"));

    gateState.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !consolidator.consolidator().isCopying(); }, 600'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.ingestStore().isIngesting(); }, 600'000));
    EXPECT_EQ(panel.ingestStore().sources()[0].status, IngestSource::IngestStatus::complete);
}
