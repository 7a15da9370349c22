/*
 * Drives the creative audio panel and the effects rack panel through clicks, key presses and
 * direct changes to their named child widgets. Each test gets a fresh editor store holding one
 * timeline with a single audio clip, "voice". Input changes a panel's state first and syncNow()
 * then brings the widgets into line, so the tests call it before they read a label or a row. What
 * Apply sends on is followed into a recording callback, or through the undo stack and the clip's
 * effect list to the processor that the registry makes from it.
 */
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Audio/AudioCreativeStore.h"
#include "Core/Store/Audio/AudioEffectsRackModel.h"
#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/SliderRow.h"
#include "Views/Panels/Audio/Creative/CreativeAudioEffectWriter.h"
#include "Views/Panels/Audio/Creative/ORYNAudioCreativePanel.h"
#include "Views/Panels/Audio/EffectsRack/ORYNAudioEffectsRackPanel.h"
#include "support/PanelShots.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

// The store is a member while the panels are locals of the test bodies, so the panels built on
// *store are destroyed before it. GoogleTest makes a new fixture object for each test, which keeps
// one test's edits and undo steps out of the next.
class CreativeAudioPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip voice = clip(QStringLiteral("voice"), 0, 120, NLEClipType::audio);
        voice.name = QStringLiteral("Interview");
        store = makeStore(project({timeline(QStringLiteral("T1"), {voice})}));
    }
    // ASSERT_TRUE leaves only this helper. If the window never appears, the test is marked as
    // failed and no picture is saved, but the caller still runs its remaining checks.
    static void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Rows made since the last turn of the event loop are shown on the next.
        settlePanel([] { return true; });
        savePanelShots(panel, name);
    }
    // Needs a current timeline that holds "voice", since neither lookup is checked. The list is
    // copied out within the one expression, so a result taken before an edit does not follow that
    // edit.
    QList<Effect> effectsOnVoice() const
    {
        return findClip(*store->currentTimeline(), QStringLiteral("voice"))->details().effects;
    }
    // Searches the whole tree below w, not just its direct children. A function that returns a
    // value cannot use ASSERT, so a missing widget is logged by name here and the null pointer
    // still goes back to the caller.
    template <class T>
    static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    std::unique_ptr<EditorStore> store;
};

// The palette's tiles (those of an earlier filter go once the event is done).
int tileCount(QWidget& panel)
{
    // Counts layout items rather than child widgets, because tiles of an earlier filter can remain
    // children of the palette for a while. The -1 keeps a missing palette apart from a palette
    // whose filter matches nothing.
    QWidget* palette = panel.findChild<QWidget*>(QStringLiteral("effectPalette"));
    return palette ? palette->layout()->count() : -1;
}

// The callback only records, so each click on Apply adds one list to applied and the clip's own
// effects play no part here.
TEST_F(CreativeAudioPanels, TheChainIsBuiltFromThePaletteAndApplyHandsOnItsEnabledEntriesInOrder)
{
    QList<QList<AudioCreativeEffectSettings>> applied;
    ORYNAudioCreativePanel panel(*store, [&](const QList<AudioCreativeEffectSettings>& e) { applied.append(e); });
    panel.syncNow();
    EXPECT_EQ(tileCount(panel), 10);
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("chainTitle"))->text(), QStringLiteral("Effect Chain (0)"));
    // isHidden() reads the widget's own flag and so gives an answer before the panel is on screen.
    // isVisible() would be false for every child until then.
    EXPECT_TRUE(child<QPushButton>(panel, QStringLiteral("clearAll"))->isHidden());
    EXPECT_FALSE(child<QLabel>(panel, QStringLiteral("chainHint"))->isHidden());
    EXPECT_FALSE(child<QPushButton>(panel, QStringLiteral("applyChain"))->isEnabled());
    EXPECT_TRUE(child<QLabel>(panel, QStringLiteral("clipName"))->isHidden()) << "no clip selected";
    render(&panel, QStringLiteral("audio-creative-empty"));

    // Stutter goes in twice on purpose of the later steps: two entries of one type must keep
    // separate rows, settings and on/off states.
    for (const char* name : {"tile:Stutter", "tile:Stutter", "tile:Telephone"})
        QTest::mouseClick(child<QPushButton>(panel, QString::fromLatin1(name)), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("chainTitle"))->text(), QStringLiteral("Effect Chain (3)"));
    EXPECT_FALSE(child<QPushButton>(panel, QStringLiteral("clearAll"))->isHidden());
    auto* list = child<QListWidget>(panel, QStringLiteral("chainList"));
    ASSERT_EQ(list->count(), 3);

    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("chip:Distortion")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(tileCount(panel), 1);
    EXPECT_EQ(list->count(), 3) << "the chain is not filtered";
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("chip:All")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(tileCount(panel), 10);

    // The first row's intensity to 0.25, the second switched off.
    auto row = [&](int i) { return list->itemWidget(list->item(i)); };
    // The slider works in whole positions, so 0.25 goes through positionOf() and may come back
    // slightly off. The check on the applied intensity therefore allows 0.01.
    auto* slider = row(0)->findChild<BoundSlider*>(QStringLiteral("intensity"));
    slider->setValue(slider->positionOf(0.25));
    row(1)->findChild<QCheckBox*>(QStringLiteral("enabled"))->setChecked(false);
    panel.syncNow();
    EXPECT_EQ(list->count(), 3);
    // Compares pointers: a sync that rebuilt the row would destroy the slider under the user's
    // mouse and break off the drag.
    EXPECT_EQ(row(0)->findChild<BoundSlider*>(QStringLiteral("intensity")), slider) << "a drag keeps its slider";
    store->setSelectedClipIDs({QStringLiteral("voice")});
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("clipName"))->text(), QStringLiteral("Interview"));
    render(&panel, QStringLiteral("audio-creative-chain"));

    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("applyChain")), Qt::LeftButton);
    ASSERT_EQ(applied.size(), 1);
    // Three entries are in the chain and the middle one is off, which leaves the first Stutter and
    // Telephone.
    ASSERT_EQ(applied[0].size(), 2);
    EXPECT_EQ(applied[0][0].effectType, AudioCreativeEffect::stutter);
    EXPECT_NEAR(applied[0][0].intensity, 0.25, 0.01);
    EXPECT_EQ(applied[0][1].effectType, AudioCreativeEffect::telephone);
    // Nothing touched Telephone's controls, so this is the rate a new entry starts with.
    EXPECT_EQ(applied[0][1].rate, 1.0);

    // Dragging the last row to the top changes the order handed on.
    ASSERT_TRUE(list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    // The chain now reads Telephone, Stutter at 0.25, Stutter switched off. The second Apply
    // therefore hands on Telephone and then Stutter, which also shows that the first Apply did not
    // empty the chain.
    panel.syncNow();
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("applyChain")), Qt::LeftButton);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[1][0].effectType, AudioCreativeEffect::telephone);
    EXPECT_EQ(applied[1][1].effectType, AudioCreativeEffect::stutter);

    // The trash of one Stutter row removes only it; Clear All empties the chain.
    list->itemWidget(list->item(2))->findChild<QPushButton*>(QStringLiteral("remove"))->click();
    panel.syncNow();
    // Row 2 was the switched-off Stutter, whose loss would not show in what Apply hands on, so the
    // count is read from the panel's store instead.
    EXPECT_EQ(panel.creativeStore().appliedEffects().size(), 2);
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("clearAll")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_FALSE(child<QLabel>(panel, QStringLiteral("chainHint"))->isHidden());
    EXPECT_FALSE(child<QPushButton>(panel, QStringLiteral("applyChain"))->isEnabled());
}

// Here Apply runs all the way: each entry becomes JSON, the array goes to the writer, and the
// context names the clip to change and supplies the callback whose arguments end up in closed.
TEST_F(CreativeAudioPanels, AppliedEntriesAreStoredOnTheClipAsOneStepAndHeard)
{
    QStringList closed;
    const auto onApply = [&](const QList<AudioCreativeEffectSettings>& entries) {
        Json list = Json::array();
        for (const auto& e : entries)
            list.push_back(toJson(e));
        CreativeAudioEffectWriter::write(
            PanelApplyContext{*store, QStringLiteral("voice"), {}, [&](const QString& f) { closed.append(f); }}, list);
    };
    ORYNAudioCreativePanel panel(*store, onApply);
    panel.creativeStore().addEffect(AudioCreativeEffect::bitCrush);
    panel.creativeStore().addEffect(AudioCreativeEffect::reverse);
    // The sync enables the Apply button, which is disabled while the chain is empty; a click on a
    // disabled button would do nothing.
    panel.syncNow();
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("applyChain")), Qt::LeftButton);
    // Two entries but one step, so a single undo takes the whole chain off again.
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Creative Audio Effects"));
    const QList<Effect> effects = effectsOnVoice();
    ASSERT_EQ(effects.size(), 2);
    // The stored type is a fixed prefix followed by the effect's name, space included.
    EXPECT_EQ(effects[0].type.name(), QStringLiteral("audio_creative_Bit Crush"));
    // Being stored on the clip is not enough to be heard: the registry must also turn each effect
    // into a processor.
    for (const Effect& e : effects)
        EXPECT_TRUE(AudioEffectRegistry::shared().make(e).processed) << e.type.name().toStdString();
    // Comparing the whole list proves both the name passed on and that the callback ran exactly
    // once.
    EXPECT_EQ(closed, QStringList{QStringLiteral("showAudioCreativePanel")});
}

// The rackCounts label reads active entries over all entries: 3/3 after three adds, 2/3 once one
// is switched off, and 1/2 at the end, when an active entry has been removed and the inactive one
// is still there.
TEST_F(CreativeAudioPanels, TheRackPanelBuildsTheRackAndApplyWritesItToTheClip)
{
    ORYNAudioEffectsRackPanel panel(new AudioEffectsRackModel(*store, QStringLiteral("voice")));
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("rackCounts"))->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(child<QLabel>(panel, QStringLiteral("rackHint"))->isHidden());
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("status"))->text(), QStringLiteral("0 effects"));
    EXPECT_EQ(child<ORYNSliderRow>(panel, QStringLiteral("outputLevel"))->displayString(), QStringLiteral("+0.0 dB"));
    render(&panel, QStringLiteral("audio-effects-rack-empty"));

    // ASSERT_NE leaves only the lambda, so a missing catalogue row fails the test without ending
    // it. The sync after each click updates the status text and the rack rows before the next
    // step.
    const auto add = [&](const char* name) {
        QWidget* row = panel.findChild<QWidget*>(QStringLiteral("catalogueRow:") + QString::fromLatin1(name));
        ASSERT_NE(row, nullptr) << name;
        QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
        panel.syncNow();
    };
    add("Compressor");
    add("Room Reverb");
    add("Compressor");
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("status"))->text(), QStringLiteral("Added: Compressor"));
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("rackCounts"))->text(), QStringLiteral("3/3"));
    QList<QWidget*> rows = panel.findChildren<QWidget*>(QStringLiteral("rackRow"));
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows[1]->findChild<QPushButton*>(QStringLiteral("dot")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("rackCounts"))->text(), QStringLiteral("2/3"));
    // Fetched again because the sync may have replaced the row widgets, which would leave the
    // earlier pointers dangling.
    rows = panel.findChildren<QWidget*>(QStringLiteral("rackRow"));
    QTest::mouseClick(rows[0]->findChild<QWidget*>(QStringLiteral("body")), Qt::LeftButton);
    panel.syncNow();
    // The selection is an optional id rather than a row index, so it does not depend on where the
    // entry stands.
    EXPECT_EQ(panel.model().selectedEffect(), panel.model().rackEffects()[0].id);

    // Typing filters on every key; a category chip combines with it.
    QTest::keyClicks(child<QLineEdit>(panel, QStringLiteral("search")), QStringLiteral("DELAY"));
    panel.syncNow();
    // The query was typed in capitals and still finds "Stereo Delay", so the search ignores case.
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("catalogueRow:Stereo Delay")), nullptr);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("catalogueRow:Compressor")), nullptr);
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("chip:Utility")), Qt::LeftButton);
    panel.syncNow();
    // Both filters must match: Stereo Delay fits the text but not the Utility category, so nothing
    // is left.
    EXPECT_EQ(panel.model().visibleCatalog().size(), 0);
    child<QLineEdit>(panel, QStringLiteral("search"))->clear();
    // Clearing the field from code is not a user edit, which QLineEdit would report through
    // textEdited, so the model's search is emptied here as well.
    panel.model().setSearch({});
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("chip:All")), Qt::LeftButton);
    panel.syncNow();
    render(&panel, QStringLiteral("audio-effects-rack"));

    // Taken after the rack is built, so the difference checked below belongs to Apply alone.
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("apply")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("status"))->text(), QStringLiteral("Audio rack applied (2 active)"));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    const QList<Effect> effects = effectsOnVoice();
    // The whole rack is stored as one effect on the clip, not as one effect per entry.
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0].type, EffectsRackProcessor::kEffectType);
    auto made = AudioEffectRegistry::shared().make(effects[0]);
    ASSERT_TRUE(made.processed);
    // The cast to a reference throws if the registry made another kind of processor, and
    // GoogleTest reports that as a failure. Two of the three entries sound because one was
    // switched off through its dot.
    EXPECT_EQ(dynamic_cast<EffectsRackProcessor&>(*made.processor).soundingCount(), 2);

    // Removing the selected entry clears the selection.
    rows = panel.findChildren<QWidget*>(QStringLiteral("rackRow"));
    QTest::mouseClick(rows[0]->findChild<QPushButton*>(QStringLiteral("remove")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(panel.model().selectedEffect(), std::nullopt);
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("rackCounts"))->text(), QStringLiteral("1/2"));
}

} // namespace
