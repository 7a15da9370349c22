/*
 * Checks how AppProjectStore picks the path of project.json: an active package wins, then a folder
 * for the given id, then one legacy file in the app folder. The active project is shared state
 * behind static calls and is mirrored in the user defaults, so the tests set it through either
 * side and read the result from the other.
 */
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/LaunchArgumentDefaults.h"

#include "Core/Engine/PersistenceFixture.h"

#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>

using namespace oryn;

namespace {

class AppProjectStoreTest : public test::PersistenceTest { };

// Dereferenced without a check during static initialisation, so the text must stay a valid UUID.
const QUuid kId = *parseUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964FF");

} // namespace

TEST_F(AppProjectStoreTest, ActivePackageAnswersForEveryId)
{
    AppProjectStore::setActiveProject(kId, root() + "/Film.orynproj");
    EXPECT_EQ(AppProjectStore::projectFileURL(std::nullopt).value(), root() + "/Film.orynproj/project.json");
    // A random id gives the same path, because the id is not consulted while a package is active.
    EXPECT_EQ(AppProjectStore::projectFileURL(QUuid::createUuid()).value(), root() + "/Film.orynproj/project.json");
    EXPECT_EQ(defaults().stringValue(AppProjectStore::kActiveProjectIDKey), uuidString(kId));
    EXPECT_EQ(defaults().stringValue(AppProjectStore::kActiveProjectPackagePathKey), root() + "/Film.orynproj");
}

TEST_F(AppProjectStoreTest, WithoutPackageOrIdGivesTheLegacyFileAndCreatesNothing)
{
    EXPECT_EQ(AppProjectStore::projectFileURL(std::nullopt).value(), appFolder() + "/project.json");
    EXPECT_FALSE(QFileInfo::exists(appFolder() + "/projects"));
    EXPECT_FALSE(QFileInfo::exists(appFolder() + "/project.json"));
}

TEST_F(AppProjectStoreTest, WithAnIdCreatesThePerProjectFolder)
{
    const auto file = AppProjectStore::projectFileURL(kId);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, appFolder() + "/projects/6F9619FF-8B86-D011-B42D-00C04FC964FF/project.json");
    // Asking for the path is enough to create the folder, unlike the lookup without an id.
    EXPECT_TRUE(QFileInfo(QFileInfo(*file).path()).isDir());
}

TEST_F(AppProjectStoreTest, ClearingRemovesBothKeys)
{
    AppProjectStore::setActiveProject(kId, root() + "/Film.orynproj");
    // Two empty values remove the keys instead of storing blanks, and the lookup then falls back
    // to the legacy file.
    AppProjectStore::setActiveProject(std::nullopt, std::nullopt);
    EXPECT_FALSE(AppProjectStore::activeProjectID());
    EXPECT_FALSE(defaults().contains(AppProjectStore::kActiveProjectIDKey));
    EXPECT_FALSE(defaults().contains(AppProjectStore::kActiveProjectPackagePathKey));
    EXPECT_EQ(AppProjectStore::projectFileURL(std::nullopt).value(), appFolder() + "/project.json");
}

TEST_F(AppProjectStoreTest, StartsFromStoredValuesAndIgnoresNonUuidText)
{
    defaults().setString(AppProjectStore::kActiveProjectIDKey, "not-a-uuid");
    EXPECT_FALSE(AppProjectStore::activeProjectID());
    EXPECT_EQ(defaults().stringValue(AppProjectStore::kActiveProjectIDKey), "not-a-uuid"); // left as it was

    // A value stored later (another process) is picked up while none is known.
    defaults().setString(AppProjectStore::kActiveProjectIDKey, "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    // The lower-case text matches kId because ids are compared as parsed values, not as strings.
    EXPECT_EQ(AppProjectStore::activeProjectID(), kId);
}

TEST_F(AppProjectStoreTest, StoredPackagePathIsReadOnFirstUseOnly)
{
    // The path goes straight into the defaults, without setActiveProject. The test creates no such
    // package, and its path is still returned.
    defaults().setString(AppProjectStore::kActiveProjectPackagePathKey, root() + "/Gone.orynproj");
    EXPECT_EQ(AppProjectStore::projectFileURL(std::nullopt).value(), root() + "/Gone.orynproj/project.json");
}

TEST_F(AppProjectStoreTest, LaunchArgumentsPresetTheActiveProjectForOneProcess)
{
    // Just one pair counts: "-platform" lacks the "oryn." prefix, and "-oryn." has no name after
    // it. The reported key drops the leading dash.
    const QStringList args{
        "oryn",   "-platform", "offscreen", "-oryn.activeProjectID", "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "-oryn.", "x"};
    EXPECT_EQ(applyLaunchArgumentDefaults(defaults(), args), QStringList{"oryn.activeProjectID"});
    EXPECT_EQ(AppProjectStore::activeProjectID(), kId);
    EXPECT_FALSE(defaults().contains("platform"));

    // Nothing was written to the settings file.
    UserDefaults fresh(defaults().path());
    // A second UserDefaults on the same path does not see the preset, which lives only in the
    // first object.
    EXPECT_FALSE(fresh.contains(AppProjectStore::kActiveProjectIDKey));
}
