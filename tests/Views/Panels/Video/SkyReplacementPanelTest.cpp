// The sky replacement panel: its opening state, a real detection of a clip's
// sky, the preset rows and the hand-over.
#include "Core/Store/Looks/SkyReplacementStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/SkyReplacement/ORYNSkyReplacementPanel.h"
#include "Views/Panels/Video/SkyReplacement/SkyPresetTile.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;

// Holds the job registry that the panel's detection runs on. The registry is a member, so it
// outlives the panel, a local of the test body, and TearDown shuts it down once that local is
// gone.
class SkyReplacementPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    void TearDown() override { jobs.shutdown(); }
    // Shows the panel and saves it at single and double scale. The posted layout requests are
    // delivered first, or the picture could show rows at their old places. A failed ASSERT here
    // leaves only this helper, and the test goes on.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    JobRegistry jobs;
    QString out;
};

TEST_F(SkyReplacementPanelTest, DetectsTheSkyShowsThePresetsAndHandsTheChoiceOver)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // A smooth blue sky over noisy ground, the horizon at row 80.
    const QString clip = fixtures.make(u"sky_panel_day_2s_v1.mp4"_s, [](const QString& path) {
        // Row 0 is (70, 130, 200) and row 79 is (149, 209, 226), a smooth gradient without noise.
        // Below it random(1) draws a new value per pixel, so red lies between 60 and 180.
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             "nullsrc=s=320x180:d=2:r=30,geq=r='if(lt(Y\\,80)\\,70+Y\\,60+120*random(1))':"
             "g='if(lt(Y\\,80)\\,130+Y\\,80+120*random(1))':b='if(lt(Y\\,80)\\,200+Y/3\\,30+60*random(1))'",
             "-c:v", "libx264", "-pix_fmt", "yuv420p", path});
    });
    ASSERT_FALSE(clip.isEmpty());
    ClipAnalysisSource source;
    source.filePath = clip;
    source.durationSeconds = 2;
    QList<std::tuple<QString, double, double>> handed;
    ORYNSkyReplacementPanel panel(
        jobs, [&] { return std::optional(source); },
        [&](const SkyPreset& p, double e, double l) {
            handed.append({p.name, e, l});
        });
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"No sky detected yet"_s);
    // isVisibleTo() asks whether the label would show along with the panel; isVisible() would be
    // false for any widget of a panel that is not shown yet.
    EXPECT_FALSE(panel.findChild<QLabel*>(u"confidenceText"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.tiles().front()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.replaceButton()->isEnabled());
    render(&panel, u"sky-replacement-open"_s);
    EXPECT_EQ(panel.categoryHeadings(),
              (QStringList{u"Golden Hour"_s, u"Dramatic"_s, u"Night"_s, u"Storm"_s, u"Clear Day"_s}));

    panel.detectButton()->click();
    panel.syncNow();
    EXPECT_FALSE(panel.detectButton()->isEnabled());
    SkyReplacementStore& store = panel.skyStore();
    // Entered only while the job runs: after its last signal nothing would quit the loop. The
    // signal carries no state, so the slot asks the store each time and stays through signals sent
    // during the run.
    if (store.isDetecting()) {
        QEventLoop loop;
        QObject::connect(&store, &SkyReplacementStore::changed, &loop, [&] {
            if (!store.isDetecting())
                loop.quit();
        });
        loop.exec();
    }
    panel.syncNow();
    ASSERT_TRUE(store.skyDetected());
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Sky region detected"_s);
    EXPECT_TRUE(panel.findChild<QLabel*>(u"confidenceText"_s)->text().endsWith(u"% confidence"_s));
    EXPECT_TRUE(panel.tiles().front()->isVisibleTo(&panel));
    QTest::mouseClick(panel.tiles().at(6), Qt::LeftButton, {}, QPoint(20, 10));
    panel.syncNow();
    EXPECT_TRUE(panel.tiles().at(6)->isSelected());
    EXPECT_TRUE(panel.replaceButton()->isEnabled());
    render(&panel, u"sky-replacement-detected"_s);
    panel.replaceButton()->click();
    EXPECT_TRUE(handed.isEmpty()) << "the press only schedules the apply";
    // Delivers what the press posted, then handles what else is pending, so the apply has run
    // before the count is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(handed.size(), 1);
    // No slider was touched, so these are the panel's opening values, handed on unchanged.
    EXPECT_EQ(std::get<1>(handed.front()), 0.5);
    EXPECT_EQ(std::get<2>(handed.front()), 0.8);
    EXPECT_EQ(std::get<0>(handed.front()), panel.tiles().at(6)->preset().name);
}

} // namespace
} // namespace oryn
