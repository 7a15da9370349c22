// The video scopes panel measures the pixels of the frame at the playhead as the
// viewer draws it, and follows the playhead.
#include "Core/Store/StoreFixtures.h"

#include "Core/Store/EditorStore.h"
#include "Media/Viewer/VideoScopesStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/VideoScopes/ORYNVideoScopesPanel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

class VideoScopesPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        jobs.shutdown();
        StoreTest::TearDown();
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    void settle(VideoScopesStore& s)
    {
        QSignalSpy changed(&s, &VideoScopesStore::changed);
        while (s.isMeasuring())
            ASSERT_TRUE(changed.wait(600'000));
    }

    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs;
    QString out;
};

TEST_F(VideoScopesPanel, ScopesAreMeasuredFromTheFrameAtThePlayhead)
{
    Project p = test::project({test::timeline(u"T1"_s, {test::clip(u"grey"_s, 0, 60), test::clip(u"bars"_s, 60, 60)})});
    for (const auto& [id, source] :
         {std::pair{"grey", "color=c=0x808080:s=320x180:r=30:d=2"}, {"bars", "smptebars=s=320x180:r=30:d=2"}}) {
        MediaAsset a;
        a.id = QString::fromLatin1(id);
        a.name = a.id;
        a.filePath = fixtures.lavfiH264(u"scopes_%1"_s.arg(a.id), QString::fromLatin1(source));
        a.durationFrames = 60;
        a.width = 320;
        a.height = 180;
        p.mediaAssets.append(a);
    }
    p.timelines[0].primaryStoryline[0].assetId = u"grey"_s;
    p.timelines[0].primaryStoryline[1].assetId = u"bars"_s;
    store = makeStore(p);
    store->seek(10);
    ORYNVideoScopesPanel panel(*store, jobs);
    settle(panel.scopesStore());
    panel.syncNow();
    ASSERT_TRUE(panel.scopesStore().scopes());
    // A mid grey: every waveform sample at its luma, every vectorscope point at the centre.
    for (const auto& column : panel.scopesStore().scopes()->waveformRows)
        for (const double luma : column)
            EXPECT_NEAR(luma, 128 / 255.0, 0.03);
    for (const QPointF& point : panel.scopesStore().scopes()->vectorscopePoints)
        EXPECT_LT(std::hypot(point.x(), point.y()), 0.03);
    EXPECT_EQ(panel.findChild<QLabel*>(u"frameText"_s)->text(), u"frame 10"_s);
    render(&panel, u"video-scopes-waveform-grey"_s);

    // The playhead moves onto the bars: the traces follow.
    store->seek(70);
    settle(panel.scopesStore());
    panel.syncNow();
    ASSERT_TRUE(panel.scopesStore().scopes());
    double spread = 0;
    for (const QPointF& point : panel.scopesStore().scopes()->vectorscopePoints)
        spread = std::max(spread, std::hypot(point.x(), point.y()));
    EXPECT_GT(spread, 0.25) << "the bars' colours lie out toward the targets";
    const auto tabs = panel.findChildren<QPushButton*>(u"scopeTab"_s);
    ASSERT_EQ(tabs.size(), 4);
    const char* names[] = {"waveform", "vectorscope", "histogram", "parade"};
    for (int i = 0; i < 4; ++i) {
        tabs[i]->click();
        panel.scopesStore().setGain(i == 1 ? 2.0 : 1.0);
        panel.syncNow();
        render(&panel, u"video-scopes-%1-bars"_s.arg(QString::fromLatin1(names[i])));
    }
    EXPECT_EQ(panel.scopesStore().activeScope(), ColorScopeType::rgbParade);
    EXPECT_EQ(panel.findChild<QLabel*>(u"gainText"_s)->text(), u"1.0×"_s);

    // Past the end of the timeline there is nothing to measure.
    store->seek(500);
    settle(panel.scopesStore());
    panel.syncNow();
    EXPECT_FALSE(panel.scopesStore().scopes());
    EXPECT_TRUE(panel.findChild<QWidget*>(u"noDataPlaceholder"_s)->isVisibleTo(&panel));
    render(&panel, u"video-scopes-empty"_s);
}

} // namespace
} // namespace oryn
