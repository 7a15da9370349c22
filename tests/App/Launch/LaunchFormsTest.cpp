/*
 * Checks the naming rules and the two small forms behind creating and renaming a project. One set
 * of functions judges typed names, while another repairs names that come from files. The forms
 * build on the judging side: a name with a problem disables the button and shows a hint, and a
 * blank name disables it silently. Settings leave the form exactly as typed, so whoever receives
 * them must expect outer spaces and an empty timeline name.
 */
#include "App/Launch/NewProjectForm.h"
#include "Core/Models/Project/ProjectFolderName.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ProjectFolderName, RefusesNamesThatEscapeHideOrCarryControls)
{
    struct Row {
        // Dots are refused by position, not by presence: "a.b" and "v1..v2" pass, while ".hidden"
        // and ".." fail. Outer spaces are ignored when judging, so " .. " fails just like "..".
        const char* name;
        bool refused;
    };
    const Row table[] = {
        {"Summer Trip", false}, {"  Café 2024 ", false}, {"a.b", false},      {"v1..v2", false},      {"..", true},
        {" .. ", true},         {".hidden", true},       {"../../etc", true}, {"a/b", true},          {"a\\b", true},
        {"tab\there", true},    {"line\nbreak", true},   {"bell\x07", true},  {"rtl\u202Eexe", true},
    };
    for (const Row& row : table)
        EXPECT_EQ(projectFolderNameProblem(QString::fromUtf8(row.name)).has_value(), row.refused) << row.name;
    EXPECT_EQ(projectFolderNameProblem(QStringLiteral("..")), QStringLiteral("A project name can't be \"..\"."));

    // Names from files are repaired instead.
    const std::pair<const char*, const char*> repairs[] = {
        {"../../etc", "-..-etc"}, {".hidden", "hidden"},       {"a/b\\c", "a-b-c"},
        {"x\ny", "x-y"},          {"...", "Untitled Project"},
    };
    // A slash or control character becomes one dash and leading dots are dropped, so "../../etc"
    // gives "-..-etc" with its inner dots kept. When nothing is left, as with "...", the default
    // name steps in.
    for (const auto& [in, out] : repairs)
        EXPECT_EQ(safeProjectFolderName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(NewProjectForm, StartsWithTheDefaultsAndHandsOverTextsAsTyped)
{
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/u/Videos/ORYN Projects"));
    NewProjectForm form(folder);
    const ProjectCreationSettings start = form.settings();
    EXPECT_EQ(start.name, QStringLiteral("Untitled Project"));
    EXPECT_EQ(start.saveLocation, folder);
    EXPECT_EQ(QSize(int(start.width), int(start.height)), QSize(1920, 1080));
    EXPECT_EQ(start.frameRate, ProjectFrameRate::fps30);
    EXPECT_EQ(start.colorSpace, QStringLiteral("Rec.709"));
    EXPECT_EQ(start.startingTimelineName, QStringLiteral("Timeline 1"));

    form.projectName = QStringLiteral("  Spaced");
    form.resolution = ProjectBrowserResolutionPreset::vertical;
    form.frameRate = ProjectFrameRate::fps60;
    form.colorSpace = ProjectColorSpacePreset::p3;
    // A cleared timeline name must come out empty; the form does not put "Timeline 1" back.
    form.timelineName.clear();
    const ProjectCreationSettings s = form.settings();
    EXPECT_EQ(s.name, QStringLiteral("  Spaced"));
    EXPECT_EQ(QSize(int(s.width), int(s.height)), QSize(1080, 1920));
    EXPECT_EQ(s.frameRate, ProjectFrameRate::fps60);
    EXPECT_EQ(s.colorSpace, QStringLiteral("Display P3"));
    EXPECT_TRUE(s.startingTimelineName.isEmpty());
}

TEST(NewProjectForm, CreateAndRenameEnableTable)
{
    struct Row {
        const char* name;
        bool enabled;
        bool hint;
    };
    const Row table[] = {
        {"", false, false},    {" \n\t", false, false}, {"  Spaced", true, false},
        {"Trip", true, false}, {"../x", false, true},   {".cache", false, true},
    };
    for (const Row& row : table) {
        NewProjectForm form;
        form.projectName = QString::fromUtf8(row.name);
        EXPECT_EQ(form.canCreate(), row.enabled) << row.name;
        // The hint is tested apart from the button because blank names differ: "" disables the
        // button with no hint, while "../x" disables it and explains why.
        EXPECT_EQ(form.nameProblem().has_value(), row.hint) << row.name;
        RenameProjectForm rename{QString::fromUtf8(row.name)};
        EXPECT_EQ(rename.canRename(), row.enabled) << row.name;
    }
}

TEST(NewProjectForm, PresetLabelsAndLookups)
{
    QStringList labels;
    // The labels double as lookup keys, so each must lead back to its own preset. Matching is
    // exact: "1920x1080" without spaces and "rec.709" in lower case find nothing.
    for (auto p : allResolutionPresets()) {
        labels << rawValue(p);
        EXPECT_EQ(projectBrowserResolutionPreset(rawValue(p)), p);
    }
    EXPECT_EQ(labels, (QStringList{"1920 x 1080", "3840 x 2160", "1080 x 1920", "1080 x 1080"}));
    EXPECT_FALSE(projectBrowserResolutionPreset(QStringLiteral("1920x1080")).has_value());
    labels.clear();
    for (auto p : allColorSpacePresets()) {
        labels << rawValue(p);
        EXPECT_EQ(projectColorSpacePreset(rawValue(p)), p);
    }
    EXPECT_EQ(labels, (QStringList{"Rec.709", "Display P3", "Rec.2020"}));
    EXPECT_FALSE(projectColorSpacePreset(QStringLiteral("rec.709")).has_value());
}

} // namespace
} // namespace oryn
