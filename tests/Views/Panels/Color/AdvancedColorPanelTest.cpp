// The advanced colour panel over a real store, built by its factory: it opens on
// the selected clip's stored grade; each LUT and secondary edit is one "Advanced
// Color" step on that clip (a drag folds into one); a LUT picked from the popover
// (built-in or from the library) is added as one "Add LUT: " step; the secondary
// rows write their fields through the mappings of their sliders and canvas.

#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AdvancedColorState.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/ClipColorSessionStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Viewer/ViewerShownFrame.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/AdvancedColor/LUTPickerPopover.h"
#include "Views/Panels/Color/AdvancedColor/ORYNAdvancedColorPanel.h"
#include "Views/Panels/Color/AdvancedColor/SecondaryRow.h"
#include "support/LutFixtures.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::Literals::StringLiterals;

namespace {

ColorLUT builtIn(const QString& id)
{
    for (const ColorLUT& lut : ColorLUT::builtIns())
        if (lut.id == id)
            return lut;
    return {};
}

class AdvancedColorPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + u"/ui-floating-panels"_s;
        QDir().mkpath(out);
        dir = makeTempDir();
        defaults = std::make_unique<UserDefaults>(dir->filePath(u"defaults.ini"_s));
        library = std::make_unique<CustomLUTLibrary>(*defaults, dir->path() + u"/Luts"_s);
        store = makeStore(project({timeline(u"T1"_s, {clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)})}));
    }

    PanelContext context()
    {
        return PanelContext{
            *store,
            clock,
            jobs,
            u"showAdvancedColorPanel"_s,
            [] {},
            [this] {
                return PanelApplyContext{
                    *store, selected, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); }, {}};
            },
            nullptr};
    }

    std::unique_ptr<ORYNAdvancedColorPanel> build()
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(u"showAdvancedColorPanel"_s));
        auto* panel = qobject_cast<ORYNAdvancedColorPanel*>(registry.build(context()));
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<ORYNAdvancedColorPanel>(panel);
    }

    void render(QWidget* widget, const QString& name)
    {
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(widget, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }

    /// The clip's stored advanced grade; the effect count of that type in `count`.
    AdvancedColorState stored(const QString& clipID, int* count = nullptr)
    {
        const Timeline timeline = *store->currentTimeline();
        const Clip* c = PanelApply::findClip(timeline, clipID);
        if (count) {
            *count = 0;
            for (const Effect& e : c->details().effects)
                *count += e.type == EffectTypeName::advancedColorGrade;
        }
        return AdvancedColorState::of(*c);
    }

    QStringList stepNames() const
    {
        QStringList names;
        for (const auto& step : store->undoStack())
            names.append(step->name());
        return names;
    }

    static QPushButton* button(QWidget* in, const QString& objectName)
    {
        return in->findChild<QPushButton*>(objectName);
    }
    static QWidget* entryLine(QWidget* panel, const QString& id)
    {
        return panel->findChild<QWidget*>(u"lutEntry:"_s + id);
    }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs{1};
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<CustomLUTLibrary> library;
    std::unique_ptr<EditorStore> store;
    QString selected = u"a"_s;
    QStringList statuses;
};

TEST_F(AdvancedColorPanel, StateOperationsFollowEntryIDs)
{
    AdvancedColorState state;
    const ColorLUT teal = builtIn(u"lut_teal_org"_s);
    ASSERT_FALSE(teal.id.isEmpty());
    const QString first = state.addLUT(teal);
    state.lutStack.entries.append(state.lutStack.entries.first()); // two entries share one id
    state.addLUT(builtIn(u"lut_noir"_s));
    const AdvancedColorState before = state;
    EXPECT_FALSE(state.toggleLUT(u"missing"_s));
    EXPECT_FALSE(state.setLUTIntensity(u"missing"_s, 0.5));
    EXPECT_EQ(state, before) << "an unknown id changes nothing";

    ASSERT_TRUE(state.toggleLUT(first));
    ASSERT_TRUE(state.setLUTIntensity(first, 0.25));
    EXPECT_FALSE(state.lutStack.entries[0].enabled);
    EXPECT_EQ(state.lutStack.entries[0].intensity, 0.25);
    EXPECT_EQ(state.lutStack.entries[0].lut.intensity, 1.0) << "the entry's weight, not the LUT's";
    EXPECT_TRUE(state.lutStack.entries[1].enabled) << "only the first of a shared id";

    const struct {
        int from, offset;
        bool moved;
    } moves[] = {{2, -1, true}, {0, -1, false}, {2, 1, false}, {1, 0, false}};
    for (const auto& m : moves) {
        AdvancedColorState s = state;
        s.lutStack.entries[m.from].id = u"moving"_s;
        EXPECT_EQ(s.moveLUT(u"moving"_s, m.offset), m.moved) << m.from << " by " << m.offset;
        if (m.moved) {
            EXPECT_EQ(s.lutStack.entries[m.from + m.offset].id, u"moving"_s);
        }
    }

    state.removeLUT(first);
    ASSERT_EQ(state.lutStack.entries.size(), 1) << "removal drops every entry of the id";
    EXPECT_EQ(state.lutStack.entries[0].lut.name, builtIn(u"lut_noir"_s).name);

    state.addSecondary();
    state.addSecondary();
    const QString third = state.addSecondary();
    EXPECT_EQ(state.secondary(third)->name, u"Secondary 3"_s);
    state.removeSecondary(state.secondaries.first().id);
    EXPECT_EQ(state.secondaries.size(), 2);

    // The writer's argument reads back to the same state.
    const Json argument = state.argument();
    Json stackText = argument["lutStack"], secondariesText = argument["secondaries"];
    LUTStack stack;
    ASSERT_TRUE(fromJson(stackText, stack));
    EXPECT_EQ(stack, state.lutStack);
    EXPECT_EQ(secondariesText.size(), 2u);
}

TEST_F(AdvancedColorPanel, OpensOnTheClipsGradeAndRecordsEachChangeAsOneStep)
{
    auto empty = build();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), QSize(520, 640));
    EXPECT_TRUE(empty->state().lutStack.entries.isEmpty());
    auto* hint = empty->findChild<QLabel*>(u"lutEmpty"_s);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), u"No LUTs \u2014 tap + to add"_s);
    EXPECT_TRUE(empty->scopesExpanded());
    EXPECT_FALSE(empty->secondariesExpanded());
    render(empty.get(), u"advanced-color-empty"_s);

    // Three LUTs picked from the popover: one "Add LUT: " step each, closing it.
    for (const QString& id : {u"lut_teal_org"_s, u"lut_noir"_s, u"lut_velvia"_s}) {
        button(empty.get(), u"addLUT"_s)->click();
        LUTPickerPopover* picker = empty->lutPicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->findChild<QPushButton*>(u"lutRow:lut_none"_s), nullptr) << "None is never listed";
        auto* row = picker->findChild<QPushButton*>(u"lutRow:"_s + id);
        ASSERT_TRUE(row) << id.toStdString();
        row->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(empty->lutPicker(), nullptr) << "picking closes the popover";
    }
    EXPECT_EQ(
        stepNames(),
        (QStringList{u"Add LUT: "_s + builtIn(u"lut_teal_org"_s).name, u"Add LUT: "_s + builtIn(u"lut_noir"_s).name,
                     u"Add LUT: "_s + builtIn(u"lut_velvia"_s).name}));
    int mirrors = 0;
    EXPECT_EQ(stored(u"a"_s, &mirrors).lutStack, empty->state().lutStack);
    EXPECT_EQ(mirrors, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    render(empty.get(), u"advanced-color-three-luts"_s);

    // Toggle, remove and move are a step each; the stored stack follows.
    const QList<LUTStackEntry> entries = empty->state().lutStack.entries;
    const qsizetype steps = store->undoStack().size();
    button(entryLine(empty.get(), entries[0].id), u"enable"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button(entryLine(empty.get(), entries[2].id), u"moveUp"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button(entryLine(empty.get(), entries[1].id), u"remove"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(store->undoStack().size(), steps + 3);
    EXPECT_EQ(store->undoStack().last()->name(), u"Advanced Color"_s);
    const AdvancedColorState now = stored(u"a"_s, &mirrors);
    EXPECT_EQ(mirrors, 1) << "the grade is replaced, never doubled";
    ASSERT_EQ(now.lutStack.entries.size(), 2);
    EXPECT_EQ(now.lutStack.entries[0].id, entries[0].id);
    EXPECT_FALSE(now.lutStack.entries[0].enabled);
    EXPECT_EQ(now.lutStack.entries[1].id, entries[2].id);

    // A drag of the intensity slider is one step ending at the last value.
    auto* slider = entryLine(empty.get(), entries[2].id)->findChild<BoundSlider*>(u"intensity"_s);
    ASSERT_TRUE(slider);
    EditGestures::shared().begin();
    for (double v : {0.9, 0.6, 0.25})
        slider->setValue(slider->positionOf(v));
    EditGestures::shared().end();
    EXPECT_EQ(store->undoStack().size(), steps + 4);
    EXPECT_NEAR(stored(u"a"_s).lutStack.entries[1].intensity, 0.25, 1e-4);
    EXPECT_EQ(stored(u"a"_s).lutStack.entries[1].lut.intensity, 1.0);

    // An undo shows the grade as it was before the drag.
    const AdvancedColorState dragged = empty->state();
    store->undo();
    EXPECT_EQ(empty->state(), stored(u"a"_s));
    EXPECT_EQ(empty->state().lutStack.entries[1].intensity, 1.0);
    store->redo();
    EXPECT_EQ(empty->state(), dragged);

    // Reopened, the panel shows the clip's grade; another clip starts empty.
    auto reopened = build();
    EXPECT_EQ(reopened->state(), stored(u"a"_s));
    EXPECT_TRUE(entryLine(reopened.get(), entries[0].id));
    selected = u"b"_s;
    EXPECT_TRUE(build()->state().lutStack.entries.isEmpty());

    // A grade whose stack does not decode opens with an empty stack and the
    // secondaries that do.
    {
        Timeline t = *store->currentTimeline();
        Clip* b = PanelApply::findClip(t, u"b"_s);
        AdvancedColorState kept;
        kept.addSecondary();
        Effect grade;
        grade.id = u"g"_s;
        grade.type = EffectTypeName::advancedColorGrade;
        grade.parameters.insert(u"lutStack"_s, CodableValue(u"{not json"_s));
        grade.parameters.insert(u"secondaries"_s, CodableValue(*ColorPipelineJson::secondariesText(kept.secondaries)));
        b->editDetails().effects = {grade};
        AdvancedColorState fromClip = AdvancedColorState::of(*b);
        EXPECT_TRUE(fromClip.lutStack.entries.isEmpty());
        EXPECT_EQ(fromClip.secondaries, kept.secondaries);
    }

    // Without a selected clip nothing is recorded.
    selected.clear();
    auto unselected = build();
    const qsizetype before = store->undoStack().size();
    unselected->addSecondary();
    EXPECT_EQ(store->undoStack().size(), before);
}

TEST_F(AdvancedColorPanel, SecondaryRowsWriteTheirFields)
{
    auto panel = build();
    ASSERT_TRUE(panel);
    panel->setSecondariesExpanded(true);
    const QString hue = panel->addSecondary();
    const QString shape = panel->addSecondary();
    EXPECT_EQ(panel->state().secondaries[1].name, u"Secondary 2"_s);
    EXPECT_EQ(stepNames(), (QStringList{u"Advanced Color"_s, u"Advanced Color"_s}));

    const auto rowOf = [&](const QString& id) {
        for (SecondaryRow* r : panel->findChildren<SecondaryRow*>())
            if (r->property("correctionID").toString() == id)
                return r;
        return static_cast<SecondaryRow*>(nullptr);
    };
    SecondaryRow* shapeRow = rowOf(shape);
    ASSERT_TRUE(shapeRow);
    EXPECT_FALSE(shapeRow->isExpanded()) << "a new row starts collapsed";
    button(shapeRow, u"expand"_s)->click();
    EXPECT_TRUE(shapeRow->isExpanded());
    EXPECT_EQ(button(shapeRow, u"expand"_s)->property("symbol").toString(), u"chevron.up"_s);

    // Mode to circle mask: the shape controls replace the qualifier's.
    auto* mode = shapeRow->findChild<QComboBox*>(u"qualifierMode"_s);
    ASSERT_TRUE(mode);
    mode->setCurrentIndex(int(SecondaryQualifierMode::circle));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->state().secondaries[1].qualifierMode, SecondaryQualifierMode::circle);
    EXPECT_TRUE(shapeRow->findChild<QWidget*>(u"maskCanvas"_s));
    EXPECT_TRUE(shapeRow->findChild<QComboBox*>(u"maskBlend"_s));

    // Slider mappings: position to field and the readout, per line.
    const struct {
        const char* line;
        double position;
        double SecondaryColorCorrection::*field;
        double stored;
        const char* readout;
    } lines[] = {
        {"Sat", 0.0, &SecondaryColorCorrection::saturation, -1.0, "0.00"},
        {"Sat", 0.5, &SecondaryColorCorrection::saturation, 0.0, "0.50"},
        {"Rotate", 0.0, &SecondaryColorCorrection::maskRotation, -180.0, "-180\u00B0"},
        {"Rotate", 0.5, &SecondaryColorCorrection::maskRotation, 0.0, "0\u00B0"},
        {"Feather", 0.3, &SecondaryColorCorrection::maskFeather, 0.3, "0.30"},
    };
    for (const auto& l : lines) {
        const QString name = QString::fromUtf8(l.line);
        auto* slider = shapeRow->findChild<BoundSlider*>(u"slider:"_s + name);
        ASSERT_TRUE(slider) << l.line;
        slider->setValue(slider->positionOf(l.position) + 1);
        slider->setValue(slider->positionOf(l.position));
        EXPECT_NEAR(panel->state().secondaries[1].*l.field, l.stored, 1e-6) << l.line;
        EXPECT_EQ(shapeRow->findChild<QLabel*>(u"readout:"_s + name)->text(), QString::fromUtf8(l.readout)) << l.line;
    }

    // A click on the canvas places the centre; leaving it pins the centre to the edge.
    auto* canvas = shapeRow->findChild<QWidget*>(u"maskCanvas"_s);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const double w = canvas->width() - 24.0;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(12 + int(w / 4), 20));
    EXPECT_NEAR(panel->state().secondaries[1].maskCenterX, std::floor(w / 4) / w, 1e-9);
    EXPECT_NEAR(panel->state().secondaries[1].maskCenterY, 0.25, 1e-9);
    const struct {
        QPointF at;
        QPointF centre;
    } pins[] = {{{250, 40}, {1, 0.5}}, {{-10, 40}, {0, 0.5}}, {{100, 120}, {0.5, 1}}, {{100, -5}, {0.5, 0}}};
    for (const auto& p : pins)
        EXPECT_EQ(SecondaryRow::centreFor(p.at, QSizeF(200, 80)), p.centre) << p.at.x() << "," << p.at.y();

    // The hue row keeps the qualifier's lines; invert writes one field.
    SecondaryRow* hueRow = rowOf(hue);
    hueRow->setExpanded(true);
    EXPECT_TRUE(hueRow->findChild<BoundSlider*>(u"slider:Center"_s));
    EXPECT_FALSE(hueRow->findChild<QWidget*>(u"maskCanvas"_s));
    const SecondaryColorCorrection beforeInvert = panel->state().secondaries[0];
    hueRow->findChild<QAbstractButton*>(u"invert"_s)->click();
    SecondaryColorCorrection expected = beforeInvert;
    expected.invertMask = true;
    EXPECT_EQ(panel->state().secondaries[0], expected);
    EXPECT_EQ(stored(u"a"_s).secondaries, panel->state().secondaries) << "every change reaches the clip";
    render(panel.get(), u"advanced-color-two-secondaries"_s);

    // Removing a correction is a step; the other stays.
    const qsizetype steps = store->undoStack().size();
    button(hueRow, u"remove"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    ASSERT_EQ(stored(u"a"_s).secondaries.size(), 1);
    EXPECT_EQ(stored(u"a"_s).secondaries[0].id, shape);
}

TEST_F(AdvancedColorPanel, PickerListsTheLibraryAndReportsRefusedImports)
{
    const QString cube = dir->filePath(u"Warm Look.cube"_s);
    ASSERT_TRUE(LutFixtures::writeCube(cube, 5, LutFixtures::warmLook));
    ASSERT_TRUE(library->importLUT(cube));
    ASSERT_TRUE(library->importLUT(cube));
    QFile junk(dir->filePath(u"junk.cube"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a lut\n");
    junk.close();

    QList<ColorLUT> picked;
    QStringList errors;
    QString chosen = junk.fileName();
    LUTPickerPopover picker(*library,
                            {[&](const ColorLUT& lut) { picked.append(lut); }, [&] { return chosen; },
                             [&](const QString& m) { errors.append(m); }});
    EXPECT_EQ(picker.height(), 460);
    EXPECT_EQ(LUTPickerPopover::heightFor(0), 432);
    EXPECT_EQ(LUTPickerPopover::heightFor(1), 458);
    render(&picker, u"lut-picker-two-custom"_s);

    picker.findChild<QPushButton*>(u"importButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->importsRunning() == 0; }, 600'000))
        << "imports run off the GUI thread";
    EXPECT_TRUE(picked.isEmpty()) << "a refused file picks nothing";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"This file is not a LUT that can be read: "_s)) << errors[0].toStdString();

    chosen = cube;
    picker.findChild<QPushButton*>(u"importButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->importsRunning() == 0; }, 600'000));
    ASSERT_EQ(picked.size(), 1) << "an import picks the new LUT";
    EXPECT_EQ(library->luts().size(), 3);

    const QString custom = library->luts().first().id;
    picker.findChild<QPushButton*>(u"trash:"_s + custom)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(library->luts().size(), 2);
    EXPECT_EQ(picked.size(), 1) << "the trash picks nothing";

    picker.findChild<QPushButton*>(u"lutRow:"_s + library->luts().first().id)->click();
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.last(), library->luts().first());
    EXPECT_EQ(LUTPickerPopover::swatchColours(u"lut_teal_org"_s).first, QColor::fromRgbF(0, 0.5f, 0.5f));
}

TEST_F(AdvancedColorPanel, VersionsAreSavedAndRestoredThroughThePanel)
{
    auto panel = build();
    EXPECT_FALSE(panel->versionsExpanded()) << "the versions list opens closed";
    panel->setVersionsExpanded(true);
    auto* none = panel->findChild<QLabel*>(u"versionsEmpty"_s);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), u"No saved versions"_s);
    panel->setVersionsExpanded(false);

    // "Save" works while the list is closed, and the editor says so.
    button(panel.get(), u"saveVersion"_s)->click();
    ASSERT_EQ(panel->versions().size(), 1);
    EXPECT_EQ(statuses.value(0), u"Saved Version 1."_s);
    const QString first = panel->versions()[0].id;

    panel->addLUT(builtIn(u"lut_noir"_s));
    ASSERT_EQ(stored(u"a"_s).lutStack.entries.size(), 1);
    button(panel.get(), u"saveVersion"_s)->click();
    ASSERT_EQ(panel->versions().size(), 2);
    EXPECT_EQ(panel->versions()[1].name, u"Version 2"_s);
    EXPECT_EQ(panel->versions()[1].lutStack, stored(u"a"_s).lutStack) << "a version holds the clip's stack";

    panel->setVersionsExpanded(true);
    const struct {
        QString id;
        bool active;
    } marks[] = {{first, false}, {panel->versions()[1].id, true}};
    for (const auto& m : marks) {
        QWidget* row = panel->findChild<QWidget*>(u"version:"_s + m.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->property("active").toBool(), m.active);
    }
    render(panel.get(), u"advanced-color-versions"_s);

    const qsizetype steps = store->undoStack().size();
    button(panel->findChild<QWidget*>(u"version:"_s + first), u"restore"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Restore Color Version"_s);
    EXPECT_TRUE(stored(u"a"_s).lutStack.entries.isEmpty()) << "the first version had no LUT";
    EXPECT_TRUE(panel->state().lutStack.entries.isEmpty()) << "the panel shows the restored state";
    EXPECT_TRUE(panel->findChild<QWidget*>(u"version:"_s + first)->property("active").toBool());

    // Versions belong to their clip.
    selected = u"b"_s;
    store->setSelectedClipIDs({u"b"_s});
    EXPECT_TRUE(panel->versions().isEmpty());
    EXPECT_EQ(ClipColorSessionStore::of(*store).session(u"a"_s).colorVersions.size(), 2);
}

TEST_F(AdvancedColorPanel, TheScopeAreaMeasuresTheFrameTheViewerShows)
{
    auto panel = build();
    panel->show();
    auto* stack = panel->findChild<QWidget*>(u"scopeCanvas"_s)->findChild<QStackedLayout*>();
    ASSERT_TRUE(stack);

    QObject viewer;
    ViewerShownFrame::of(*store).setPublisher(&viewer);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    for (int y = 0; y < 36; ++y)
        for (int x = 32; x < 64; ++x)
            picture.setPixel(x, y, qRgb(30, 60, 220));
    const ScopePixelData expected = ScopePixelData::analyze(picture);
    QObject stranger;
    ViewerShownFrame::of(*store).show(&stranger, ViewerFrame{3, picture.mirrored(), {}, std::nullopt});
    ViewerShownFrame::of(*store).show(&viewer, ViewerFrame{12, picture, {}, std::nullopt});
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->scopeData() == expected; }, 600'000));
    EXPECT_EQ(stack->currentWidget()->objectName(), u"scopeView"_s);

    // Picking a scope shows that view of the same data.
    auto* picker = panel->findChild<QComboBox*>(u"scopePicker"_s);
    picker->setCurrentIndex(int(ColorScopeType::vectorscope));
    EXPECT_EQ(panel->selectedScope(), ColorScopeType::vectorscope);
    render(panel.get(), u"advanced-color-scope"_s);

    panel->setScopeData(std::nullopt);
    EXPECT_EQ(stack->currentWidget()->objectName(), u"scopePlaceholder"_s);
}

} // namespace
