// The lens flare, texture overlay and video filters panels: their settings stay
// in the panel, and what they say is what was done.
#include "Core/Store/Looks/LensFlarePanelModel.h"
#include "Core/Store/Looks/TextureOverlayStore.h"
#include "Core/Store/Looks/VideoFiltersStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/LensFlare/ORYNLensFlarePanel.h"
#include "Views/Panels/Video/TextureOverlay/ORYNTextureOverlayPanel.h"
#include "Views/Panels/Video/VideoFilters/ORYNVideoFiltersPanel.h"
#include "Views/Panels/Video/VideoFilters/VideoFilterTile.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

class LooksSettingsPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the test body, so the icon theme is in place by the time a panel is built.
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        // Succeeds as well when the folder is already there, so the tests can run in any order.
        QDir().mkpath(out);
    }
    // Writes the panel twice, at single and double scale, under one base name. The assertion
    // inside leaves only this function: a test goes on after a window that never appeared, though
    // it is marked as failed.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Delivers waiting layout requests now, so the pictures are taken with the final layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    QString out;
};

TEST_F(LooksSettingsPanels, LensFlareShowsTheTypesRowsAndSaysTheSettingsWereKept)
{
    ORYNLensFlarePanel panel;
    // Brings the widgets in line with the panel's state; the tests call it after a change and
    // before they read texts or visibility.
    panel.syncNow();
    EXPECT_EQ(panel.statusText(), u"Ready"_s);
    EXPECT_FALSE(panel.findChildren<QLabel*>().isEmpty());
    // Looks only for the four watched captions and sorts them, so the expected lists are
    // alphabetical and don't depend on the layout. Visibility is asked relative to the panel,
    // which works although the panel itself has not been shown yet.
    const auto visibleRows = [&] {
        QStringList rows;
        for (QLabel* l : panel.findChildren<QLabel*>())
            if (l->isVisibleTo(&panel)
                && (l->text() == u"Streak Length"_s || l->text() == u"Aspect Ratio"_s || l->text() == u"Intensity"_s
                    || l->text() == u"Track Light Source"_s))
                rows.append(l->text());
        rows.sort();
        return rows;
    };
    EXPECT_TRUE(visibleRows().isEmpty()) << "no flare parameters while the type is None";
    // Applying is accepted even while the type is None.
    panel.applyButton()->click();
    panel.syncNow();
    EXPECT_EQ(panel.statusText(), u"Flare settings kept; no clip was changed."_s);
    panel.tile(LensFlareType::sun)->click();
    panel.syncNow();
    // The sun type brings up two of the four watched rows; the anamorphic type below adds the
    // streak length and the aspect ratio.
    EXPECT_EQ(visibleRows(), (QStringList{u"Intensity"_s, u"Track Light Source"_s}));
    panel.tile(LensFlareType::anamorphic)->click();
    panel.syncNow();
    EXPECT_EQ(visibleRows(),
              (QStringList{u"Aspect Ratio"_s, u"Intensity"_s, u"Streak Length"_s, u"Track Light Source"_s}));
    EXPECT_EQ(panel.statusText(), u"Flare settings kept; no clip was changed."_s) << "moving on does not re-apply";
    render(&panel, u"lens-flare-anamorphic"_s);
}

TEST_F(LooksSettingsPanels, TextureOverlayKeepsTheChosenTextureAndSaysNoClipChanged)
{
    ORYNTextureOverlayPanel panel;
    panel.syncNow();
    EXPECT_EQ(panel.tiles().size(), 4);
    EXPECT_FALSE(panel.removeButton()->isVisibleTo(&panel));
    // Pressed before a texture is chosen, so the panel answers with a prompt instead of keeping
    // settings.
    panel.applyButton()->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Select a texture first."_s);
    panel.tiles().front()->click();
    // 0.29 has no exact binary form: times 100 it comes out just under 29, and the label checked
    // below reads 28%, the cut-off value and not the rounded one. Animation is switched on so that
    // the speed row appears.
    panel.store().edit([](TextureOverlayStore::Values& v) {
        v.opacity = 0.29;
        v.animateTexture = true;
    });
    panel.applyButton()->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(),
              u"Texture settings kept in this panel; no clip was changed: clips do not take these settings."_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"opacityValue"_s)->text(), u"28%"_s);
    EXPECT_TRUE(panel.removeButton()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.findChild<QWidget*>(u"speedRow"_s)->isVisibleTo(&panel));
    render(&panel, u"texture-overlay-chosen"_s);
    // Removing undoes the applied state: the button hides itself again and the status changes.
    panel.removeButton()->click();
    panel.syncNow();
    EXPECT_FALSE(panel.removeButton()->isVisibleTo(&panel));
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Texture removed"_s);
}

TEST_F(LooksSettingsPanels, VideoFiltersBrowseSearchApplyAndRemove)
{
    ORYNVideoFiltersPanel panel;
    panel.syncNow();
    // The whole catalogue with no category or search set, so this count changes whenever a filter
    // is added or dropped.
    EXPECT_EQ(panel.tiles().size(), 26);
    EXPECT_FALSE(panel.appliedSection()->isVisibleTo(&panel));
    panel.findChild<QPushButton*>(u"chip_keying"_s)->click();
    panel.syncNow();
    QStringList keying;
    for (VideoFilterTile* t : panel.tiles())
        keying.append(t->filter().name);
    EXPECT_EQ(keying, (QStringList{u"Chromakey"_s, u"Luma Key"_s, u"Keyer"_s}));
    // Goes back to all categories first; otherwise the search below would run inside the keying
    // filters only.
    panel.findChild<QPushButton*>(u"chip_all"_s)->click();
    QTest::keyClicks(panel.searchField(), u"blu"_s);
    panel.syncNow();
    EXPECT_EQ(panel.tiles().size(), 4);
    VideoFilterTile* gaussian = panel.tiles().front();
    QTest::mouseDClick(gaussian, Qt::LeftButton);
    // The tile is asked for again instead of reusing the earlier pointer, as the first double
    // click may have changed the tiles. Applying the same filter twice must leave one entry, not
    // two.
    QTest::mouseDClick(panel.tiles().front(), Qt::LeftButton);
    panel.syncNow();
    ASSERT_EQ(panel.store().appliedFilters().size(), 1);
    EXPECT_TRUE(panel.appliedSection()->isVisibleTo(&panel));
    EXPECT_EQ(panel.appliedHeading(), u"Kept in This Panel (1) \u2014 Not on a Clip"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(),
              u"Filters kept in this panel; no clip was changed: clips do not take these settings."_s);
    // Entry 1 of a tile's menu is the favorites entry, and its text flips once the heart has been
    // clicked.
    EXPECT_EQ(panel.tiles().front()->menuItems().at(1), u"Add to Favorites"_s);
    panel.tiles().front()->heart()->click();
    panel.syncNow();
    EXPECT_EQ(panel.tiles().front()->menuItems().at(1), u"Remove Favorite"_s);
    // A single click selects the second tile without applying it. The third tile's first menu
    // entry then applies that filter, which raises the count to 2 and leaves the selection on the
    // second.
    QTest::mouseClick(panel.tiles().at(1), Qt::LeftButton);
    panel.tiles().at(2)->runMenuItem(0);
    panel.syncNow();
    EXPECT_EQ(panel.appliedHeading(), u"Kept in This Panel (2) \u2014 Not on a Clip"_s);
    EXPECT_EQ(panel.store().selectedFilterId(), panel.store().filteredFilters().at(1).id);
    render(&panel, u"video-filters-applied"_s);
    // Two filters are kept by now. Each round looks the button up afresh and removes one, so the
    // section is empty and hidden after the second.
    for (int i = 0; i < 2; ++i) {
        panel.findChild<QPushButton*>(u"removeApplied"_s)->click();
        panel.syncNow();
    }
    EXPECT_FALSE(panel.appliedSection()->isVisibleTo(&panel));
}

} // namespace
} // namespace oryn
