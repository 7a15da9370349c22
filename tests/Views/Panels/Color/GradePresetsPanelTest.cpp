// The "Color Grade Presets" panel over the real preset list and store: the hint
// when empty, Save held back without a grade or a name, Return saving and emptying
// the field, Apply and delete handed on per row, and the swatch colours.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/GradePresetEdits.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Viewer/ViewerPreview.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/GradePresetLibrary/ORYNColorGradePresetPanel.h"
#include "Views/Panels/Color/GradePresets/ORYNColorGradePresetsPanel.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

// Holds a two-clip timeline, the preset list and the recorded status messages. Tests switch
// between a clip with a grade, one without and no clip at all by changing the selected id.
class GradePresetsPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // The pointer an earlier test left behind would hover whichever tile is shown
        // under it; these tests hover tiles themselves.
        QCursor::setPos(QPoint(-10000, -10000));
        out = buildDir() + QStringLiteral("/ui-floating-panels");
        QDir().mkpath(out);
        // Clip a covers 0 to 60 and carries the grade; clip b covers 60 to 120 and has none. The
        // exposure of 12 and temperature of -30 are the numbers the save test expects in the
        // preset.
        Clip graded = clip(QStringLiteral("a"), 0, 60);
        Effect grade;
        grade.id = QStringLiteral("g");
        grade.type = EffectTypeName::colorGrade;
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(12.0));
        grade.parameters.insert(QStringLiteral("temperature"), CodableValue(-30.0));
        graded.editDetails().effects = {grade};
        store = makeStore(project({timeline(QStringLiteral("T1"), {graded, clip(QStringLiteral("b"), 60, 60)})}));
        // The preset list tied to the store's defaults. The panel works on the same list, so
        // presets saved here show up as rows and presets saved in the panel can be read here.
        presets = ColorGradePresetStore::forDefaults(store->defaults());
    }

    // The flag chooses which panel the registry builds, which lets the same context serve both the
    // preset list and the preset library.
    PanelContext context(
        std::function<void()> close = [] {}, const QString& flag = QStringLiteral("showGradePresetsPanel"))
    {
        return PanelContext{*store,
                            clock,
                            jobs,
                            flag,
                            std::move(close),
                            [this] {
                                // Runs at each request and reads the selected id at that moment,
                                // so a test can change or clear the selection while a panel is
                                // open.
                                return PanelApplyContext{*store,
                                                         selected,
                                                         [this](const QString& m, WorkspaceActionTone tone) {
                                                             statuses.append({m, tone});
                                                         },
                                                         {}};
                            },
                            nullptr};
    }

    // Returns null when the registry builds nothing or a panel of another type. EXPECT is used
    // because gtest's ASSERT macros cannot return from a function with a result.
    std::unique_ptr<ORYNColorGradePresetsPanel> build(std::function<void()> close = [] {})
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(QStringLiteral("showGradePresetsPanel")));
        QWidget* built = registry.build(context(std::move(close)));
        auto* panel = qobject_cast<ORYNColorGradePresetsPanel*>(built);
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<ORYNColorGradePresetsPanel>(panel);
    }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Settles the layout after showing. The render that follows is thrown away: it can raise
        // further layout requests, which the second call delivers before the pictures are saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    // Looks the button up by object name on each call, so no pointer is kept across a rebuild; the
    // result is null if the panel has no such child.
    QPushButton* saveButton(QWidget* panel) { return panel->findChild<QPushButton*>(QStringLiteral("savePreset")); }
    QLineEdit* nameField(QWidget* panel) { return panel->findChild<QLineEdit*>(QStringLiteral("presetName")); }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
    std::shared_ptr<ColorGradePresetStore> presets;
    // The clip the panel acts on. An empty id means that nothing is selected.
    QString selected = QStringLiteral("a");
    // Message and tone in the order reported, so a test can tell a success from a refusal.
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
};

TEST_F(GradePresetsPanel, SavesTheSelectedClipsGradeUnderATrimmedName)
{
    auto panel = build();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("noPresets"))->isVisibleTo(panel.get()));
    render(panel.get(), QStringLiteral("grade-presets-empty"));

    // An empty name and one of blanks and a tab keep Save off. The name with spaces around it
    // turns Save on and must be stored without them.
    const struct {
        const char* typed;
        bool enabled;
    } names[] = {{"", false}, {" \t ", false}, {"  Teal ", true}};
    for (const auto& row : names) {
        nameField(panel.get())->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(saveButton(panel.get())->isEnabled(), row.enabled) << row.typed;
    }
    // The field still holds the last row's text, "  Teal ", so that row has to stay at the end of
    // the table.
    saveButton(panel.get())->click();
    panel->syncNow();
    ASSERT_EQ(presets->presets().size(), 1);
    EXPECT_EQ(presets->presets()[0].name, QStringLiteral("Teal"));
    EXPECT_EQ(presets->presets()[0].grade.exposure, 12.0);
    EXPECT_EQ(presets->presets()[0].grade.temperature, -30.0);
    EXPECT_TRUE(nameField(panel.get())->text().isEmpty());
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].first, QStringLiteral("Grade preset 'Teal' saved."));

    // The same name again is a second preset; Return saves too.
    nameField(panel.get())->setText(QStringLiteral("Teal"));
    QTest::keyClick(nameField(panel.get()), Qt::Key_Return);
    panel->syncNow();
    ASSERT_EQ(presets->presets().size(), 2);
    // Presets are told apart by id and not by name, which is what allows two called Teal.
    EXPECT_NE(presets->presets()[0].id, presets->presets()[1].id);
    EXPECT_EQ(panel->findChildren<QPushButton*>(QStringLiteral("applyPreset")).size(), 2);
}

TEST_F(GradePresetsPanel, WithoutAGradeSaveStaysOffAndReturnSavesNothing)
{
    // Two ways to have no grade: no clip selected, and clip b, which has no colour grade effect.
    // The preset list lives on between the two panels, so a stray save in the first round would
    // also fail the second.
    for (const QString& clipID : {QString(), QStringLiteral("b")}) {
        selected = clipID;
        auto panel = build();
        nameField(panel.get())->setText(QStringLiteral("Look"));
        EXPECT_FALSE(saveButton(panel.get())->isEnabled());
        QTest::keyClick(nameField(panel.get()), Qt::Key_Return);
        EXPECT_TRUE(nameField(panel.get())->text().isEmpty()) << "Return still empties the field";
        EXPECT_TRUE(presets->presets().isEmpty());
        EXPECT_TRUE(statuses.isEmpty()) << "nothing saved, nothing reported";
    }
}

TEST_F(GradePresetsPanel, AppliesAndDeletesTheRowsPreset)
{
    GradeParams warm;
    warm.temperature = 60;
    warm.tint = 10;
    warm.saturation = 30;
    // Saved before the panel is built, in the order the rows are indexed below: 0 is Warm, 1 the
    // long name, 2 Night.
    presets->save(QStringLiteral("Warm"), warm);
    presets->save(QStringLiteral("Bleach Bypass with a rather long name"), GradeParams{.saturation = -60});
    presets->save(QStringLiteral("Night"), GradeParams{.exposure = -20, .shadows = -10, .temperature = -80});
    // Clip b has no grade of its own, so the values read back after Apply can only come from the
    // preset.
    selected = QStringLiteral("b");
    // Declared before the panel because the close callback refers to it.
    bool closed = false;
    auto panel = build([&] { closed = true; });
    render(panel.get(), QStringLiteral("grade-presets-full"));

    panel->findChildren<QPushButton*>(QStringLiteral("applyPreset"))[0]->click();
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].first, QStringLiteral("Grade preset 'Warm' applied."));
    EXPECT_EQ(statuses[0].second, WorkspaceActionTone::success);
    const VideoGradeValues b = VideoGradeValues::stored(store->currentTimeline()->primaryStoryline[1]);
    EXPECT_EQ(b[VideoGradeControl::temperature], 60.0);
    EXPECT_EQ(b[VideoGradeControl::tint], 10.0);
    // The preset leaves hue alone, so it reads as neutral.
    EXPECT_EQ(b[VideoGradeControl::hue], 0.0);
    EXPECT_EQ(store->undoStack().size(), 1);

    // Cleared while the panel is open. Apply must then report a blocked action, and the undo stack
    // stays at the one step made by the first Apply.
    selected.clear();
    panel->findChildren<QPushButton*>(QStringLiteral("applyPreset"))[1]->click();
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[1].first, QStringLiteral("Select a clip to apply a grade preset."));
    EXPECT_EQ(statuses[1].second, WorkspaceActionTone::blocked);
    EXPECT_EQ(store->undoStack().size(), 1);

    // The id is noted before the deletion, because afterwards index 1 belongs to Night.
    const QString middle = presets->presets()[1].id;
    panel->findChildren<QPushButton*>(QStringLiteral("deletePreset"))[1]->click();
    // Lets the panel rebuild its rows before the buttons are counted again.
    panel->syncNow();
    ASSERT_EQ(presets->presets().size(), 2);
    EXPECT_NE(presets->presets()[0].id, middle);
    EXPECT_NE(presets->presets()[1].id, middle);
    EXPECT_EQ(panel->findChildren<QPushButton*>(QStringLiteral("applyPreset")).size(), 2);

    panel->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_TRUE(closed);
}

TEST(GradePresetSwatch, ColoursFollowTheGrade)
{
    // Each row gives a grade and the hue, saturation and value of both colours, on a scale from 0
    // to 1. In the second row exposure 4 lifts the first value from 0.55 to 0.75, shadows -2 lower
    // the second from 0.4 to 0.3, saturation 20 adds 0.1 to both, and temperature 100 moves the
    // hues to 0.1 and 0.55. The third row overshoots: at the same rate saturation 200 would add
    // 1.0, so both saturations stop at 1.0, as does the first value.
    const struct {
        GradeParams grade;
        double h1, s1, v1, h2, s2, v2;
    } table[] = {
        {{}, 0.05, 0.5, 0.55, 0.6, 0.4, 0.4},
        {{.exposure = 4, .shadows = -2, .saturation = 20, .temperature = 100}, 0.1, 0.6, 0.75, 0.55, 0.5, 0.3},
        {{.exposure = 100, .shadows = -4, .saturation = 200}, 0.05, 1.0, 1.0, 0.6, 1.0, 0.2},
    };
    for (const auto& row : table) {
        const auto [first, second] = gradePresetSwatch(row.grade);
        // QColor stores its components as integers, so a small tolerance takes up the rounding.
        EXPECT_NEAR(first.hsvHueF(), row.h1, 0.002);
        EXPECT_NEAR(first.hsvSaturationF(), row.s1, 0.002);
        EXPECT_NEAR(first.valueF(), row.v1, 0.002);
        EXPECT_NEAR(second.hsvHueF(), row.h2, 0.002);
        EXPECT_NEAR(second.hsvSaturationF(), row.s2, 0.002);
        EXPECT_NEAR(second.valueF(), row.v2, 0.002);
        EXPECT_EQ(first.alpha(), 255);
    }
}

// "Preview on hover" in the "Grade Presets" library: the preset under the pointer
// is what the viewer draws, as Apply would leave the clip, with no edit; leaving
// the tile, unticking the box, the next edit or closing the panel takes it back.
TEST_F(GradePresetsPanel, HoveringALibraryPresetPreviewsItWithoutAnEdit)
{
    // The library is a different panel from the one build() returns, so it is made here under its
    // own flag.
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    auto panel = std::unique_ptr<ORYNColorGradePresetPanel>(qobject_cast<ORYNColorGradePresetPanel*>(
        registry.build(context([] {}, QStringLiteral("showColorGradePresetPanel")))));
    ASSERT_TRUE(panel);
    panel->syncNow();
    // Fixes the number of tiles before the helpers index into them; the highest index used is 6.
    ASSERT_EQ(panel->tiles().size(), 15);
    ASSERT_TRUE(panel->previewBox()->isEnabled());
    EXPECT_TRUE(panel->previewBox()->isChecked()) << "the panel opens with previews on";
    // Belongs to the store and not to the panel, so it can still be asked after the panel is
    // destroyed at the end.
    const ViewerPreview& preview = ViewerPreview::of(*store);
    // Sends the event straight to the tile, so the result does not depend on where the real
    // pointer is.
    const auto enter = [&](int tile) {
        QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(panel->tiles()[tile], &event);
    };
    const auto leave = [&](int tile) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(panel->tiles()[tile], &event);
    };
    // Gives three distinct answers: an empty string when nothing is previewed, "none" when a
    // preview timeline carries no preset effect, and otherwise the clip id and preset name, as in
    // "a:Moody Blue".
    const auto previewedPreset = [&]() -> QString {
        if (!preview.timeline())
            return {};
        for (const Clip& c : preview.timeline()->primaryStoryline) {
            for (const Effect& e : c.details().effects) {
                if (e.type == EffectTypeName::colorGradePreset) {
                    const CodableValue name = e.parameters.value(QStringLiteral("presetName"));
                    return c.id + u':' + (name.asString() ? *name.asString() : QString());
                }
            }
        }
        return QStringLiteral("none");
    };

    enter(6);
    EXPECT_EQ(previewedPreset(), QStringLiteral("a:Moody Blue"));
    render(panel.get(), QStringLiteral("grade-preset-library-hover"));
    // The preview is a separate timeline, so the store must show neither an undo step nor a
    // modified state while it is up.
    EXPECT_TRUE(store->undoStack().isEmpty()) << "a preview is no edit";
    EXPECT_FALSE(store->isModified());
    leave(6);
    EXPECT_FALSE(preview.timeline());

    // Unticked: no preview, and unticking ends the one shown.
    enter(2);
    ASSERT_TRUE(preview.timeline());
    // Unticked while the pointer is still on the tile, so the preview has to end without a leave
    // event.
    panel->previewBox()->setChecked(false);
    EXPECT_FALSE(preview.timeline());
    leave(2);
    enter(3);
    EXPECT_FALSE(preview.timeline());
    leave(3);
    // Ticked again only after leaving tile 3, so no tile is hovered and the next steps start
    // without a preview.
    panel->previewBox()->setChecked(true);

    // Without a clip to apply it to there is nothing to preview.
    selected.clear();
    // The open panel sees the cleared selection because the context reads it afresh.
    enter(4);
    EXPECT_FALSE(preview.timeline());
    leave(4);
    selected = QStringLiteral("a");

    // The next edit ends the preview: the viewer never draws a stale copy.
    enter(5);
    ASSERT_TRUE(preview.timeline());
    // The edit labels clip b while the preview is on clip a, so even an edit to another clip has
    // to end it.
    store->setClipsColorLabel({QStringLiteral("b")}, QStringLiteral("red"));
    EXPECT_FALSE(preview.timeline());
    leave(5);

    // Closing the panel under the pointer takes the preview back.
    enter(1);
    ASSERT_TRUE(preview.timeline());
    // No leave event is sent first, so the panel's destruction alone has to take the preview back.
    panel.reset();
    EXPECT_FALSE(preview.timeline());
}

} // namespace
