#pragma once

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/ThumbnailCache.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include <QTest>

#include <memory>

namespace oryn::test {

/// `count` assets with varied names, types, ratings, keywords and sizes; every
/// third one audio, every seventh an image; the file paths do not exist.
inline QList<MediaAsset> generatedAssets(int count)
{
    static const char* subjects[] = {"Beach", "Interview", "Drone", "City", "Forest", "Studio", "Crowd", "Night"};
    static const char* codecs[] = {"avc1", "hevc", "prores", "vp9", "mp4v"};
    QList<MediaAsset> out;
    for (int i = 0; i < count; ++i) {
        MediaAsset a;
        a.id = QStringLiteral("asset-%1").arg(i, 4, 10, QLatin1Char('0'));
        const bool audio = i % 3 == 2, image = i % 7 == 6;
        a.type = image ? NLEMediaAssetType::image : audio ? NLEMediaAssetType::audio : NLEMediaAssetType::video;
        const QString ext = image ? QStringLiteral("jpg") : audio ? QStringLiteral("wav") : QStringLiteral("mov");
        a.name = QStringLiteral("%1 %2.%3").arg(QString::fromUtf8(subjects[i % 8])).arg(i + 1).arg(ext);
        a.filePath = QStringLiteral("/nonexistent/media/") + a.name;
        a.frameRate = 30;
        a.durationFrames = 30 * (3 + (i * 37) % 400);
        if (!audio) {
            static const qint64 widths[] = {3840, 1920, 1280, 7680, 640, 2560};
            a.width = widths[i % 6];
            a.height = a.width.value() * 9 / 16;
            a.codec = QString::fromUtf8(codecs[i % 5]);
        }
        a.assetRating = i % 11 == 3 ? AssetRangeRating::favorite : AssetRangeRating::unrated;
        if (i % 5 == 1)
            a.assetKeywords = {QStringLiteral("b-roll")};
        if (i % 9 == 4)
            a.assetKeywords = {QStringLiteral("interview"), QStringLiteral("wide"), QStringLiteral("day"),
                               QStringLiteral("exterior"), QStringLiteral("hero")};
        out.append(a);
    }
    return out;
}

/// A store over a project with the given media and a timeline that uses a few of
/// them, a thumbnail cache that serves synthetic filmstrips, private defaults and a
/// fake clock.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynDesktopLook::install();
        m_dir = makeTempDir();
        m_defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini"));
        m_thumbnails = std::make_unique<ThumbnailCache>([](const QUrl& url) {
            return std::optional<QList<QImage>>(syntheticFilmstrip(4 + int(qHash(url.path()) % 6)));
        });
    }

    void makeStore(const QList<MediaAsset>& assets)
    {
        QList<Clip> storyline;
        for (int i = 0; i < std::min<int>(3, int(assets.size())); ++i) {
            Clip c = clip(QStringLiteral("clip-%1").arg(i), i * 60, 60);
            c.assetId = assets[i].id;
            if (i == 0)
                c.editDetails().colorLabel = QStringLiteral("red");
            storyline.append(c);
        }
        if (!assets.isEmpty()) {
            Clip again = clip(QStringLiteral("clip-again"), 180, 60);
            again.assetId = assets[0].id;
            storyline.append(again);
        }
        Project p = project({timeline(QStringLiteral("T1"), storyline)});
        p.mediaAssets = assets;
        m_store = std::make_unique<EditorStore>(p, m_defaults.get());
        m_store->analysis().setClipQualityReports(
            {{QStringLiteral("clip-1"), {QStringLiteral("clip-1"), ExposureFlag::normal, 0.9, 0.8}}});
    }

    ORYNBrowserPanel& makePanel(BrowserPanelCallbacks callbacks = {})
    {
        BrowserPanelBindings b;
        b.selectedAssetID = Binding<QString>::to(m_selection);
        b.viewMode = Binding<ORYNBrowserViewMode>::to(m_viewMode);
        b.favoriteIDs = [this] { return m_favorites; };
        b.sidebarFilter = [this] { return m_sidebarFilter; };
        b.sidebarSection = [this] { return m_section; };
        if (!callbacks.revealFile)
            callbacks.revealFile = [this](const QUrl& url) { m_revealed.append(url); };
        m_panel = std::make_unique<ORYNBrowserPanel>(*m_store, *m_thumbnails, b, std::move(callbacks), m_defaults.get(),
                                                     &m_clock);
        m_panel->resize(320, 600);
        return *m_panel;
    }

    /// Waits until the filmstrips asked for are in the cache, then brings the panel up to date.
    void settle()
    {
        // A sync builds the tiles on screen, which ask for their filmstrips: repeat
        // until a sync asks for nothing new.
        for (int round = 0; round < 5; ++round) {
            m_panel->flush();
            if (m_thumbnails->loading().isEmpty())
                break;
            EXPECT_TRUE(QTest::qWaitFor([this] { return m_thumbnails->loading().isEmpty(); }, 600'000));
            QCoreApplication::processEvents();
        }
        m_panel->flush();
    }

    // The clock outlives every view that schedules on it.
    FakeScheduler m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
    std::unique_ptr<EditorStore> m_store;
    std::unique_ptr<ORYNBrowserPanel> m_panel;
    QString m_selection;
    ORYNBrowserViewMode m_viewMode = ORYNBrowserViewMode::filmstrip;
    QSet<QString> m_favorites;
    QString m_sidebarFilter;
    ORYNSidebarSection m_section = ORYNSidebarSection::libraries;
    QList<QUrl> m_revealed;
};

} // namespace oryn::test
