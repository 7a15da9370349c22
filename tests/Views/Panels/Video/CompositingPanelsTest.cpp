// The compositing panels: what they list and show, what they hand to the editor,
// and how they look.
#include "Core/Store/StoreFixtures.h"

#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Store/Compositing/LayerCompositorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNEffectsInspector.h"
#include "Views/Editor/Inspector/ORYNKeyerSection.h"
#include "Views/Panels/Effects/EffectMask/ORYNEffectMaskPanel.h"
#include "Views/Panels/Effects/LayerCompositor/ORYNLayerCompositor.h"
#include "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.h"
#include "Views/Panels/Video/CompositingPanelsFixture.h"
#include "Views/Panels/Video/Generators/ORYNGeneratorsPanel.h"
#include "support/KnownSubjects.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Reduces templates to their names in the given order, so the comparisons below check the sorting
// as well as the choice.
QStringList names(const QList<GeneratorClipTemplate>& rows)
{
    QStringList out;
    for (const GeneratorClipTemplate& t : rows)
        out.append(t.name);
    return out;
}

// Works on the catalogue directly, without a panel.
TEST_F(CompositingPanels, GeneratorsFilterByCategoryAndName)
{
    EXPECT_EQ(GeneratorCatalog::catalog().size(), 14);
    EXPECT_EQ(GeneratorCatalog::categories(), (QStringList{u"All"_s, u"Elements"_s, u"Leaders"_s, u"Textures"_s}));
    // The rows fix what a search looks at. "tOnE" finds "1 kHz Tone", so case is ignored; "gen_"
    // is the start of an id and "Elements" a category, and neither finds anything, so names alone
    // count. "tone " with its space finds nothing, so the text is not trimmed. "c" finds "Black",
    // so a match may lie anywhere in the name.
    const struct {
        const char* category;
        const char* search;
        QStringList expected;
    } cases[] = {
        {"Leaders", "", {u"Countdown"_s, u"Slate"_s}},
        {"Textures", "", {u"Noise"_s, u"Caustics"_s, u"Cellular"_s, u"Clouds"_s}},
        {"All", "tOnE", {u"1 kHz Tone"_s}},
        {"All", "gen_", {}},
        {"All", "Elements", {}},
        {"All", "tone ", {}},
        {"Textures", "c", {u"Caustics"_s, u"Cellular"_s, u"Clouds"_s}},
        {"All",
         "c",
         {u"Custom Color"_s, u"Color Bars"_s, u"Black"_s, u"Countdown"_s, u"Caustics"_s, u"Cellular"_s, u"Clouds"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(GeneratorCatalog::filtered(QString::fromLatin1(c.category), QString::fromLatin1(c.search))),
                  c.expected)
            << c.category << " / " << c.search;
    EXPECT_EQ(GeneratorCatalog::catalog().front().id, u"gen_solid"_s);
    // The colour is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(GeneratorCatalog::catalog().front().color);
    EXPECT_EQ(GeneratorCatalog::catalog().front().color->r, 0.0);
}

// Checks that category and search narrow the list together and that clearing one leaves the other.
TEST_F(CompositingPanels, GeneratorsPanelHandsTheClickedTemplateOnAndKeepsItsFilter)
{
    QList<GeneratorClipTemplate> inserted;
    int closed = 0;
    ORYNGeneratorsPanel panel(
        30, [&](const GeneratorClipTemplate& t) { inserted.append(t); }, [&] { ++closed; });
    ASSERT_EQ(panel.tiles().size(), 14);
    EXPECT_EQ(panel.selectedCategory(), u"All"_s);
    EXPECT_FALSE(panel.clearButton()->isVisibleTo(&panel));
    panel.tiles().front()->click();
    // The second click on the same tile must hand the template over again; a tile does not stay
    // pressed.
    panel.tiles().front()->click();
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted.front().id, u"gen_solid"_s);

    panel.searchField()->setText(u"c"_s);
    EXPECT_TRUE(panel.clearButton()->isVisibleTo(&panel));
    panel.categoryButtons()[3]->click(); // Textures
    // Of the four textures, "Noise" has no "c", which leaves three. Once the search is cleared
    // below, all four return.
    EXPECT_EQ(panel.tiles().size(), 3);
    EXPECT_EQ(panel.searchField()->text(), u"c"_s) << "a category keeps the search";
    panel.clearButton()->click();
    EXPECT_EQ(panel.searchField()->text(), QString());
    EXPECT_EQ(panel.selectedCategory(), u"Textures"_s);
    EXPECT_EQ(panel.tiles().size(), 4);
    panel.closeButton()->click();
    EXPECT_EQ(closed, 1);
}

// The callbacks may be empty because nothing is clicked here.
TEST_F(CompositingPanels, GeneratorsPanelRenders)
{
    ORYNGeneratorsPanel panel(30, {}, {});
    render(&panel, u"generators-all"_s);
    panel.selectCategory(u"Textures"_s);
    render(&panel, u"generators-textures"_s);
}

// Builds a base clip with two connected clips, which the compositor lists as three layers. The
// middle one has its own blend mode and opacity, so a test can tell stored values from defaults.
Timeline compositorTimeline()
{
    Clip base = test::clip(u"base"_s, 0, 100);
    base.name = u"Interview"_s;
    Clip broll = test::connected(u"broll"_s, 10, 50, u"base"_s, 1);
    broll.name = u"City B-Roll"_s;
    broll.editDetails().transform.blendMode = u"Screen"_s;
    broll.editDetails().transform.opacity = 0.7;
    Clip logo = test::connected(u"logo"_s, 10, 50, u"base"_s, 2);
    logo.name = u"Logo"_s;
    return test::timeline(u"T"_s, {base}, {broll, logo});
}

// One call of the compositor's apply callback, kept so that the order and number of calls can be
// checked.
struct Applied {
    QString id;
    BlendFormula mode;
    double opacity;
};

TEST_F(CompositingPanels, CompositorShowsStoredLayersAndAppliesAPressedMode)
{
    QList<Applied> applied;
    // The timeline is built anew at each request, so nothing the panel does can alter what it
    // reads the next time.
    ORYNLayerCompositor panel([] { return std::optional<Timeline>(compositorTimeline()); },
                              [&](const QString& id, BlendFormula mode, double opacity) {
                                  applied.append({id, mode, opacity});
                              });
    // The widgets are brought up to date by hand before they are read, here and after the later
    // changes, so the checks do not depend on when the event loop would do it.
    panel.syncNow();
    EXPECT_EQ(panel.countLabel()->text(), u"3 layers"_s);
    ASSERT_EQ(panel.list()->count(), 3);
    EXPECT_FALSE(panel.detail()->isVisibleTo(&panel));
    // The rows need a real size and a shown window before a mouse press can be aimed at them.
    panel.resize(420, 500);
    panel.show();
    panel.syncNow();
    // A press on the row's name selects it.
    QWidget* row = panel.list()->itemWidget(panel.list()->item(1));
    const QPoint onName = row->findChild<QLabel*>()->geometry().center();
    // The press goes to the innermost widget at that point, as a real one would, so the test also
    // proves that the label does not keep the row from being selected.
    QWidget* under = row->childAt(onName);
    ASSERT_TRUE(under);
    // The point is given in the row's coordinates and has to be converted to those of the widget
    // that receives the press.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(row, onName));
    panel.syncNow();
    ASSERT_EQ(panel.store().selectedLayerID(), std::optional<QString>(u"broll"_s));
    EXPECT_TRUE(panel.detail()->isVisibleTo(&panel));
    // The slider counts thousandths: the stored opacity 0.7 appears as 700, and the 500 set next
    // stands for 0.5.
    EXPECT_EQ(panel.opacitySlider()->value(), 700);
    panel.opacitySlider()->setValue(500);
    panel.syncNow();
    EXPECT_TRUE(applied.isEmpty()) << "the slider alone sends nothing";
    // The mode buttons carry the object name "mode" followed by the number of the enum value.
    QPushButton* multiply = panel.findChild<QPushButton*>(u"mode%1"_s.arg(int(BlendFormula::multiply)));
    ASSERT_TRUE(multiply);
    multiply->click();
    // Pressing the mode that is already chosen applies it once more, which accounts for the two
    // records expected below.
    multiply->click();
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[0].id, u"broll"_s);
    EXPECT_EQ(applied[0].mode, BlendFormula::multiply);
    // The opacity set earlier on the slider travels with the mode.
    EXPECT_DOUBLE_EQ(applied[0].opacity, 0.5);
    panel.syncNow();
    ASSERT_EQ(panel.soloButtons().size(), 3);
    // Buttons, boxes and layers share one order, so the index of a button is that of the layer it
    // changes.
    panel.soloButtons()[2]->click();
    panel.syncNow();
    EXPECT_TRUE(panel.store().layers()[2].isSolo);
    panel.lockBoxes()[0]->click();
    EXPECT_TRUE(panel.store().layers()[0].isLocked);
    render(&panel, u"layer-compositor"_s);
}

// Collects the texts a user could read. Labels in hidden rows are left out, so the tests can tell
// whether a section is on display.
QStringList shownTexts(QWidget& panel)
{
    // Widgets a layout takes in while its owner is shown appear on the next turn.
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (QLabel* l : panel.findChildren<QLabel*>())
        if (l->isVisibleTo(&panel))
            texts.append(l->text());
    return texts;
}

// Separates what the user changes, which must be committed, from what is loaded into the panel,
// which must not.
TEST_F(CompositingPanels, ChromaKeyOpensOnTheClipsKeyAndCommitsEveryChange)
{
    KeyerParams keyer;
    keyer.keyHue = 200;
    keyer.hueRange = 40;
    // The settings are read from an effect, as they would be for a clip, instead of being filled
    // in by hand.
    const ChromaKeySettings stored = ChromaKeySettings::fromEffects({keyer.toEffect()});
    QList<ChromaKeySettings> commits;
    ORYNChromaKeyPanel panel(stored, [&](const ChromaKeySettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty()) << "opening commits nothing";
    EXPECT_TRUE(panel.hueRow()->isVisibleTo(&panel)) << "a custom hue shows its row";
    EXPECT_FALSE(panel.sampleButton()->isEnabled()) << "no sampling without a viewer to sample";
    const QStringList texts = shownTexts(panel);
    EXPECT_TRUE(texts.contains(u"200\u00b0"_s));
    EXPECT_TRUE(texts.contains(u"40\u00b0"_s));
    EXPECT_TRUE(texts.contains(u"0.70"_s));
    EXPECT_TRUE(texts.contains(u"0px"_s));

    // Picking green changes the colour choice but keeps the custom hue of 200 in the settings, so
    // a return to custom does not lose it.
    panel.findChild<BoundSegmentedPicker*>(u"keyColorPicker"_s)->segment(0)->click();
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.last().keyColor, u"green"_s);
    EXPECT_DOUBLE_EQ(commits.last().hue, 200) << "the hue stays";
    panel.syncNow();
    EXPECT_FALSE(panel.hueRow()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.settings().enabled) << "the clip's keyer is on";
    panel.findChild<PanelSwitch*>(u"enabledSwitch"_s)->click();
    ASSERT_EQ(commits.size(), 2);
    EXPECT_FALSE(commits.last().enabled);
    // Showing the clip's settings again (an undo) commits nothing.
    panel.show(stored);
    // The stored settings have a custom hue, so their return also brings back the row that picking
    // green had hidden.
    panel.syncNow();
    EXPECT_EQ(commits.size(), 2);
    EXPECT_TRUE(panel.hueRow()->isVisibleTo(&panel));
    render(&panel, u"chroma-key-custom"_s);
}

// Paints the preview into an image without a panel and probes single pixels for each view mode.
TEST_F(CompositingPanels, ChromaKeyPreviewDrawsTheViewMode)
{
    const auto drawn = [](ChromaKeySettings::ViewMode mode, double spill) {
        ChromaKeySettings s;
        s.viewMode = mode;
        s.spillSuppression = spill;
        // 25 pixels are not a whole number of squares, so the last column is narrower than the
        // others and the drawing of cut squares is covered too.
        QImage image(25, 80, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ORYNChromaKeyPanel::paintPreview(p, QRectF(0, 0, 25, 80), s);
        return image;
    };
    // With no suppression the mask is black in the middle; at full strength the same pixel has to
    // differ.
    const QImage spillOff = drawn(ChromaKeySettings::ViewMode::spillMask, 0);
    EXPECT_EQ(spillOff.pixel(12, 40), qRgb(0, 0, 0));
    EXPECT_NE(drawn(ChromaKeySettings::ViewMode::spillMask, 1).pixel(12, 40), qRgb(0, 0, 0));
    const QImage source = drawn(ChromaKeySettings::ViewMode::source, 0);
    // Two distant pixels stand for the whole area.
    EXPECT_EQ(source.pixel(1, 1), source.pixel(20, 70)) << "a uniform wash";
    const QImage alpha = drawn(ChromaKeySettings::ViewMode::alphaOnly, 0);
    EXPECT_EQ(alpha.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_NE(alpha.pixel(11, 1), qRgb(255, 255, 255)) << "the second square is grey";
    EXPECT_NE(alpha.pixel(22, 1), alpha.pixel(11, 1)) << "the cut third column";
    ChromaKeySettings spillView;
    spillView.viewMode = ChromaKeySettings::ViewMode::spillMask;
    spillView.spillSuppression = 0.3;
    ORYNChromaKeyPanel panel(spillView, {});
    render(&panel, u"chroma-key-spill"_s);
}

// Follows two masks from adding to applying, with one of them switched off on the way.
TEST_F(CompositingPanels, EffectMasksAddEditAndApplyWithTheirMode)
{
    QList<QList<MaskLayer>> applied;
    QStringList modes;
    ORYNEffectMaskPanel panel(
        [&](const QList<MaskLayer>& masks, const QString& mode) {
            applied.append(masks);
            modes.append(mode);
        },
        [] { return std::nullopt; }, std::make_shared<test::KnownSubjects>(QList<DetectedSubject>{}));
    panel.syncNow();
    // There is no mask yet, so there is nothing to apply.
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    EXPECT_TRUE(shownTexts(panel).contains(u"Add a mask to isolate the effect to a region of the frame."_s));
    render(&panel, u"effect-masks-empty"_s);
    ASSERT_EQ(panel.addButtons().size(), 4);
    panel.addButtons()[2]->click(); // a draw mask
    panel.syncNow();
    EXPECT_TRUE(shownTexts(panel).contains(u"Draw masks have no path to draw yet: this mask limits nothing."_s));
    // The newly added mask becomes the selected one, so the texts checked next belong to it and
    // not to the draw mask.
    panel.addButtons()[0]->click();
    panel.syncNow();
    EXPECT_TRUE(shownTexts(panel).contains(u"0px"_s));
    EXPECT_TRUE(shownTexts(panel).contains(u"100%"_s));
    // A copy is edited and handed back through update(); changing the copy alone has no effect on
    // the store.
    MaskLayer soft = *panel.store().selectedMask();
    // The panel rounds for display, 12.4 to "12px" and 0.257 to "26%", while the applied mask
    // below still has the exact 12.4.
    soft.feather = 12.4;
    soft.opacity = 0.257;
    panel.store().update(soft);
    panel.syncNow();
    EXPECT_TRUE(shownTexts(panel).contains(u"12px"_s));
    EXPECT_TRUE(shownTexts(panel).contains(u"26%"_s));
    // Index 0 is the draw mask, which was added first. With it off, the feathered mask is the one
    // that gets applied.
    panel.store().toggleEnabled(panel.store().masks()[0].id);
    panel.store().setCompositeMode(u"Add"_s);
    panel.syncNow();
    panel.applyButton()->click();
    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(applied[0].size(), 1) << "only the enabled masks";
    EXPECT_EQ(applied[0][0].feather, 12.4);
    EXPECT_EQ(modes, QStringList{u"Add"_s});
}

// Writes the result of a detection into the mask by hand, so the picture does not depend on a
// detector; the one passed in knows no subjects.
TEST_F(CompositingPanels, EffectMasksRenderADetectedSubject)
{
    ORYNEffectMaskPanel panel({}, {}, std::make_shared<test::KnownSubjects>(QList<DetectedSubject>{}));
    panel.store().addMask(MaskType::gradient);
    MaskLayer inverted = *panel.store().selectedMask();
    inverted.isInverted = true;
    panel.store().update(inverted);
    panel.store().addMask(MaskType::subject);
    // As a finished detection leaves it: a person at 87 %.
    MaskLayer person = *panel.store().selectedMask();
    person.subjectLabel = u"Person"_s;
    // 0.874 is shown as 87 %, both as a value and inside the sentence.
    person.subjectDetectionConfidence = 0.874;
    panel.store().update(person);
    panel.syncNow();
    EXPECT_TRUE(shownTexts(panel).contains(u"87%"_s));
    EXPECT_TRUE(shownTexts(panel).contains(u"Person detected (87%)"_s));
    render(&panel, u"effect-masks-subject"_s);
}

Clip keyedClip(const QString& id, const Effect& key)
{
    Clip c = test::clip(id, 0, 100);
    c.editDetails().effects.append(key);
    return c;
}

// Goes from a clip with an active luma key to one with a disabled key, and follows what each
// change sends.
TEST_F(CompositingPanels, KeyerSectionLoadsTheClipsKeyAndCommitsEachChange)
{
    KeyerParams luma;
    luma.mode = KeyerParams::Mode::luma;
    luma.lumaMidpoint = 0.4;
    luma.softness = 0.2;
    luma.invertMatte = true;
    QList<std::optional<KeyerParams>> sent;
    ORYNKeyerSection section(keyedClip(u"a"_s, luma.toEffect()),
                             [&](const std::optional<KeyerParams>& p) { sent.append(p); });
    section.resize(300, 300);
    section.show();
    EXPECT_TRUE(sent.isEmpty()) << "loading commits nothing";
    EXPECT_TRUE(section.isOn());
    EXPECT_EQ(section.params().mode, KeyerParams::Mode::luma);
    // The two groups of controls exclude each other and follow the mode of the loaded key.
    EXPECT_TRUE(section.lumaControls()->isVisibleTo(&section));
    EXPECT_FALSE(section.chromaControls()->isVisibleTo(&section));
    EXPECT_DOUBLE_EQ(section.params().lumaMidpoint, 0.4);
    render(&section, u"keyer-section-luma"_s);

    // A clip whose only key is off: the switch is off and the values stay.
    Effect off = luma.toEffect();
    // The effect stays on the clip and is merely disabled, which must not be treated like a clip
    // without a key.
    off.enabled = false;
    section.setClip(keyedClip(u"b"_s, off));
    EXPECT_FALSE(section.isOn());
    EXPECT_DOUBLE_EQ(section.params().lumaMidpoint, 0.4);
    // The choice is remembered although the section is off; what goes out is an empty optional.
    section.modePicker()->segment(0)->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent.last()) << "switched off, a change sends no values";
    // Switching on sends the full set at once: chroma, picked while the section was off, and the
    // inverted matte that came from the clip.
    section.enabledSwitch()->click();
    ASSERT_EQ(sent.size(), 2);
    ASSERT_TRUE(sent.last());
    EXPECT_EQ(sent.last()->mode, KeyerParams::Mode::chroma);
    EXPECT_TRUE(sent.last()->invertMatte);
    // Swatches: 120 rings the third; a tap on it commits again.
    section.swatches()[4]->click();
    section.swatches()[4]->click();
    // Two calls came before, and both taps on the same swatch add one each.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_DOUBLE_EQ(sent.last()->keyHue, 240);
    QCoreApplication::sendPostedEvents();
    render(&section, u"keyer-section-chroma"_s);
}

// The section shows for either of two reasons, a key on the clip or the chosen category, and the
// test tries them one at a time.
TEST_F(CompositingPanels, TheEffectsTabShowsTheKeyerForKeyedClipsAndKeying)
{
    ORYNEffectsInspector inspector({});
    inspector.setClip(test::clip(u"plain"_s, 0, 100));
    EXPECT_FALSE(inspector.keyer()->isVisibleTo(&inspector));
    KeyerParams chroma;
    Effect off = chroma.toEffect();
    off.enabled = false;
    inspector.setClip(keyedClip(u"keyed"_s, off));
    EXPECT_TRUE(inspector.keyer()->isVisibleTo(&inspector)) << "a key shows the section, on or off";
    // The plain clip returns first, so that the category alone can be the reason for showing the
    // section.
    inspector.setClip(test::clip(u"plain"_s, 0, 100));
    inspector.setSelectedCategory(u"Keying"_s);
    EXPECT_TRUE(inspector.keyer()->isVisibleTo(&inspector));
}

} // namespace
} // namespace oryn
