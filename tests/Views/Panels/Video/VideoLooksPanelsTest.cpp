// The film grain and lens correction panels: what they show, what they commit,
// and that a drag through the editor is one undo step with the panel open.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/FilmLookEditor.h"
#include "Core/Store/Video/LensCorrectionEditor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/FilmGrain/ORYNFilmGrainPanel.h"
#include "Views/Panels/Video/LensCorrection/ORYNLensCorrectionPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Base = FilmLookSettings::FilmBase;
using Profile = LensCorrectionSettings::LensProfile;

// Adds the icon theme and the image folder to the store fixture. Three of the tests drive a panel
// or its geometry alone; the drag test also uses a store.
class VideoLooksPanels : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    // Waits for exposure and then flushes queued layout requests, so both images show the final
    // geometry. A failed wait ends this helper, not the test.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    // Collects the texts of labels that would appear with the panel, whether or not it is shown.
    // Hidden sections are left out, so a text found here is one the user can see. The "template"
    // keyword is needed because the type of panel depends on the parameter.
    template <class Panel>
    QStringList valueTexts(Panel& panel)
    {
        QStringList texts;
        for (QLabel* l : panel.template findChildren<QLabel*>())
            if (l->isVisibleTo(&panel))
                texts.append(l->text());
        return texts;
    }
    QString out;
};

TEST_F(VideoLooksPanels, FilmGrainShowsTheStockAloneUntilSwitchedOnAndCommitsEveryChange)
{
    // Records each commit in order, so the tests below can check both how many there were and what
    // the last one held.
    QList<FilmLookSettings> commits;
    ORYNFilmGrainPanel panel({}, [&](const FilmLookSettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty()) << "opening commits nothing";
    auto* sections = panel.findChild<BoundMenuPicker*>(u"stockPicker"_s);
    ASSERT_TRUE(sections);
    EXPECT_TRUE(sections->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QWidget*>(u"grainPreview"_s)->isVisibleTo(&panel));
    panel.findChild<PanelSwitch*>(u"enabledSwitch"_s)->click();
    ASSERT_EQ(commits.size(), 1);
    // The expected value is the default look with one field changed: the switch must not touch the
    // rest.
    FilmLookSettings on;
    on.enabled = true;
    EXPECT_EQ(commits.last(), on);
    // The commit comes straight from the click, while the widgets are brought up to date here
    // before their visibility is read.
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QWidget*>(u"grainPreview"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(valueTexts(panel).contains(u"60.00"_s)); // the halation radius, two decimals
    // "B&W" writes its stock values in one commit; "None" afterwards only the stock.
    sections->setCurrentIndex(int(Base::blackAndWhite));
    // The stock changes several values, yet the count goes from 1 to 2: one commit carries them
    // together.
    ASSERT_EQ(commits.size(), 2);
    EXPECT_DOUBLE_EQ(commits.last().saturationShift, -1.0);
    EXPECT_DOUBLE_EQ(commits.last().contrastBoost, 0.3);
    EXPECT_DOUBLE_EQ(commits.last().grainAmount, 0.2);
    EXPECT_DOUBLE_EQ(commits.last().grainSize, 1.8);
    EXPECT_DOUBLE_EQ(commits.last().halationAmount, 0);
    // Starts from the black and white look and changes the stock alone, so the comparison fails if
    // choosing "None" also resets grain, contrast or saturation.
    FilmLookSettings none = commits.last();
    sections->setCurrentIndex(int(Base::none));
    none.filmBase = Base::none;
    EXPECT_EQ(commits.last(), none);
    // The look still has the grain amount 0.2 from the black and white stock, which gives 600
    // dots. No grain gives no dots.
    EXPECT_EQ(ORYNFilmGrainPanel::previewDotCount(none), 600);
    none.grainAmount = 0;
    EXPECT_EQ(ORYNFilmGrainPanel::previewDotCount(none), 0);
    // NaN must be caught before it becomes a count, since converting it to an integer is undefined
    // in C++.
    none.grainAmount = std::nan("");
    EXPECT_EQ(ORYNFilmGrainPanel::previewDotCount(none), 0);
}

TEST_F(VideoLooksPanels, FilmGrainRendersAStockLook)
{
    FilmLookSettings s;
    s.enabled = true;
    s.vignetteAmount = 0.6;
    // An empty callback is passed: the panel must edit its settings without anyone listening for
    // commits.
    ORYNFilmGrainPanel panel(s, {});
    panel.findChild<BoundMenuPicker*>(u"stockPicker"_s)->setCurrentIndex(int(Base::kodak5207));
    panel.syncNow();
    // The stock's value can be compared exactly because it is the same literal stored, not a
    // computed result.
    EXPECT_EQ(panel.editor().settings().halationAmount, 0.15);
    render(&panel, u"film-grain-kodak5207"_s);
    QWidget* preview = panel.findChild<QWidget*>(u"grainPreview"_s);
    EXPECT_TRUE(WidgetSnapshot::savePng(preview, out + u"/film-grain-preview-2x.png"_s, 2.0, Qt::black));
    // A second panel with default settings gives the image of the switched-off state.
    ORYNFilmGrainPanel off({}, {});
    render(&off, u"film-grain-off"_s);
}

TEST_F(VideoLooksPanels, LensCorrectionPromptsUntilOnAndAppliesTheChosenProfile)
{
    QList<LensCorrectionSettings> commits;
    ORYNLensCorrectionPanel panel({}, [&](const LensCorrectionSettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty());
    EXPECT_TRUE(panel.findChild<QWidget*>(u"disabledPrompt"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QWidget*>(u"gridPreview"_s)->isVisibleTo(&panel));
    panel.findChild<PanelSwitch*>(u"enabledSwitch"_s)->click();
    ASSERT_EQ(commits.size(), 1);
    LensCorrectionSettings on;
    on.enabled = true;
    EXPECT_EQ(commits.last(), on);
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QWidget*>(u"disabledPrompt"_s)->isVisibleTo(&panel));
    // Apply with "Custom" changes nothing, so nothing is committed.
    panel.applyButton()->click();
    EXPECT_EQ(commits.size(), 1);
    // A profile chosen, then the shears moved, then Apply: the profile's values
    // arrive and the switch, shears, fit and profile keep theirs.
    panel.findChild<BoundMenuPicker*>(u"profilePicker"_s)->setCurrentIndex(int(Profile::djiMavic3));
    // Takes the settings after the profile was chosen, changes two fields and puts the whole value
    // back, so the chosen profile is kept.
    LensCorrectionSettings s = panel.editor().settings();
    s.horizontalShear = 0.2;
    s.chromaticRedShift = 0.3;
    panel.editor().setSettings(s);
    // Counted after the edits, so only the commit made by Apply is measured, whatever the steps
    // before it added.
    const qsizetype before = commits.size();
    panel.applyButton()->click();
    ASSERT_EQ(commits.size(), before + 1);
    // The same copy becomes the expected result: these two fields take the profile's figures,
    // while the shear of 0.2 and the red shift of 0.3 must survive.
    s.distortionAmount = 0.15;
    s.vignetteRemove = 0.1;
    EXPECT_EQ(commits.last(), s);
    panel.syncNow();
    const QStringList texts = valueTexts(panel);
    // The red shift of 0.3 is written with two decimals and a unit; the distortion of 0.15 appears
    // as a number and goes with the word "Pincushion".
    EXPECT_TRUE(texts.contains(u"0.30px"_s));
    EXPECT_TRUE(texts.contains(u"0.15"_s));
    EXPECT_TRUE(texts.contains(u"Pincushion"_s));
}

// The figures fit 0.5 + x * (1 + 0.6 * d * (x² + y²)) for each axis, as a share of the size. For d
// = 1 at (0.5, 0.5) the factor is 1 + 0.6 * 0.5 = 1.3, so the point lands at 0.5 + 0.65 = 1.15,
// outside the frame; d = 0 leaves the grid straight.
TEST_F(VideoLooksPanels, TheLensGridBendsAsThePartsFiguresSay)
{
    // Unequal sides show up a mix of width and height: 1.15 gives 345 across but 103.5 down.
    const QSizeF size(300, 90);
    struct Case {
        double d, x, y, px, py;
    };
    for (const Case& c :
         {Case{1, -0.5, -0.5, -0.15, -0.15}, Case{1, 0.5, 0.5, 1.15, 1.15}, Case{1, -0.5, 0, -0.075, 0.5},
          Case{-1, -0.5, -0.5, 0.15, 0.15}, Case{-1, 0.5, 0.5, 0.85, 0.85}, Case{0, 0.25, -0.25, 0.75, 0.25}}) {
        const QPointF p = ORYNLensCorrectionPanel::gridPoint(c.d, c.x, c.y, size);
        EXPECT_NEAR(p.x(), c.px * size.width(), 1e-9) << c.d << " " << c.x << " " << c.y;
        EXPECT_NEAR(p.y(), c.py * size.height(), 1e-9) << c.d << " " << c.x << " " << c.y;
    }
    LensCorrectionSettings s;
    s.enabled = true;
    ORYNLensCorrectionPanel panel(s, {});
    panel.findChild<BoundMenuPicker*>(u"profilePicker"_s)->setCurrentIndex(int(Profile::gopro11));
    // Choosing the profile is not enough: its distortion is read from the editor after Apply.
    panel.applyButton()->click();
    panel.syncNow();
    EXPECT_EQ(panel.editor().settings().distortionAmount, 0.55);
    render(&panel, u"lens-correction-gopro"_s);
    // The grid lies below the fold: drawn on its own too.
    QWidget* grid = panel.findChild<QWidget*>(u"gridPreview"_s);
    EXPECT_TRUE(WidgetSnapshot::savePng(grid, out + u"/lens-correction-grid-2x.png"_s, 2.0, Qt::black));
    ORYNLensCorrectionPanel off({}, {});
    render(&off, u"lens-correction-off"_s);
}

// Both panels commit through the editor: a slider drag is one undo step, the
// panel stays open, and the stored effect holds the whole value.
TEST_F(VideoLooksPanels, ADragIsOneUndoStepAndThePanelStaysOpen)
{
    std::unique_ptr<EditorStore> store =
        makeStore(test::project({test::timeline(u"T1"_s, {test::clip(u"c1"_s, 0, 30)})}));
    QStringList closed;
    // The third member, for status messages, stays empty. The last one records requests to close a
    // panel, which must not come during a drag.
    const PanelApplyContext context{*store, u"c1"_s, {}, [&](const QString& f) { closed.append(f); }};
    FilmLookSettings look;
    look.enabled = true;
    // The settings travel as JSON text and are parsed again, so the effect receives the whole look
    // and not just the value that moved.
    ORYNFilmGrainPanel film(look, [&](const FilmLookSettings& s) {
        EffectWriterRows::apply(context, u"filmGrain"_s, Json::parse(s.toJson()->toStdString()));
    });
    LensCorrectionSettings lens;
    lens.enabled = true;
    ORYNLensCorrectionPanel correction(lens, [&](const LensCorrectionSettings& s) {
        EffectWriterRows::apply(context, u"lensCorrection"_s, Json::parse(s.toJson()->toStdString()));
    });
    // The casts give the two panel pointers one common type, which the braced list needs.
    for (QWidget* panel : {static_cast<QWidget*>(&film), static_cast<QWidget*>(&correction)}) {
        // Takes whichever slider is found first; the test depends on the undo count, not on the
        // value being changed.
        auto* slider = panel->findChild<BoundSlider*>();
        ASSERT_TRUE(slider);
        const qsizetype before = store->undoStack().size();
        // Stands in for pressing and releasing the mouse. Four value changes lie between the two
        // calls, yet the undo stack may grow by one entry only.
        slider->setSliderDown(true);
        for (int v : {2000, 4000, 6000, 8000})
            slider->setValue(v);
        slider->setSliderDown(false);
        EXPECT_EQ(store->undoStack().size(), before + 1);
    }
    EXPECT_TRUE(closed.isEmpty());
    // Read after both drags, so the single clip must hold both effects: the second panel's write
    // may not replace the first's.
    const QList<Effect> effects = store->currentTimeline()->primaryStoryline.front().details().effects;
    QStringList types;
    for (const Effect& e : effects)
        types.append(e.type.name());
    EXPECT_TRUE(types.contains(u"film_grain"_s));
    EXPECT_TRUE(types.contains(u"lens_correction"_s));
    for (const Effect& e : effects) {
        if (e.type == EffectTypeName::filmGrain) {
            // One slider was moved, but the stored effect carries the full set of parameters.
            EXPECT_EQ(e.parameters.size(), 14);
        }
    }
}

} // namespace
} // namespace oryn
