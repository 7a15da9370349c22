#include "Core/Store/StoreFixtures.h"
#include "Core/Store/StoryTools/PrompterScroll.h"
#include "Core/Store/StoryTools/ScriptEditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/ScriptEditor/ORYNScriptEditorPanel.h"
#include "Views/Panels/Timeline/ScriptEditor/PrompterScrollView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

namespace oryn::test {
namespace {

class ScriptEditorPanel : public StoreTest {
protected:
    JobRegistry jobs{2};
};

QList<QWidget*> rows(QWidget& panel)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return panel.findChildren<QWidget*>(QStringLiteral("scriptParagraphRow"));
}

QWidget* activeRow(QWidget& panel, ORYNScriptEditorPanel& p)
{
    for (QWidget* row : rows(panel))
        if (p.scriptStore().activeParagraphID() == row->property("paragraphID").toString())
            return row;
    return nullptr;
}

TEST_F(ScriptEditorPanel, ParsesOnDoneFollowsThePlayheadAndMovesIt)
{
    OrynSymbols::installTheme();
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 300)})}));
    ORYNScriptEditorPanel panel(*store, jobs);
    test::renderToGallery(&panel, QStringLiteral("script-editor-empty"));
    EXPECT_NE(panel.findChild<QLabel*>(QStringLiteral("scriptEmpty")), nullptr);
    QPushButton* edit = panel.findChild<QPushButton*>(QStringLiteral("scriptEdit"));
    edit->click();
    EXPECT_EQ(edit->text(), QStringLiteral("Done"));
    panel.findChild<QPlainTextEdit*>(QStringLiteral("scriptText"))
        ->setPlainText(QStringLiteral("Welcome back to the channel everyone.\n\nToday we look at the harbour "
                                      "at dawn.\n\nThanks for watching."));
    EXPECT_TRUE(rows(panel).isEmpty()); // not parsed before Done
    edit->click();
    ASSERT_EQ(rows(panel).size(), 3);
    EXPECT_FALSE(panel.scriptStore().activeParagraphID());

    const auto& paragraphs = panel.scriptStore().paragraphs();
    store->seek(paragraphs.at(1).startFrame + 1);
    EXPECT_EQ(panel.scriptStore().activeParagraphID(), paragraphs.at(1).id);
    store->seek(paragraphs.at(2).endFrame + 10);
    EXPECT_FALSE(panel.scriptStore().activeParagraphID());

    panel.findChild<QCheckBox*>(QStringLiteral("scriptSync"))->click();
    store->seek(0);
    EXPECT_FALSE(panel.scriptStore().activeParagraphID());
    QWidget* third = rows(panel).at(2);
    const QString thirdID = third->property("paragraphID").toString();
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(store->playheadFrame(), paragraphs.at(2).startFrame);
    EXPECT_EQ(panel.scriptStore().activeParagraphID(), thirdID);
    EXPECT_NE(activeRow(panel, panel), nullptr);
    test::renderToGallery(&panel, QStringLiteral("script-editor-filled"));
}

TEST_F(ScriptEditorPanel, PrompterStartsStoppedAtItsStartEachTime)
{
    auto store = makeStore(std::nullopt);
    ORYNScriptEditorPanel panel(*store, jobs);
    panel.scriptStore().setScriptText(QStringLiteral("Line one\n\nLine two"));
    panel.findChild<QPushButton*>(QStringLiteral("scriptPrompterToggle"))->click();
    test::renderToGallery(&panel, QStringLiteral("script-editor-prompter"));
    auto* prompter = panel.findChild<PrompterScrollView*>();
    ASSERT_NE(prompter, nullptr);
    EXPECT_FALSE(prompter->scroll().isRunning());
    EXPECT_GT(prompter->scroll().textHeight(), 0);
    QPushButton* startStop = prompter->findChild<QPushButton*>(QStringLiteral("prompterStartStop"));
    EXPECT_EQ(startStop->text(), QStringLiteral("\u25B6 Start"));
    startStop->click();
    EXPECT_EQ(startStop->text(), QStringLiteral("\u25A0 Stop"));
    panel.findChild<QSlider*>(QStringLiteral("prompterSpeed"))->setValue(576);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("prompterSpeedLabel"))->text(), QStringLiteral("58 px/s"));

    panel.findChild<QPushButton*>(QStringLiteral("scriptPrompterToggle"))->click();
    EXPECT_EQ(panel.findChild<PrompterScrollView*>(), nullptr);
    panel.findChild<QPushButton*>(QStringLiteral("scriptPrompterToggle"))->click();
    prompter = panel.findChild<PrompterScrollView*>();
    ASSERT_NE(prompter, nullptr);
    EXPECT_FALSE(prompter->scroll().isRunning());
    EXPECT_EQ(prompter->scroll().offset(), 0);
}

TEST_F(ScriptEditorPanel, LongScriptsAreParsedOffTheMainThread)
{
    auto store = makeStore(std::nullopt);
    ORYNScriptEditorPanel panel(*store, jobs);
    QPushButton* edit = panel.findChild<QPushButton*>(QStringLiteral("scriptEdit"));
    edit->click();
    QString text;
    // About a hundred long paragraphs (the list builds a row for each).
    const QString paragraph =
        QStringLiteral("one two three four five six seven eight nine ten ").repeated(250) + QStringLiteral("\n\n");
    while (text.size() <= ScriptEditorStore::kMainThreadParseLimit)
        text += paragraph;
    panel.scriptStore().setScriptText(text);
    QSignalSpy parsed(&panel.scriptStore(), &ScriptEditorStore::changed);
    edit->click();
    EXPECT_TRUE(panel.isParsing());
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_TRUE(parsed.wait(600'000));
    EXPECT_FALSE(panel.isParsing());
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(panel.scriptStore().paragraphs().size(), text.size() / paragraph.size());
    EXPECT_EQ(panel.scriptStore().paragraphs().constLast().startFrame, 30000 * (text.size() / paragraph.size() - 1));
    EXPECT_EQ(edit->text(), QStringLiteral("Edit"));
}

TEST_F(ScriptEditorPanel, ALongScriptBuildsItsRowsAsTheyAreNeeded)
{
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 300)})}));
    ORYNScriptEditorPanel panel(*store, jobs);
    panel.show();
    QPushButton* edit = panel.findChild<QPushButton*>(QStringLiteral("scriptEdit"));
    edit->click();
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("Paragraph %1 of the long script.\n\n").arg(i);
    panel.findChild<QPlainTextEdit*>(QStringLiteral("scriptText"))->setPlainText(text);
    edit->click();
    ASSERT_EQ(panel.scriptStore().paragraphs().size(), 1000);
    const qsizetype first = rows(panel).size();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 200);

    // The playhead on a paragraph far down builds the list through it and marks it.
    const ScriptParagraph far = panel.scriptStore().paragraphs().at(900);
    store->seek(far.startFrame + 1);
    EXPECT_EQ(panel.scriptStore().activeParagraphID(), far.id);
    QWidget* active = activeRow(panel, panel);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->styleSheet().contains(PanelKit::css(ZODColor::withOpacity(ZODColor::accent(), 0.4))));
    EXPECT_GT(rows(panel).size(), 900);
    // Only one row is marked.
    int marked = 0;
    for (QWidget* row : rows(panel))
        marked += row->styleSheet().contains(PanelKit::css(ZODColor::withOpacity(ZODColor::accent(), 0.4))) ? 1 : 0;
    EXPECT_EQ(marked, 1);
}

} // namespace
} // namespace oryn::test
