/*
 * Exercises the subtitle styles panel, which needs no editor store: it is built from an apply
 * callback alone and keeps its configuration in its own stylesStore. Clicks on tiles and buttons
 * change that store, and syncNow carries the change to the readouts. The tests look at both sides,
 * and also at the exported stylesheet and the status line that reports success or failure.
 */
#include "Views/Panels/Captions/SubtitleStyles/ORYNSubtitleStylesPanel.h"
#include "Core/Store/Captions/SubtitleStylesStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

class SubtitleStylesPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        panel = std::make_unique<ORYNSubtitleStylesPanel>([this](const SubtitleStyleConfig& c) { applied.append(c); });
        panel->resize(380, 500);
        panel->show();
        // The window must be on screen because a later check uses isVisible(), which is false for
        // every child of a hidden window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->syncNow();
    }
    template <class T>
    T* child(const QString& name)
    {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(const QString& name)
    {
        panel->syncNow();
        return child<QLabel>(name)->text();
    }
    void snapshot(const QString& file, qreal dpr)
    {
        const QString dir = oryn::test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(dir);
        panel->syncNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/"_s + file, dpr));
    }
    std::unique_ptr<ORYNSubtitleStylesPanel> panel;
    QList<SubtitleStyleConfig> applied;
};

TEST_F(SubtitleStylesPanel, TilesSetTheLookAndResetKeepsTheTile)
{
    EXPECT_EQ(text(u"sizeReadout"_s), u"36pt"_s);
    EXPECT_EQ(text(u"charsReadout"_s), u"42"_s);
    EXPECT_EQ(text(u"radiusReadout"_s), u"4px"_s);
    child<QToolButton>(u"tilePodcast"_s)->click();
    EXPECT_EQ(text(u"sizeReadout"_s), u"28pt"_s);
    EXPECT_EQ(text(u"radiusReadout"_s), u"8px"_s);
    EXPECT_TRUE(panel->stylesStore().style().speakerNameEnabled);
    child<QToolButton>(u"tileBold"_s)->click();
    // Reset puts the configuration back to its defaults but leaves the chosen tile alone, so the
    // style equals a default one while the selected preset is still bold.
    child<QPushButton>(u"resetButton"_s)->click();
    panel->syncNow();
    EXPECT_EQ(panel->stylesStore().style(), SubtitleStyleConfig{});
    EXPECT_EQ(panel->stylesStore().selectedPreset(), SubtitlePresetStyle::bold);
    // The style is edited as a copy and set back whole, so the store sees one complete change.
    SubtitleStyleConfig off = panel->stylesStore().style();
    off.bgEnabled = false;
    panel->stylesStore().setStyle(off);
    panel->syncNow();
    EXPECT_FALSE(child<QWidget>(u"radiusSlider"_s)->isVisible());
}

TEST_F(SubtitleStylesPanel, ApplyToAllHandsOnTheConfigurationAndExportWritesTheStylesheet)
{
    child<QToolButton>(u"tileNews"_s)->click();
    child<QPushButton>(u"applyAllButton"_s)->click();
    ASSERT_EQ(applied.size(), 1);
    // Left alignment comes from the News tile, which shows that the callback gets the current
    // configuration.
    EXPECT_EQ(applied[0].alignment, SubtitleAlignment::left);

    auto dir = oryn::test::makeTempDir();
    const QString path = dir->filePath(u"news.ass"_s);
    ASSERT_TRUE(panel->exportStylesheet(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk, read as UTF-8, must be exactly the text the store generates.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), panel->stylesStore().stylesheet());
    EXPECT_EQ(text(u"exportStatus"_s), u"Stylesheet saved."_s);
    // No folder can be created under /proc, so the write fails and the error path runs. Only the
    // start of the message is compared, which leaves its ending free.
    EXPECT_FALSE(panel->exportStylesheet(u"/proc/no/such/folder/x.ass"_s));
    EXPECT_TRUE(text(u"exportStatus"_s).startsWith(u"Could not save the stylesheet"_s));
}

TEST_F(SubtitleStylesPanel, RendersAtOneAndTwoTimes)
{
    // The picture is already there because SetUp ended with syncNow.
    EXPECT_FALSE(panel->previewImage().isNull());
    snapshot(u"subtitle-styles-1x.png"_s, 1.0);
    child<QToolButton>(u"tileSocial"_s)->click();
    snapshot(u"subtitle-styles-social-2x.png"_s, 2.0);
}

} // namespace
