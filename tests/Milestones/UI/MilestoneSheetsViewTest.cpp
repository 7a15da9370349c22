#include "App/Launch/UI/ProjectTemplatesRow.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/Settings/OnboardingTour.h"
#include "Core/Style/ZODColor.h"
#include "Milestones/UI/ORYNCloudQueuePanel.h"
#include "Milestones/UI/ORYNRoadmapFeatureSheet.h"
#include "Milestones/UI/WhatsNewDialog.h"
#include "Milestones/WhatsNewState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Onboarding/ORYNOnboardingTour.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace oryn {
namespace {

CloudJob job(const char* id, CloudJobStatus status, CloudJobKind kind, double progress, const QString& hint)
{
    CloudJob j;
    j.id = QString::fromLatin1(id);
    j.kind = kind;
    j.status = status;
    j.progress = progress;
    j.payloadHint = hint;
    return j;
}

template <class T = QAbstractButton>
QList<T*> all(QWidget* w, const char* name)
{
    return w->findChildren<T*>(QString::fromLatin1(name));
}

} // namespace

TEST(MilestoneCatalogue, TheSheetShowsTheCatalogueAndBothClosesDismiss)
{
    OrynSymbols::installTheme();
    for (RoadmapFeatureKey key : {RoadmapFeatureKey::m611_variantExport, RoadmapFeatureKey::m48_voiceover}) {
        int dismissed = 0;
        ORYNRoadmapFeatureSheet sheet(key, [&] { ++dismissed; });
        EXPECT_EQ(all<QWidget>(&sheet, "checkRow").size(), 3);
        EXPECT_EQ(all<QWidget>(&sheet, "statusBox").size(), 1);
        const QColor status = all<QWidget>(&sheet, "statusBox")[0]->property("statusColor").value<QColor>();
        EXPECT_EQ(status, key == RoadmapFeatureKey::m611_variantExport ? ZODColor::primary() : ZODColor::warning());
        if (key == RoadmapFeatureKey::m611_variantExport) {
            EXPECT_EQ(all<QLabel>(&sheet, "featureTitle")[0]->text(), QStringLiteral("Variant export"));
        }
        test::renderToGallery(&sheet,
                              key == RoadmapFeatureKey::m611_variantExport ? QStringLiteral("milestone-live")
                                                                           : QStringLiteral("milestone-warning"));
        sheet.closeButton()->click();
        sheet.headerCloseButton()->click();
        EXPECT_EQ(dismissed, 2);
    }
}

TEST(WhatsNew, ContinueRecordsTheVersionThenCloses)
{
    OrynSymbols::installTheme();
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    QStringList order;
    WhatsNewDialog dialog(
        WhatsNewState::currentVersion(), WhatsNewState::summary(), WhatsNewState::bullets(),
        [&] {
            order << QStringLiteral("seen");
            WhatsNewState::acknowledge(defaults, WhatsNewState::currentVersion());
        },
        [&] { order << QStringLiteral("closed"); });
    EXPECT_EQ(all<QLabel>(&dialog, "versionLine")[0]->text(), QStringLiteral("v0.16"));
    EXPECT_EQ(all<QWidget>(&dialog, "checkRow").size(), 8);
    test::renderToGallery(&dialog, QStringLiteral("whats-new"));
    dialog.continueButton()->click();
    EXPECT_EQ(order, (QStringList{QStringLiteral("seen"), QStringLiteral("closed")}));
    EXPECT_FALSE(WhatsNewState::shouldShow(defaults, WhatsNewState::currentVersion()));
}

TEST(CloudQueuePanel, EmptyAndMixedQueuesAndCancel)
{
    OrynSymbols::installTheme();
    CloudRenderQueue queue;
    int dismissed = 0;
    ORYNCloudQueuePanel panel(queue, [&] { ++dismissed; });
    EXPECT_EQ(panel.subtitle()->text(), QStringLiteral("0 jobs"));
    EXPECT_TRUE(all<QWidget>(&panel, "emptyState")[0]->isVisibleTo(&panel));
    test::renderToGallery(&panel, QStringLiteral("cloud-queue-empty"));

    const QString longHint = QStringLiteral("renders/") + QString(200, u'x') + QStringLiteral("/final-master.mov");
    queue.setJobs({job("a", CloudJobStatus::running, CloudJobKind::exportRender, 0.42, longHint),
                   job("b", CloudJobStatus::queued, CloudJobKind::voiceoverSynth, 0, QStringLiteral("Intro VO")),
                   job("c", CloudJobStatus::succeeded, CloudJobKind::musicCompose, 1, QStringLiteral("Bed")),
                   job("d", CloudJobStatus::failed, CloudJobKind::generativeBRoll, 0.3, QStringLiteral("Harbour")),
                   job("e", CloudJobStatus::canceled, CloudJobKind::variantExport, 0.1, QStringLiteral("9:16"))});
    int stopped = 0;
    queue.setStopper(QStringLiteral("a"), [&] { ++stopped; });
    panel.syncNow();
    EXPECT_EQ(panel.subtitle()->text(), QStringLiteral("5 jobs"));
    EXPECT_EQ(all(&panel, "cancelJobButton").size(), 2);
    EXPECT_EQ(all<QWidget>(&panel, "jobProgress").size(), 1);
    QLabel* hint = all<QLabel>(&panel, "payloadHint")[0];
    EXPECT_TRUE(hint->text().contains(QChar(0x2026))); // cut in the middle
    EXPECT_TRUE(hint->text().endsWith(QStringLiteral("final-master.mov")));
    test::renderToGallery(&panel, QStringLiteral("cloud-queue-mixed"));
    all(&panel, "cancelJobButton")[0]->click();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(queue.jobs()[0].status, CloudJobStatus::canceled);
    panel.syncNow();
    EXPECT_EQ(all(&panel, "cancelJobButton").size(), 1);
}

TEST(ProjectTemplates, TheRowOffersSixCardsAndReportsTheChoice)
{
    OrynSymbols::installTheme();
    QList<ProjectTemplate> chosen;
    ProjectTemplatesRow row([&](ProjectTemplate t) { chosen.append(t); });
    row.resize(900, row.sizeHint().height());
    const QList<QAbstractButton*> cards = all(&row, "templateCard");
    ASSERT_EQ(cards.size(), 6);
    test::renderToGallery(&row, QStringLiteral("templates-row"));
    cards[4]->click();
    EXPECT_EQ(chosen, QList<ProjectTemplate>{ProjectTemplate::reel});
}

TEST(OnboardingTour, TheSheetWalksTheFourSteps)
{
    OrynSymbols::installTheme();
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    OnboardingTour tour(defaults);
    int dismissed = 0;
    ORYNOnboardingTour sheet(tour, [&] { ++dismissed; });
    EXPECT_EQ(sheet.counter()->text(), QStringLiteral("STEP 1 OF 4"));
    EXPECT_FALSE(sheet.backButton()->isEnabled());
    for (int i = 0; i < 4; ++i) {
        sheet.syncNow();
        test::renderToGallery(&sheet, QStringLiteral("tour-step-%1").arg(i + 1));
        if (i < 3) {
            EXPECT_EQ(sheet.continueButton()->text(), QStringLiteral("Continue"));
            sheet.continueButton()->click();
        }
    }
    sheet.syncNow();
    EXPECT_EQ(sheet.continueButton()->text(), QStringLiteral("Start Editing"));
    EXPECT_TRUE(sheet.backButton()->isEnabled());
    EXPECT_EQ(dismissed, 0);
    sheet.continueButton()->click();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.onboarding.completed.v1")), true);
}

} // namespace oryn
