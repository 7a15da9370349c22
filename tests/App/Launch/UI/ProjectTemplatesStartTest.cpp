/*
 * Checks that picking a project template carries its shape and rate into the new project form. The
 * first test feeds a card's aspect and frame rate straight to a form; the second clicks a card in
 * a live browser view and follows the choice through the callback to the sheet that opens.
 */
#include "App/Launch/NewProjectForm.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "App/Launch/UI/ProjectTemplatesRow.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynDesktopLook.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ProjectTemplates, TheCardsShapeAndRateStartTheNewProjectForm)
{
    struct Case {
        ProjectTemplate kind;
        ProjectBrowserResolutionPreset resolution;
        ProjectFrameRate rate;
    };
    using T = ProjectTemplate;
    using R = ProjectBrowserResolutionPreset;
    const Case cases[] = {
        {T::reel, R::vertical, ProjectFrameRate::fps30},
        {T::cinematic, R::hd, ProjectFrameRate::fps24},
        {T::musicVideo, R::hd, ProjectFrameRate::fps24},
        {T::podcast, R::hd, ProjectFrameRate::fps30},
    };
    for (const Case& c : cases) {
        NewProjectForm form;
        // Starts from 60 fps, a rate none of the cases expects, so a prefill that left the rate
        // alone would fail.
        form.frameRate = ProjectFrameRate::fps60;
        const ProjectTemplateCard& card = ProjectTemplates::card(c.kind);
        form.prefill(card.aspectWidth, card.aspectHeight, card.frameRate);
        EXPECT_EQ(form.resolution, c.resolution) << card.title.toStdString();
        EXPECT_EQ(form.frameRate, c.rate) << card.title.toStdString();
    }
}

TEST(ProjectTemplates, ChoosingACardAppliesItThenOpensThePrefilledSheet)
{
    OrynDesktopLook::install();
    FakeScheduler clock;
    QList<ProjectTemplate> applied;
    ProjectBrowserView::Callbacks cb;
    cb.onApplyTemplate = [&](ProjectTemplate t) { applied.append(t); };
    ProjectBrowserView browser(std::move(cb), clock);
    ASSERT_NE(browser.templatesRow(), nullptr);
    QAbstractButton* reel = nullptr;
    // The cards share one object name and are told apart by their "template" property.
    for (QAbstractButton* card : browser.templatesRow()->findChildren<QAbstractButton*>(QStringLiteral("templateCard")))
        if (card->property("template").toString() == u"reel")
            reel = card;
    ASSERT_NE(reel, nullptr);
    reel->click();
    EXPECT_EQ(applied, QList<ProjectTemplate>{ProjectTemplate::reel});
    // Read straight after the click with no event loop in between, so the click itself has to
    // create the sheet.
    NewProjectSheet* sheet = browser.newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->form().resolution, ProjectBrowserResolutionPreset::vertical);
    // Still the user's to change.
    sheet->resolutionPicker()->setCurrentIndex(0);
    // Picker index 0 has to match the first entry of allResolutionPresets().
    EXPECT_EQ(sheet->form().resolution, allResolutionPresets().first());
    sheet->close();
}

} // namespace
} // namespace oryn
