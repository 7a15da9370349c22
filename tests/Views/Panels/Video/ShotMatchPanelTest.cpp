// The shot match panel over real clips: its first state, the settings, the
// reference and targets from the selection, a match with its progress, and the
// one "Shot Match" step it leaves.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Panels/Video/ShotMatch/ORYNShotMatchPanel.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Video/ShotMatchModel.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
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
using test::MediaFixtures;

class ShotMatchPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        const QString dark = fixtures.lavfiH264(u"sm_target"_s,
                                                u"testsrc2=s=320x180:r=30:d=2,eq=brightness=-0.08:"
                                                u"contrast=0.85,colorbalance=bm=0.08"_s);
        const QString bright = fixtures.lavfiH264(u"sm_reference"_s,
                                                  u"testsrc2=s=320x180:r=30:d=2,eq=brightness=0.05:"
                                                  u"contrast=1.1,colorbalance=rm=0.06"_s);
        QList<Clip> clips;
        for (const auto& [id, asset, name] :
             {std::tuple{"hero", "B", "Hero Close-Up"}, {"wide", "A", "Wide Street"}, {"alley", "A", "Alley Walk"}}) {
            Clip c = test::clip(QString::fromLatin1(id), 60 * clips.size(), 60);
            c.assetId = QString::fromLatin1(asset);
            c.name = QString::fromLatin1(name);
            clips.append(c);
        }
        Project p = test::project({test::timeline(u"T1"_s, clips)});
        for (const auto& [id, path] : {std::pair{"A", dark}, {"B", bright}}) {
            MediaAsset a;
            a.id = QString::fromLatin1(id);
            a.name = a.id;
            a.filePath = path;
            a.frameRate = 30;
            a.durationFrames = 60;
            p.mediaAssets.append(a);
        }
        store = makeStore(p);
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
    QString text(QWidget& panel, const QString& name) { return panel.findChild<QLabel*>(name)->text(); }
    QPushButton* button(QWidget& panel, const QString& name) { return panel.findChild<QPushButton*>(name); }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs;
    QString out;
};

TEST_F(ShotMatchPanel, OpensInItsFirstStateAndKeepsTheSettings)
{
    ORYNShotMatchPanel panel(*store, jobs);
    panel.syncNow();
    EXPECT_EQ(text(panel, u"targetCount"_s), u"0 targets"_s);
    EXPECT_EQ(text(panel, u"referenceClip"_s), QString());
    EXPECT_TRUE(panel.findChildren<QLabel*>(u"targetRow"_s).isEmpty());
    EXPECT_EQ(text(panel, u"footerStatus"_s), u"Ready to match"_s);
    EXPECT_EQ(button(panel, u"matchButton"_s)->text(), u"Match Shots"_s);
    EXPECT_FALSE(panel.findChild<QWidget*>(u"progressSection"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.findChild<BoundToggle*>(u"preserveFilmLook"_s)->isChecked());
    EXPECT_FALSE(panel.findChild<BoundToggle*>(u"applyToAll"_s)->isChecked());
    render(&panel, u"shot-match-empty"_s);

    button(panel, u"noneButton"_s)->click();
    EXPECT_TRUE(panel.model().properties().isEmpty());
    button(panel, u"allButton"_s)->click();
    EXPECT_EQ(panel.model().properties().size(), 7);
    button(panel, u"property_Hue"_s)->click();
    EXPECT_FALSE(panel.model().properties().contains(MatchProperty::hue));
    button(panel, u"property_Hue"_s)->click();
    EXPECT_EQ(panel.model().properties().size(), 7);
    button(panel, u"strength_Strong"_s)->click();
    EXPECT_EQ(panel.model().strength(), MatchStrength::strong);
    panel.findChild<BoundToggle*>(u"applyToAll"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(panel.model().applyToAll());
    EXPECT_EQ(text(panel, u"targetCount"_s), u"3 targets"_s);
}

TEST_F(ShotMatchPanel, MatchesTheSelectedClipsToTheReferenceWithProgress)
{
    ORYNShotMatchPanel panel(*store, jobs);
    store->setSelectedClipIDs({u"hero"_s});
    button(panel, u"changeButton"_s)->click();
    store->setSelectedClipIDs({u"hero"_s, u"wide"_s, u"alley"_s});
    panel.syncNow();
    EXPECT_EQ(text(panel, u"referenceClip"_s), u"Hero Close-Up"_s);
    EXPECT_EQ(text(panel, u"targetCount"_s), u"2 targets"_s);
    const auto rows = panel.findChildren<QLabel*>(u"targetRow"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->text(), u"Wide Street"_s);
    render(&panel, u"shot-match-targets"_s);

    button(panel, u"matchButton"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QWidget*>(u"progressSection"_s)->isVisibleTo(&panel));
    EXPECT_EQ(button(panel, u"matchButton"_s)->text(), u"Matching…"_s);
    EXPECT_FALSE(button(panel, u"matchButton"_s)->isEnabled());
    EXPECT_EQ(text(panel, u"progressStatus"_s), u"Matching 2 clips…"_s);
    QCoreApplication::processEvents(); // the panel scrolls its progress into view
    render(&panel, u"shot-match-progress"_s);
    QSignalSpy changed(&panel.model(), &ShotMatchModel::changed);
    while (panel.model().analyzing())
        ASSERT_TRUE(changed.wait(600'000));
    panel.syncNow();
    EXPECT_EQ(text(panel, u"footerStatus"_s), u"Matched 2 clips to Hero Close-Up."_s);
    EXPECT_TRUE(button(panel, u"matchButton"_s)->isEnabled());
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Shot Match"_s);
    render(&panel, u"shot-match-done"_s);
    // "Preserve Film Look" (on by default) leaves contrast and saturation alone.
    {
        const Timeline matched = *store->currentTimeline();
        const Clip& wide = matched.primaryStoryline[1];
        ASSERT_EQ(wide.details().effects.size(), 1);
        const Effect& grade = wide.details().effects[0];
        EXPECT_EQ(grade.type, EffectTypeName::colorGrade);
        EXPECT_NE(CodableNumber::in(grade.parameters, u"exposure"_s), 0);
        EXPECT_EQ(CodableNumber::in(grade.parameters, u"contrast"_s), 0);
        EXPECT_EQ(CodableNumber::in(grade.parameters, u"saturation"_s), 0);
        EXPECT_TRUE(matched.primaryStoryline[0].details().effects.isEmpty()); // the reference
    }
    // Undo takes both grades back at once.
    store->undo();
    const Timeline undone = *store->currentTimeline();
    for (const Clip& c : undone.primaryStoryline)
        EXPECT_TRUE(c.details().effects.isEmpty()) << qPrintable(c.id);
}

} // namespace
} // namespace oryn
