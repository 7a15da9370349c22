// The Video tab's colour sections on the offscreen platform: a moved slider, a
// typed value and a reset each reach the grade commit at once, keyed by their
// control so the store folds a drag into one step; one-click actions carry no
// key; typed text is clamped to the row's range; the mix read-out and its reset;
// nothing is sent for merely showing a clip.

#include "Views/Editor/Inspector/ORYNVideoInspector.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/SliderRow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace oryn {
namespace {

using C = VideoGradeControl;

// Builds a video inspector for one graded clip and records in lists what it sends through its
// callbacks. The tests move the real sliders, fields and buttons, then read the newest entry and
// the number of entries. Edited clips are not handed back to the inspector, so its own models
// carry a change from one step of a test to the next. Sends are checked straight after an action,
// while widget state that has to follow a model is read after syncNow().
class VideoInspectorWidgetTest : public ::testing::Test {
protected:
    VideoInspectorWidgetTest()
    {
        OrynSymbols::installTheme();
        Clip clip;
        clip.id = QStringLiteral("a");
        clip.name = QStringLiteral("Harbour");
        clip.durationFrames = 60;
        Effect grade;
        grade.id = QStringLiteral("g");
        grade.type = EffectTypeName::colorGrade;
        // The two starting values are not zero, so a reset or a mix has something to change:
        // exposure 10 becomes 8.5 at a mix of 85, while tint has to stay at -5.
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(10.0));
        grade.parameters.insert(QStringLiteral("tint"), CodableValue(-5.0));
        clip.editDetails().effects = {grade};
        VideoInspectorCallbacks callbacks;
        // Values and key are appended together, so sent and keys stay in step as long as a test
        // clears both. A test that clears only one of them is counting across several actions.
        callbacks.onColorGradeChange = [this](const VideoGradeValues& v, const QString& key) {
            sent.append(v);
            keys.append(key);
        };
        callbacks.onTransformChange = [this](const Transform& t, const QString& key) {
            transforms.append(t);
            transformKeys.append(key);
        };
        // Keeps the switch state and the eight corner numbers of each commit and drops the key, so
        // the pin tests can count commits but not tell which control made them.
        callbacks.onCornerPinChange = [this](bool on, const std::array<double, 8>& k, const QString&) {
            pins.append({on, k});
        };
        inspector = std::make_unique<ORYNVideoInspector>(clip, std::nullopt, callbacks, clock, &flags);
        inspector->resize(280, 1100);
        inspector->show();
    }

    // The order of these members matters. Each initialiser uses one above it: defaults needs the
    // path of dir, and flags needs the address of defaults. Destruction runs the other way, so the
    // inspector goes first, while the clock, the flags and the lists its callbacks write to still
    // exist.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    InspectorSectionFlags flags{&defaults};
    FakeScheduler clock;
    QList<VideoGradeValues> sent;
    QStringList keys;
    QList<Transform> transforms;
    QStringList transformKeys;
    QList<std::pair<bool, std::array<double, 8>>> pins;
    std::unique_ptr<ORYNVideoInspector> inspector;
};

TEST_F(VideoInspectorWidgetTest, ShowsTheClipsGradeAndSendsNothingForShowingIt)
{
    EXPECT_EQ(inspector->sliderRow(C::exposure)->displayString(), "10");
    EXPECT_EQ(inspector->sliderRow(C::tint)->displayString(), "-5");
    EXPECT_EQ(inspector->mixReadout()->text(), "100%");
    // Ten seconds of fake time pass before the list is checked, so a send put off on the clock
    // would be caught as well as an immediate one.
    clock.advance(10000);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(VideoInspectorWidgetTest, SliderTypedValueAndResetSendAtOnceUnderTheirControlsKey)
{
    // One row per way of changing a value. The commits field defaults to 1, and only the drag
    // overrides it, because its three slider moves must arrive as three sends.
    struct Case {
        const char* name;
        C control;
        std::function<void(ORYNSliderRow*)> act;
        double expected;
        qsizetype commits = 1;
    };
    const QList<Case> cases{
        {"drag", C::highlights,
         [](ORYNSliderRow* row) {
             for (double v : {-10.0, -20.0, -35.0})
                 row->slider()->setValue(row->slider()->positionOf(v));
         },
         -35, 3},
        {"typed", C::shadows,
         [](ORYNSliderRow* row) {
             row->beginEdit();
             row->editField()->setText(QStringLiteral("42.5"));
             QTest::keyClick(row->editField(), Qt::Key_Return);
         },
         42.5},
        {"typed beyond the range", C::saturation,
         [](ORYNSliderRow* row) {
             // The range ends at 100, so 250 is not refused but committed as 100. The next case
             // does the same at the lower end, where -1e9 is read as a number and becomes -100.
             row->beginEdit();
             row->editField()->setText(QStringLiteral("250"));
             row->commitEdit();
         },
         100},
        {"typed below the range", C::temperature,
         [](ORYNSliderRow* row) {
             row->beginEdit();
             row->editField()->setText(QStringLiteral("-1e9"));
             row->commitEdit();
         },
         -100},
        {"reset", C::exposure, [](ORYNSliderRow* row) { row->resetButton()->click(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one inspector, so both lists are emptied before each. Every case uses a
        // different control, which keeps the value left by one out of the expectation of the next.
        sent.clear();
        keys.clear();
        c.act(inspector->sliderRow(c.control));
        ASSERT_EQ(sent.size(), c.commits) << "every change is sent at once";
        // The tolerance leaves room for values that went through a slider position on the way, as
        // the drag's -35 does.
        EXPECT_NEAR(sent.last()[c.control], c.expected, 0.02);
        for (const QString& key : keys)
            EXPECT_EQ(key, QStringLiteral("grade.") + gradeParameterKey(c.control));
        // The sends were already counted above, so they did not depend on this sync. Afterwards
        // the model must still hold the committed value, which shows that bringing the rows up to
        // date does not overwrite it.
        inspector->syncNow();
        EXPECT_NEAR(inspector->model().value(c.control), c.expected, 0.02);
    }

    // Text that is no number changes nothing and sends nothing.
    sent.clear();
    ORYNSliderRow* hue = inspector->sliderRow(C::hue);
    hue->beginEdit();
    // The edit is dropped and the row goes back to 0, the value hue had before, since the clip's
    // grade stores no hue.
    hue->editField()->setText(QStringLiteral("bright"));
    hue->commitEdit();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(hue->displayString(), "0");
}

TEST_F(VideoInspectorWidgetTest, MixReadoutTintAndResetFollowTheMix)
{
    BoundSlider* mix = inspector->mixSlider();
    mix->setValue(mix->positionOf(85));
    inspector->syncNow();
    EXPECT_EQ(inspector->mixReadout()->text(), "85%");
    // The read-out has two text colours: the secondary one while the mix is away from 100, and the
    // disabled one once it is back at 100.
    EXPECT_EQ(inspector->mixReadout()->palette().color(QPalette::WindowText), ZODColor::textSecondary());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(keys.last(), QStringLiteral("grade.mix"));
    // The mix scales what is sent: 10 × 0.85 = 8.5.
    EXPECT_DOUBLE_EQ(sent.last()[C::exposure], 8.5);
    EXPECT_DOUBLE_EQ(sent.last()[C::tint], -5) << "white balance is not mixed";

    inspector->mixReset()->click();
    inspector->syncNow();
    EXPECT_EQ(inspector->mixReadout()->text(), "100%");
    EXPECT_EQ(inspector->mixReadout()->palette().color(QPalette::WindowText), ZODColor::textDisabled());
    // Pressing it again at 100 still commits, each press a step of its own.
    inspector->mixReset()->click();
    // One send came from the slider and one from each of the two presses. Exposure is 10 again
    // because the mix is applied to the outgoing values only; had 8.5 been written back to the
    // model, a mix of 100 would send 8.5.
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(keys.last(), QString());
    EXPECT_DOUBLE_EQ(sent.last()[C::exposure], 10);
}

TEST_F(VideoInspectorWidgetTest, WhiteBalanceButtonsLooksAndWheels)
{
    // Temperature starts at 80 so that the 12 sent by the button cannot be a value that was there
    // before. The lists are cleared afterwards so that the count covers the click alone.
    inspector->model().setValue(C::temperature, 80);
    sent.clear();
    keys.clear();
    inspector->autoWhiteBalanceButton()->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_DOUBLE_EQ(sent.last()[C::temperature], 12);
    inspector->whiteBalanceResetButton()->click();
    EXPECT_EQ(sent.last()[C::temperature], 0.0);
    EXPECT_EQ(sent.last()[C::tint], 0.0);

    // Only sent is cleared here. The keys list still holds the entries of the two white balance
    // clicks, which is why three empty keys are expected below after one look.
    sent.clear();
    inspector->looks()->tile(0)->click();
    ASSERT_EQ(sent.size(), 1) << "a look is sent at once";
    EXPECT_EQ(sent.last()[C::hue], 0.0);
    EXPECT_EQ(keys, QStringList(3, QString())) << "one-click actions are steps of their own";

    // The picker starts on the wheels; the board is the other choice.
    EXPECT_TRUE(inspector->modePicker()->segment(1)->isEnabled());
    EXPECT_TRUE(inspector->modePicker()->segment(0)->isChecked());
}

// A look of a widget's own is a sheet for its name: a sheet made before the
// widget was named addresses nothing ("#{...}"), and the widget shows without it.
TEST_F(VideoInspectorWidgetTest, EveryOwnLookAddressesItsWidgetByName)
{
    // Finds a # that opens a selector and is followed at once by a space, a brace, a colon or a
    // comma. "#{color: red}" matches, while "#methods{...}" and a colour such as "#fff" do not.
    static const QRegularExpression kNamelessSelector(QStringLiteral("(^|[},\\s])#[\\s{:,]"));
    QStringList nameless;
    // findChildren() searches the whole tree below the inspector, so nested widgets are covered
    // too. Offenders are collected instead of failing at the first, and one run names them all.
    for (const QWidget* w : inspector->findChildren<QWidget*>())
        if (kNamelessSelector.match(w->styleSheet()).hasMatch())
            nameless << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->styleSheet().left(60);
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(u'\n').toStdString();
    const QWidget* methods = inspector->findChild<QWidget*>(QStringLiteral("methods"));
    ASSERT_NE(methods, nullptr);
    EXPECT_TRUE(methods->styleSheet().startsWith(QStringLiteral("#methods"))) << methods->styleSheet().toStdString();
}

TEST_F(VideoInspectorWidgetTest, SectionsRememberBeingCollapsed)
{
    ORYNInspectorSection* light = inspector->section(QStringLiteral("LIGHT"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->storageKey(), QStringLiteral("oryn.inspector.section.light"));
    light->header()->click();
    EXPECT_FALSE(flags.isExpanded(light->storageKey()));
    // The second inspector has no clip and no callbacks and shares only the flags, so the
    // collapsed state can have come from nowhere else. WHITE BALANCE was not touched and stays
    // open, which shows that the state is kept per section.
    ORYNVideoInspector again(std::nullopt, std::nullopt, {}, clock, &flags);
    EXPECT_FALSE(again.section(QStringLiteral("LIGHT"))->isExpanded());
    EXPECT_TRUE(again.section(QStringLiteral("WHITE BALANCE"))->isExpanded());
}

TEST_F(VideoInspectorWidgetTest, GeometrySectionsCommitEachChangeAtOnce)
{
    ORYNSliderRow* rotation = inspector->rotationRow();
    for (double v : {10.0, 45.0, 90.0})
        rotation->slider()->setValue(rotation->slider()->positionOf(v));
    ASSERT_EQ(transforms.size(), 3);
    EXPECT_NEAR(transforms.last().rotation, 90, 0.1);
    EXPECT_FALSE(transformKeys.last().isEmpty());
    // Compares with a list of three copies of the last key. The check before it is needed because
    // three empty keys would pass this one as well.
    EXPECT_EQ(transformKeys, QStringList(3, transformKeys.last())) << "one key for the rotation row";

    // The argument picks the axis: false is the horizontal flip, true the vertical one.
    inspector->flipButton(false)->click();
    inspector->syncNow();
    ASSERT_EQ(transforms.size(), 4);
    EXPECT_EQ(transformKeys.last(), QString()) << "a flip is a step of its own";
    EXPECT_TRUE(transforms.last().flipHorizontal);
    EXPECT_FALSE(transforms.last().flipVertical);
    EXPECT_TRUE(inspector->flipButton(false)->isChecked());
    EXPECT_FALSE(inspector->flipButton(true)->isChecked());

    // The crop sliders stop at their ends; typed values are clamped. The rows show
    // project pixels (1920 x 1080 here); the clip keeps fractions of the picture.
    for (int i = 0; i < 4; ++i) {
        ORYNSliderRow* row = inspector->cropRow(i);
        row->beginEdit();
        row->editField()->setText(QStringLiteral("5000"));
        row->commitEdit();
    }
    // Each side stops at half the picture, so opposite sides can meet in the middle but not cross.
    // For the left side 5000 is cut to 960 pixels, and 960 / 1920 = 0.5 is what the clip gets.
    EXPECT_EQ(transforms.last().cropLeft, 0.5);
    EXPECT_EQ(transforms.last().cropRight, 0.5);
    EXPECT_EQ(transforms.last().cropTop, 0.5);
    EXPECT_EQ(transforms.last().cropBottom, 0.5);
    EXPECT_EQ(inspector->transformModel().value(VideoTransformModel::Field::cropLeft), 960.0);
    inspector->cropReset()->click();
    EXPECT_EQ(transforms.last().cropLeft, 0.0);

    const qsizetype before = transforms.size();
    inspector->cropTypeButton(1)->click();
    inspector->syncNow();
    EXPECT_EQ(inspector->transformModel().cropType(), QStringLiteral("crop"));
    EXPECT_TRUE(inspector->cropTypeButton(1)->isChecked());
    EXPECT_EQ(transforms.size(), before) << "the crop type sends nothing";

    // The corner rows show only while the pin is on; turning it on is a commit.
    EXPECT_FALSE(inspector->cornerRows()->isVisibleTo(inspector.get()));
    inspector->cornerPinSwitch()->click();
    inspector->syncNow();
    EXPECT_TRUE(inspector->cornerRows()->isVisibleTo(inspector.get()));
    ASSERT_EQ(pins.size(), 1);
    EXPECT_TRUE(pins.last().first);
    // A change made through the model commits too, so the three pins are the switch, this 7 and
    // the reset. The 7 also gives the reset something to clear, as all eight numbers must end at
    // zero.
    inspector->transformModel().setValue(VideoTransformModel::Field::cornerTRY, 7);
    inspector->cornerReset()->click();
    ASSERT_EQ(pins.size(), 3);
    EXPECT_EQ(pins.last().second, (std::array<double, 8>{}));
}

} // namespace
} // namespace oryn
