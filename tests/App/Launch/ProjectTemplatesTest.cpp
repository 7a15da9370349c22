/*
 * Walks a table with one row per project template and checks the card's title and its aspect and
 * frame rate chips. It then applies the template and reads back the learning module and workspace
 * preset this leaves behind.
 */
#include "App/Launch/ProjectTemplate.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(ProjectTemplates, CardsModulesAndPresets)
{
    struct Row {
        ProjectTemplate kind;
        const char* title;
        const char* aspect;
        const char* fps;
        const char* module;
        const char* preset;
    };
    using T = ProjectTemplate;
    // The module does not follow from the title: a reel lands on vlog and a podcast on corporate.
    const Row rows[] = {
        {T::vlog, "Vlog", "16:9", "30fps", "vlog", "editing"},
        {T::cinematic, "Cinematic", "2.35:1", "24fps", "cinematic", "coloring"},
        {T::documentary, "Documentary", "16:9", "30fps", "documentary", "editing"},
        {T::musicVideo, "Music Video", "16:9", "24fps", "music_video", "editing"},
        {T::reel, "Reel / Short", "9:16", "30fps", "vlog", "editing"},
        {T::podcast, "Podcast", "16:9", "30fps", "corporate", "audio"},
    };
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    LearningModuleStore store(&defaults);
    // Ties the table to the code: a seventh template fails here until the count is raised and a
    // row added.
    ASSERT_EQ(ProjectTemplates::all().size(), 6);
    for (const Row& row : rows) {
        const ProjectTemplateCard& card = ProjectTemplates::card(row.kind);
        SCOPED_TRACE(row.title);
        EXPECT_EQ(card.title, QString::fromUtf8(row.title));
        EXPECT_EQ(card.aspectChip(), QString::fromLatin1(row.aspect));
        EXPECT_EQ(card.frameRateChip(), QString::fromLatin1(row.fps));
        // The rows share one store, so each must overwrite the last: vlog's editing preset gives
        // way to cinematic's coloring.
        ProjectTemplates::apply(row.kind, store, defaults);
        EXPECT_EQ(store.activeModuleKey(), QString::fromLatin1(row.module));
        EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.layout.workspacePreset.v1")),
                  QString::fromLatin1(row.preset));
    }
}
