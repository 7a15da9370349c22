#include "Core/Store/Notes/ProjectNotesStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/ProjectNotes/ORYNProjectNotesPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ProjectNotesPanel : public ::testing::Test {
protected:
    void SetUp() override { OrynSymbols::installTheme(); }
    template <class T>
    T* child(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    QList<QWidget*> rows(QWidget* panel)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChildren<QWidget*>(QStringLiteral("noteRow"));
    }
    FakeScheduler clock;
};

TEST_F(ProjectNotesPanel, AddsFiltersOpensAndExportsNotes)
{
    int closes = 0;
    ORYNProjectNotesPanel panel(std::make_unique<ProjectNotesStore>(
                                    QString(), [] { return QStringLiteral("00:01:00:00"); }, clock),
                                [&] { ++closes; });
    test::renderToGallery(&panel, QStringLiteral("project-notes-empty"));
    EXPECT_EQ(child<QLabel>(&panel, "notesCount")->text(), QStringLiteral("0 notes"));
    EXPECT_TRUE(child<QLabel>(&panel, "notesEmpty")->isVisible());
    EXPECT_FALSE(child<QWidget>(&panel, "notesAddForm")->isVisible());

    child<QPushButton>(&panel, "notesAddToggle")->click();
    EXPECT_TRUE(child<QWidget>(&panel, "notesAddForm")->isVisible());
    child<QPushButton>(&panel, "notesAdd")->click();
    EXPECT_TRUE(panel.notesStore().notes().isEmpty()) << "Add without a title changes nothing";
    QTest::keyClicks(child<QLineEdit>(&panel, "notesNewTitle"), QStringLiteral("Fix the jump cut at 1:00"));
    child<QPlainTextEdit>(&panel, "notesNewBody")
        ->setPlainText(QStringLiteral("The reaction shot comes a beat too early, which makes the whole scene drag"));
    test::renderToGallery(&panel, QStringLiteral("project-notes-add"));
    child<QPushButton>(&panel, "notesAdd")->click();
    panel.notesStore().newNoteTitle = QStringLiteral("Approved by client");
    panel.notesStore().newNoteTag = NoteTag::approved;
    panel.notesStore().addNote();
    panel.notesStore().togglePin(panel.notesStore().notes().last().id);
    ASSERT_EQ(rows(&panel).size(), 2);
    EXPECT_EQ(child<QLabel>(&panel, "notesStatus")->text(), QStringLiteral("Note added"));
    EXPECT_EQ(child<QLabel>(&panel, "notesCount")->text(), QStringLiteral("2 notes"));
    const QString preview = rows(&panel).first()->findChild<QLabel*>(QStringLiteral("noteRowPreview"))->text();
    EXPECT_EQ(preview.size(), 60) << "the first 60 characters of the body";
    test::renderToGallery(&panel, QStringLiteral("project-notes-list"));

    child<QPushButton>(&panel, "notesChip-Approved")->click();
    EXPECT_EQ(rows(&panel).size(), 1);
    child<QPushButton>(&panel, "notesChip-Approved")->click();
    EXPECT_EQ(rows(&panel).size(), 2) << "a second click returns to All";

    QTest::mouseClick(rows(&panel).first(), Qt::LeftButton);
    auto* content = panel.findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(child<QWidget>(&panel, "notesDetail")->isVisible());
    EXPECT_EQ(child<QLabel>(&panel, "notesDetailTimecode")->text(), QStringLiteral("00:01:00:00"));
    QTest::keyClicks(child<QLineEdit>(&panel, "notesDetailTitle"), QStringLiteral("!"));
    EXPECT_EQ(panel.notesStore().selectedNote()->title, QStringLiteral("Fix the jump cut at 1:00!"));
    test::renderToGallery(&panel, QStringLiteral("project-notes-detail"));
    child<QPushButton>(&panel, "notesBack")->click();
    EXPECT_FALSE(child<QWidget>(&panel, "notesDetail")->isVisible());

    child<QPushButton>(&panel, "notesExport")->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("[Idea] Fix the jump cut at 1:00!\n")));
    EXPECT_EQ(child<QLabel>(&panel, "notesStatus")->text(), QStringLiteral("Copied 2 notes to clipboard"));
    child<QPushButton>(&panel, "notesDone")->click();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace oryn
