#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ProjectInfo/ORYNProjectInfoPanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class ProjectInfoPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        package = m_dir->path() + QStringLiteral("/Film.orynproj");
        Timeline t = timeline(QStringLiteral("Main Edit"), {clip(QStringLiteral("a"), 0, 3330)});
        Project p = project({t});
        p.width = 1920;
        p.height = 1080;
        store = makeStore(p);
    }
    std::unique_ptr<ORYNProjectInfoPanel> makePanel()
    {
        auto panel = std::make_unique<ORYNProjectInfoPanel>(*store, std::make_unique<ProjectInfoStore>(package, &jobs),
                                                            [this](const ProjectMetadata& m) { saved.append(m); });
        while (panel->infoStore().isMeasuring()) {
            QEventLoop loop;
            QObject::connect(&panel->infoStore(), &ProjectInfoStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        panel->syncNow();
        return panel;
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    template <class W>
    W* field(QWidget& panel, const QString& name)
    {
        return panel.findChild<W*>(name);
    }

    QString out;
    QString package;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
    QList<ProjectMetadata> saved;
};

TEST_F(ProjectInfoPanel, EditsEverySectionSavesTheWholeRecordAndShowsItAgain)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->headerTitle(), "Main Edit");
    const QList<std::pair<QString, QString>> chips = panel->statTexts();
    const QList<std::pair<QString, QString>> expected = {{"Duration", "1:51"},        {"Clips", "1"},
                                                         {"Audio Tracks", "0"},       {"Disk", "0.0 GB"},
                                                         {"Resolution", "1920×1080"}, {"FPS", "30 fps"}};
    EXPECT_EQ(chips, expected);
    render(panel.get(), QStringLiteral("project-info-basic"));

    auto* title = field<QLineEdit>(*panel, QStringLiteral("info-Title"));
    ASSERT_NE(title, nullptr);
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(title, Qt::Key_Delete);
    panel->syncNow();
    EXPECT_EQ(panel->headerTitle(), "Project Info");
    QTest::keyClicks(title, QStringLiteral("Launch Film"));
    QTest::keyClicks(field<QLineEdit>(*panel, QStringLiteral("infoTags")), QStringLiteral(" promo ,, teaser,"));
    field<QCheckBox>(*panel, QStringLiteral("infoDueToggle"))->setChecked(true);
    panel->syncNow();
    EXPECT_FALSE(panel->infoStore().metadata().dueDate); // showing the picker sets no date
    field<QDateEdit>(*panel, QStringLiteral("infoDueDate"))->setDate(QDate(2027, 4, 2));
    field<QCheckBox>(*panel, QStringLiteral("infoDueToggle"))->setChecked(false);
    panel->setActiveSection(1);
    QTest::keyClicks(field<QLineEdit>(*panel, QStringLiteral("info-Director")), QStringLiteral("R. Vale"));
    render(panel.get(), QStringLiteral("project-info-credits"));
    panel->setActiveSection(2);
    render(panel.get(), QStringLiteral("project-info-delivery"));
    panel->setActiveSection(7); // any other index shows the notes
    QTest::keyClicks(field<QPlainTextEdit>(*panel, QStringLiteral("infoNotes")), QStringLiteral("Legal pass"));
    render(panel.get(), QStringLiteral("project-info-notes"));

    field<QPushButton>(*panel, QStringLiteral("saveMetadata"))->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].title, "Launch Film");
    EXPECT_EQ(saved[0].tags, (QStringList{"promo", "teaser"}));
    EXPECT_EQ(saved[0].director, "R. Vale");
    EXPECT_EQ(saved[0].notes, "Legal pass");
    ASSERT_TRUE(saved[0].dueDate);
    EXPECT_EQ(saved[0].dueDate->date(), QDate(2027, 4, 2));
    EXPECT_EQ(saved[0].language, "en");

    // Another panel (or launch) shows the stored record, not the defaults.
    panel.reset();
    auto again = makePanel();
    EXPECT_EQ(again->headerTitle(), "Launch Film");
    EXPECT_EQ(again->infoStore().metadata(), saved[0]);
    EXPECT_EQ(field<QLineEdit>(*again, QStringLiteral("infoTags"))->text(), "promo, teaser");

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showProjectInfoPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showProjectInfoPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNProjectInfoPanel*>(built.get()), nullptr);
}

// Seven figures, the unrendered count and a full-HD resolution among them, fill more
// than the panel's width: every one shows whole, its label and its value uncut,
// inside the panel. Before, the row ran three points over and the middle chip gave
// them up, cutting "Audio Tracks" at both ends.
TEST_F(ProjectInfoPanel, EveryFigureShowsWholeWhenTheyFillMoreThanARow)
{
    auto info = std::make_unique<ProjectInfoStore>(package, &jobs);
    // Nothing rendered yet: the unrendered chip shows too.
    info->setRenderCheck([](const EditorStore&) { return std::function<QList<RenderCacheSegment>()>(); });
    ORYNProjectInfoPanel panel(*store, std::move(info), {});
    while (panel.infoStore().isMeasuring()) {
        QEventLoop loop;
        QObject::connect(&panel.infoStore(), &ProjectInfoStore::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    panel.syncNow();
    ASSERT_EQ(panel.statTexts().size(), 7);
    render(&panel, QStringLiteral("project-info-seven-figures"));
    const QList<QWidget*> chips = panel.findChildren<QWidget*>(QStringLiteral("statChip"));
    ASSERT_EQ(chips.size(), 7);
    for (const QWidget* chip : chips) {
        const QRect inPanel(chip->mapTo(&panel, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(panel.rect().contains(inPanel)) << inPanel.x() << "+" << inPanel.width();
        for (const QLabel* text : chip->findChildren<QLabel*>()) {
            EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
            EXPECT_TRUE(chip->rect().contains(text->geometry())) << text->text().toStdString();
        }
    }
}

} // namespace
