/*
 * Drives a live subtitle style editor through its named child widgets and its style store, then
 * checks readouts, preview pixels, presets and the two apply callbacks. The fixture opens a panel
 * over a one-clip project and gathers what the callbacks hand over in two lists. Store edits and
 * clicks show in the widgets after syncNow, so tests call it, directly or through text() and
 * snapshot(), before they read a changed label or picture. One test leaves a second panel to the
 * event loop instead and waits for its picture to arrive.
 */
#include "Views/Panels/Captions/SubtitleStyleEditor/ORYNSubtitleStyleEditor.h"
#include "Core/Store/Captions/SubtitleStyleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

class SubtitleStyleEditorPanel : public StoreTest {
protected:
    void SetUp() override
    {
        // Base set-up comes first: open() dereferences m_defaults, which this class inherits.
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"A"_s, 0, 60)})}));
        open();
    }
    // Builds a fresh panel over the same store and the same m_defaults, so a second call within a
    // test stands for closing and reopening the editor. The callback lists are not cleared here.
    void open()
    {
        panel = std::make_unique<ORYNSubtitleStyleEditor>(
            store.get(), *m_defaults, [this](const SubtitleStyle& s) { global.append(s); },
            [this](const SubtitleStyle& s) { selected.append(s); });
        panel->resize(420, 560);
        panel->syncNow();
    }
    // A miss is reported with the widget's name, yet null is still returned, so the object name
    // and type must both match before a caller uses the result.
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
        const QString dir = buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(dir);
        panel->syncNow();
        // Layout changes wait as posted events. Delivering them here, for every receiver, settles
        // the geometry before the picture is taken, without running the whole event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/"_s + file, dpr));
    }

    // Declared before the panel so that it is destroyed after it: the panel is built on a raw
    // pointer to this store.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNSubtitleStyleEditor> panel;
    QList<SubtitleStyle> global;
    QList<SubtitleStyle> selected;
};

TEST_F(SubtitleStyleEditorPanel, OpensOnFontWithTheNewStylesReadouts)
{
    EXPECT_EQ(panel->activeTab(), 0);
    EXPECT_EQ(text(u"sizeSliderReadout"_s), u"28.0pt"_s);
    EXPECT_EQ(text(u"strokeSliderReadout"_s), u"2.0px"_s);
    EXPECT_EQ(text(u"opacitySliderReadout"_s), u"0.5"_s);
    EXPECT_EQ(text(u"radiusSliderReadout"_s), u"6.0px"_s);
    EXPECT_EQ(text(u"verticalSliderReadout"_s), u"0.8"_s);
    EXPECT_EQ(text(u"marginSliderReadout"_s), u"0.1"_s);
    EXPECT_EQ(text(u"durationSliderReadout"_s), u"0.1s"_s);
    child<QPushButton>(u"presetsButton"_s)->click();
    EXPECT_EQ(panel->activeTab(), 4);
}

TEST_F(SubtitleStyleEditorPanel, ThePreviewIsTheRenderersPictureOfTheStyle)
{
    const QImage before = panel->previewImage();
    ASSERT_FALSE(before.isNull());
    SubtitleStyle s = panel->styleStore().currentStyle();
    s.fontColor = u"#FF0000"_s;
    // With the background box faded out, the colour left to count comes from the text.
    s.backgroundOpacity = 0;
    panel->styleStore().setCurrentStyle(s);
    panel->syncNow();
    const QImage red = panel->previewImage();
    EXPECT_NE(red, before);
    int reddish = 0;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            // Counts nearly pure red only: (255, 0, 0) passes, while a half-blended glyph edge
            // such as (128, 0, 0) does not. The bool adds 1 or 0.
            const QRgb p = red.pixel(x, y);
            reddish += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_GT(reddish, 50) << "red text drawn";
}

TEST_F(SubtitleStyleEditorPanel, ThePreviewIsDrawnOffTheOpeningTurnAndArrivesUnchanged)
{
    // Drawn here, as syncNow draws it.
    const QImage drawn = panel->previewImage();
    ASSERT_FALSE(drawn.isNull());
    // A panel left to the event loop opens without it and shows the same picture
    // once the worker's arrives.
    ORYNSubtitleStyleEditor later(store.get(), *m_defaults, {}, {});
    EXPECT_TRUE(later.previewImage().isNull()) << "the opening turn draws no preview";
    // Runs the event loop until the picture is there. The limit is 600000 ms, ten minutes, but the
    // wait ends as soon as the condition holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later.previewImage().isNull(); }, 600000));
    EXPECT_EQ(later.previewImage(), drawn);
    // A change of style is drawn again; only the newest picture is shown.
    SubtitleStyle s = later.styleStore().currentStyle();
    s.fontSize = 40;
    later.styleStore().setCurrentStyle(s);
    // The copy still has size 40, so this second change carries both edits. No events run between
    // the two calls.
    s.fontColor = u"#00FF00"_s;
    later.styleStore().setCurrentStyle(s);
    // The first panel gets the same final style and draws it at once, which gives the picture to
    // expect.
    panel->styleStore().setCurrentStyle(s);
    panel->syncNow();
    // Waits for equality, not just for a picture, since the later panel already has one; a picture
    // of size 40 in the old colour would not end the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.previewImage() == panel->previewImage(); }, 600000));
    EXPECT_NE(later.previewImage(), drawn);
}

TEST_F(SubtitleStyleEditorPanel, PresetsApplyAndSavedOnesStayForTheNextPanel)
{
    panel->setActiveTab(4);
    panel->syncNow();
    QList<QPushButton*> rows = panel->findChildren<QPushButton*>(u"presetRow"_s);
    // Five rows are there before anything is saved; the saved preset below makes six.
    ASSERT_EQ(rows.size(), 5);
    rows[3]->click(); // Broadcast
    panel->syncNow();
    EXPECT_EQ(panel->styleStore().currentStyle().fontColor, u"#FFFF00"_s);
    EXPECT_EQ(child<QComboBox>(u"animationPicker"_s)->currentText(), u"None"_s);

    // Saving needs a name: the button stays disabled while the field is empty.
    EXPECT_FALSE(child<QPushButton>(u"savePresetButton"_s)->isEnabled());
    child<QLineEdit>(u"presetNameField"_s)->setText(u"Mine"_s);
    panel->syncNow();
    ASSERT_TRUE(child<QPushButton>(u"savePresetButton"_s)->isEnabled());
    child<QPushButton>(u"savePresetButton"_s)->click();
    panel->syncNow();
    EXPECT_TRUE(child<QLineEdit>(u"presetNameField"_s)->text().isEmpty());
    EXPECT_EQ(panel->findChildren<QPushButton*>(u"presetRow"_s).size(), 6);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    snapshot(u"subtitle-style-presets-2x.png"_s, 2.0);

    // The saved preset must reach a new panel, last in the list and with the yellow it was saved
    // with.
    open();
    ASSERT_EQ(panel->styleStore().presets().size(), 6);
    EXPECT_EQ(panel->styleStore().presets().last().name, u"Mine"_s);
    EXPECT_EQ(panel->styleStore().presets().last().style.fontColor, u"#FFFF00"_s);
}

TEST_F(SubtitleStyleEditorPanel, ApplyButtonsHandTheStyleOnOncePerClick)
{
    child<QPushButton>(u"applySelectedButton"_s)->click();
    child<QPushButton>(u"applyGlobalButton"_s)->click();
    child<QPushButton>(u"applyGlobalButton"_s)->click();
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(global.size(), 2);
    // Nothing was edited, so the style handed on equals a default-constructed one.
    EXPECT_EQ(global[0], SubtitleStyle{});
}

// Checks only that each PNG can be saved; the pixels are not compared with a reference.
TEST_F(SubtitleStyleEditorPanel, RendersEachTabAtOneAndTwoTimes)
{
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    snapshot(u"subtitle-style-font-1x.png"_s, 1.0);
    snapshot(u"subtitle-style-font-2x.png"_s, 2.0);
    panel->setActiveTab(1);
    snapshot(u"subtitle-style-bg-1x.png"_s, 1.0);
    panel->setActiveTab(2);
    snapshot(u"subtitle-style-position-1x.png"_s, 1.0);
    panel->setActiveTab(3);
    snapshot(u"subtitle-style-anim-2x.png"_s, 2.0);
}

} // namespace
