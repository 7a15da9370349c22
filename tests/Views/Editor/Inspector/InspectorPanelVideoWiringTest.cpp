// What the inspector panel hands the Video tab from the window: the automatic grade
// of the clip, the status banner for
// what the tab's edits report, and the foot the window puts under the sections.

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Media/Viewer/ClipScopeSampler.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

class InspectorPanelVideoWiring : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip graded = clip(QStringLiteral("graded"), 60, 60);
        Effect grade;
        grade.type = EffectTypeName::colorGrade;
        grade.parameters = {{QStringLiteral("exposure"), CodableValue(0.2)}};
        graded.editDetails().effects = {grade};
        store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("plain"), 0, 60), graded})}));
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        panel = std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
        panel->setApplyContext([this] {
            const auto selected = store->selectedClip();
            return PanelApplyContext{*store,
                                     selected ? selected->id : QString(),
                                     [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                     {}};
        });
        panel->setAutoGrade([this](const QString& id) -> std::optional<GradeParams> {
            const auto it = grades.constFind(id);
            return it == grades.cend() ? std::nullopt : std::optional(*it);
        });
        panel->resize(300, 900);
        panel->show();
    }

    ORYNVideoInspector* show(const QString& id)
    {
        store->setSelectedClipIDs({id});
        panel->syncNow();
        return panel->videoInspector();
    }

    ORYNInspectorTab tab = ORYNInspectorTab::video;
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNInspectorPanel> panel;
    QHash<QString, GradeParams> grades;
    QStringList statuses;
};

// The sliders show the grade the document holds: an automatic grade measured for a
// clip names its scene, and reaches the sliders only when it is applied.
TEST_F(InspectorPanelVideoWiring, TheAutomaticGradeIsNamedButNotShownAsTheClipsValues)
{
    GradeParams suggested;
    suggested.exposure = 18;
    suggested.contrast = 7;
    suggested.sceneName = QStringLiteral("Overcast beach");
    const struct {
        QString clip;
        double held; // the exposure the document holds
    } cases[] = {{QStringLiteral("plain"), 0}, {QStringLiteral("graded"), 0.2}};
    for (const auto& c : cases) {
        grades.insert(c.clip, suggested);
        ORYNVideoInspector* video = show(c.clip);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->model().value(VideoGradeControl::exposure), c.held) << c.clip.toStdString();
        EXPECT_EQ(video->model().value(VideoGradeControl::contrast), 0) << c.clip.toStdString();
    }
    EXPECT_TRUE(store->undoStack().isEmpty()) << "naming a measured grade is not an edit";

    // Each selection builds the tab anew, so a grade measured meanwhile shows on the next.
    grades.clear();
    EXPECT_EQ(show(QStringLiteral("plain"))->model().value(VideoGradeControl::exposure), 0);
    show(QStringLiteral("graded"));
    grades.insert(QStringLiteral("plain"), suggested);
    ORYNVideoInspector* again = show(QStringLiteral("plain"));
    EXPECT_EQ(again->model().value(VideoGradeControl::exposure), 0);
    EXPECT_TRUE(again->sceneLine()->text().contains(QStringLiteral("Overcast beach")));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(InspectorPanelVideoWiring, WhatTheTabsEditsReportReachesTheStatusBanner)
{
    ORYNVideoInspector* video = show(QStringLiteral("plain"));
    ASSERT_NE(video, nullptr);
    video->model().callbacks().onBroadcastSafeChange(true, false);
    video->model().callbacks().onBroadcastSafeChange(false, false);
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("Broadcast Safe enabled."), QStringLiteral("Broadcast Safe disabled.")}));
    EXPECT_EQ(store->undoStack().size(), 2);
}

TEST_F(InspectorPanelVideoWiring, TheWindowsFootStandsUnderTheSectionsOfEachClip)
{
    QStringList made;
    panel->setVideoFoot([&](const QString& clipID, ClipScopeSampler&) -> QWidget* {
        made.append(clipID);
        return new QLabel(clipID);
    });
    ORYNVideoInspector* video = show(QStringLiteral("plain"));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->foot(), nullptr);
    EXPECT_EQ(video->foot()->parentWidget(), video);
    show(QStringLiteral("graded"));
    EXPECT_EQ(made, (QStringList{QStringLiteral("plain"), QStringLiteral("graded")}));
}

} // namespace
} // namespace oryn
