// The AI command bar in the application's window: what a user types there runs
// through the window's typed-command router, a focused bar keeps its keys, and
// free text in the command palette falls through to it.

#include "AI/Agent/OrynNLParser.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandBarModel.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/ORYNAICommandBar.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Sheets/CommandPalette/ORYNCommandPalette.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace oryn::app {
namespace {

using namespace Qt::StringLiterals;
using Phase = AICommandBarModel::Phase;

// Each test calls open() first, which builds the window that bar(), store() and locked() read.
// Then type() starts a command and settled() waits for it to end. The free-text tests need no
// outside service, because requests go to the loopback server held here.
class AICommandBar : public test::EditorWindowTest {
protected:
    LoopbackHttpServer service;
    // This initializer runs before the constructor body, so it reads the value that the body then
    // overwrites.
    QByteArray previousAddress = qgetenv(OrynNLParser::kEnvironmentVariable);

    AICommandBar()
    {
        // The language-model service answers that it is down.
        EXPECT_TRUE(service.listen());
        service.route("GET", "/health", LoopbackResponse{.status = 503});
        // Set at construction, so the address is in place before openEditor() makes the
        // application.
        qputenv(OrynNLParser::kEnvironmentVariable, service.url(QString()).toString().toUtf8());
    }
    // The body runs before the members are destroyed, so the variable stops naming the loopback
    // server while that server still exists.
    ~AICommandBar() override { qputenv(OrynNLParser::kEnvironmentVariable, previousAddress); }

    void open()
    {
        // Saved before the editor opens, so the window starts with the consent choice already
        // made.
        AILearningConsentStore::save(AILearningConsentState::declined, defaults());
        // The callback runs once the project exists and before the application is made. It writes
        // clip0 at frames 0 to 59 and clip1 at 60 to 119, named "Shot 1" and "Shot 2".
        openEditor([this] { writeStoryline({60, 60}); });
        // A failed ASSERT inside openEditor() only returns from that function. Without this check,
        // store() below could go through a null session.
        ASSERT_FALSE(HasFatalFailure());
        // The selection is what "this clip" in a typed command refers to. Only clip0 is selected,
        // so clip1 serves as the clip that must stay untouched.
        store().setSelectedClipIDs({u"clip0"_s});
        QCoreApplication::processEvents();
        ASSERT_NE(bar(), nullptr);
    }

    ORYNAICommandBar* bar() const { return find<ORYNAICommandBar>(); }

    // False also covers a clip that does not exist or has no constraints, so an expectation of
    // false alone does not prove that the clip is there.
    bool locked(const QString& id) const
    {
        const Clip* clip = findClip(*store().currentTimeline(), id);
        return clip && clip->details().constraints && clip->details().constraints->protectedRegion;
    }

    /// Types `text` into the bar as a user does and presses Return.
    void type(const QString& text)
    {
        QLineEdit* field = bar()->field();
        // A widget holds keyboard focus only while its window is the active one.
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(field, Qt::LeftButton);
        field->setFocus(Qt::MouseFocusReason);
        // Selecting everything first makes the new text replace whatever an earlier command left
        // in the field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // The command may still be running when this returns, so callers use settled() before they
        // check its result.
        QCoreApplication::processEvents();
    }

    /// Waits until the bar is no longer busy, then draws it.
    bool settled() const
    {
        AICommandBarModel& model = bar()->model();
        // The wait keeps the event loop turning, so replies can arrive. It gives up after kWaitMs,
        // ten minutes, and then returns false.
        const bool done = QTest::qWaitFor([&model] { return !model.isBusy(); }, kWaitMs);
        // Brings the widgets in line with the model, so that label and button checks do not see
        // the busy state.
        bar()->syncNow();
        return done;
    }
};

TEST_F(AICommandBar, ATypedCommandEditsTheTimelineAsOneUndoStepAndSaysWhatItDid)
{
    open();
    const qsizetype steps = store().undoStack().size();
    ASSERT_FALSE(locked(u"clip0"_s));
    type(u"lock this clip"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(locked(u"clip0"_s));
    EXPECT_FALSE(locked(u"clip1"_s));
    // Asserted rather than expected, because last() on the next line needs a stack that is not
    // empty.
    ASSERT_EQ(store().undoStack().size(), steps + 1) << "one undo step";
    EXPECT_EQ(store().undoStack().last()->name(), u"Lock Clips"_s);
    EXPECT_EQ(bar()->model().phase(), Phase::done);
    // "Shot 1" is clip0: the fixture numbers clip names from one and ids from zero.
    EXPECT_EQ(bar()->messageLabel()->text(), u"Lock: Locked 1 clip: Shot 1."_s);
    EXPECT_TRUE(bar()->field()->text().isEmpty()) << "a command that ran leaves the field empty";
    ORYNEditorLayout* layout = find<ORYNEditorLayout>();
    layout->syncNow();
    ASSERT_NE(layout->aiToast(), nullptr);
    EXPECT_TRUE(layout->aiToast()->isVisible()) << "the result toast shows too";

    // The window's Undo takes the one step back.
    window->setFocus();
    // The focus has to be out of the bar by now, since a focused bar keeps Ctrl+Z for its own
    // text.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(locked(u"clip0"_s));
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(AICommandBar, ATextNothingTakesIsBusyThenSaysSoPlainlyAndChangesNothing)
{
    open();
    // A full copy, compared by value at the end, so a change that added no undo step would be
    // caught too.
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    type(u"make it pop"_s);
    // Draws the busy state now, before anything waits, because settled() would run past it.
    bar()->syncNow();
    // The free-text task asks the service first: busy, with Cancel.
    ASSERT_TRUE(bar()->model().isBusy());
    EXPECT_FALSE(bar()->runButton()->isVisible());
    EXPECT_TRUE(bar()->cancelButton()->isVisible());
    EXPECT_TRUE(bar()->progressLine()->isVisible());
    ASSERT_TRUE(settled());
    EXPECT_EQ(bar()->model().phase(), Phase::unclaimed) << bar()->model().message().toStdString();
    EXPECT_TRUE(bar()->model().message().startsWith(u"Nothing understood \u201Cmake it pop\u201D"_s));
    EXPECT_TRUE(bar()->messageLabel()->toolTip().contains(u"nothing was changed"_s));
    // This is the opposite of a finished command, which empties the field.
    EXPECT_EQ(bar()->field()->text(), u"make it pop"_s) << "the text stays to be corrected";
    EXPECT_TRUE(bar()->runButton()->isVisible());
    EXPECT_FALSE(bar()->cancelButton()->isVisible());
    EXPECT_FALSE(bar()->progressLine()->isVisible());
    EXPECT_EQ(*store().currentTimeline(), before);
    EXPECT_EQ(store().undoStack().size(), steps);
}

// Letters and the editing keys typed in the bar edit its text, never the timeline.
TEST_F(AICommandBar, AFocusedBarKeepsItsKeys)
{
    open();
    QLineEdit* field = bar()->field();
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Press keys[] = {
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_B, Qt::NoModifier},
        {Qt::Key_M, Qt::NoModifier},      {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}};
    // Starting away from frame 0 leaves room for a step to the left to show as a changed playhead.
    store().seek(20);
    // Gathers what a leaked key would alter: Ctrl+A would select both clips, Ctrl+Z would shorten
    // the undo stack and B would choose the blade. The tuple holds copies, so the earlier reading
    // stays fixed while the store moves on.
    const auto face = [this] {
        return std::tuple(store().selectedClipIDs(), store().undoStack().size(), store().viewState().activeTool(),
                          store().playheadFrame(), store().currentTimeline()->primaryStoryline.size());
    };
    const auto before = face();
    for (const Press& p : keys) {
        // Focus is taken again for every key, so one that moved it away could not make the later
        // presses meaningless.
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, p.key, p.modifiers);
        QCoreApplication::processEvents();
        EXPECT_TRUE(face() == before) << "key " << p.key << " reached the timeline";
    }
    // And they did edit the text: typed, all selected, cut, pasted back twice.
    field->clear();
    QTest::keyClicks(field, u"go"_s);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    // The first paste gives "go" and leaves the cursor behind it, so the second appends and gives
    // "gogo".
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), u"gogo"_s);
    EXPECT_EQ(bar()->model().text(), u"gogo"_s);
}

// Escape leaves the bar: the window's keys reach the timeline again, and the
// typed text waits in the field.
TEST_F(AICommandBar, EscapeLeavesTheBarAndGivesTheWindowItsKeys)
{
    open();
    QLineEdit* field = bar()->field();
    QApplication::setActiveWindow(window.get());
    field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // No Return follows, so this stays unfinished text and no command runs.
    QTest::keyClicks(field, u"go to"_s);
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text(), u"go to"_s);
    // A key typed now is no text of the bar's.
    QWidget* focused = QApplication::focusWidget();
    // The key goes where the keyboard would send it: to the focused widget, or to the window when
    // nothing has focus.
    QTest::keyClick(focused ? focused : window.get(), Qt::Key_M);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), u"go to"_s);
    EXPECT_EQ(bar()->model().text(), u"go to"_s);
}

// Free text the palette has no row for offers one row that hands it to the bar;
// Return runs it there, as if typed in the bar, and it is not kept as recent.
TEST_F(AICommandBar, FreeTextInThePaletteFallsThroughToTheBar)
{
    open();
    // The optional keeps "never stored" apart from "stored but empty", so the comparison at the
    // end notices even an empty list being written.
    const std::optional<QStringList> recent =
        defaults().stringListValue(QLatin1String(CommandPaletteModel::kRecentKey));
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(router().trigger(KeyCombo{Qt::ControlModifier, Qt::Key_K}));
    ORYNEditorLayout* layout = find<ORYNEditorLayout>();
    layout->syncNow();
    // The cast gives null both when no sheet is presented and when it is of another type.
    auto* palette = qobject_cast<ORYNCommandPalette*>(layout->presentedSheet(u"showCommandPalette"_s));
    ASSERT_NE(palette, nullptr);
    // The row shown follows the typing letter by letter, as the list is redrawn
    // between keystrokes.
    const auto shownTitle = [&] {
        // The row is looked up on every call, because a redraw may replace its widget. With no row
        // or no matching label the result is an empty string, which fails the comparison.
        QWidget* row = palette->rowWidget(0);
        for (const QLabel* label : row ? row->findChildren<QLabel*>() : QList<QLabel*>())
            if (label->text().startsWith(u"Run \u201C"_s))
                return label->text();
        return QString();
    };
    QTest::keyClicks(palette->queryField(), u"lock this clip"_s);
    palette->syncNow();
    EXPECT_EQ(shownTitle(), u"Run \u201Clock this clip\u201D as an AI command"_s);
    QTest::keyClicks(palette->queryField(), u" now"_s);
    palette->syncNow();
    EXPECT_EQ(shownTitle(), u"Run \u201Clock this clip now\u201D as an AI command"_s);
    // Four presses remove " now", the space and three letters, and bring back the earlier query.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(palette->queryField(), Qt::Key_Backspace);
    palette->syncNow();
    EXPECT_EQ(shownTitle(), u"Run \u201Clock this clip\u201D as an AI command"_s);
    const QList<CommandPaletteItem> rows = palette->model().mainRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().id, QLatin1String(CommandPaletteModel::kTypedCommandID));
    EXPECT_EQ(rows.first().title, u"Run \u201Clock this clip\u201D as an AI command"_s);
    // Return acts on the highlighted row, so the key press below depends on this.
    EXPECT_TRUE(palette->isRowHighlighted(0));

    QTest::keyClick(palette->queryField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(session()->windowState().showCommandPalette);
    ASSERT_TRUE(settled());
    // Shows that the bar itself ran the palette's text, not just that the clip ended up locked.
    EXPECT_EQ(bar()->model().lastCommand(), u"lock this clip"_s);
    EXPECT_EQ(bar()->model().phase(), Phase::done);
    EXPECT_TRUE(locked(u"clip0"_s));
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(defaults().stringListValue(QLatin1String(CommandPaletteModel::kRecentKey)), recent);

    // A query some row matches offers no such row.
    ASSERT_TRUE(router().trigger(KeyCombo{Qt::ControlModifier, Qt::Key_K}));
    layout->syncNow();
    // The first palette was dismissed by Return, so its pointer must not be used again.
    palette = qobject_cast<ORYNCommandPalette*>(layout->presentedSheet(u"showCommandPalette"_s));
    ASSERT_NE(palette, nullptr);
    QTest::keyClick(palette->queryField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(palette->queryField(), u"settings"_s);
    ASSERT_EQ(palette->model().query(), u"settings"_s);
    palette->syncNow();
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(palette->model().mainRows().isEmpty());
    for (const CommandPaletteItem& row : palette->model().mainRows())
        EXPECT_NE(row.id, QLatin1String(CommandPaletteModel::kTypedCommandID));
}

} // namespace
} // namespace oryn::app

namespace oryn::app {
namespace {

// The window with the bar after a run, at 1× and 2× and on a 1366 × 768 screen,
// for review; the bar's controls lie inside it, side by side, at every size.
TEST_F(AICommandBar, RendersInTheWindowAtEachSize)
{
    struct Size {
        // Labels the trace and the picture file. The window can be lower than the label says:
        // "1366x768@1x" is drawn at 1366 × 700.
        const char* name;
        QSize size;
        qreal dpr;
    };
    open();
    // Keeps the What's New sheet out of the pictures.
    session()->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
    const QString folder = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(folder);
    type(u"make it pop"_s);
    bar()->syncNow();
    ASSERT_TRUE(bar()->model().isBusy());
    // Taken before settled(), since the busy look is gone once the command ends.
    EXPECT_TRUE(WidgetSnapshot::savePng(bar(), folder + QStringLiteral("/ai-command-bar-busy.png"), 2.0));
    ASSERT_TRUE(settled());
    for (const Size& s : {Size{"1440x900@1x", {1440, 900}, 1.0}, Size{"1440x900@2x", {1440, 900}, 2.0},
                          Size{"1366x768@1x", {1366, 700}, 1.0}, Size{"1024x640@1x", {1024, 600}, 1.0}}) {
        SCOPED_TRACE(s.name);
        window->resize(s.size);
        // Order matters here: the resize is delivered, the layout then gives the bar its new
        // width, and the bar arranges its controls within that. Measuring earlier could read the
        // previous size.
        QCoreApplication::processEvents();
        find<ORYNEditorLayout>()->syncNow();
        bar()->syncNow();
        QCoreApplication::processEvents();
        const QRect inside = bar()->rect();
        QList<QWidget*> shown{bar()->field(), bar()->runButton(), bar()->messageLabel()};
        for (QWidget* w : shown) {
            // Mapped into the bar's own coordinates, because a control's position is relative to
            // its direct parent, which need not be the bar.
            const QRect r(w->mapTo(bar(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString();
            EXPECT_GT(r.width(), 0) << w->objectName().toStdString();
        }
        // Compares neighbours in the list: the field with the run button, then the run button with
        // the message.
        for (qsizetype i = 1; i < shown.size(); ++i)
            EXPECT_FALSE(QRect(shown[i - 1]->mapTo(bar(), QPoint(0, 0)), shown[i - 1]->size())
                             .intersects(QRect(shown[i]->mapTo(bar(), QPoint(0, 0)), shown[i]->size())));
        // Lying inside the bar is not enough, as a field squeezed to a few pixels would pass that
        // check too.
        EXPECT_GE(bar()->field()->width(), 200);
        EXPECT_TRUE(WidgetSnapshot::savePng(
            window.get(), folder + QStringLiteral("/ai-command-bar-%1.png").arg(QLatin1String(s.name)), s.dpr));
    }
}

} // namespace
} // namespace oryn::app
