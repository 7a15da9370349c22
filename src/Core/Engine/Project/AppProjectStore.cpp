/*
 * Works out where the application's own project files live and keeps the active project's id and
 * package folder for the whole process. The path functions build on the application folder from
 * StandardLocations and pass its error on unchanged. The active values sit in one mutex-guarded
 * state that is filled from the user defaults on first use, unless a setter has filled it before.
 * projectFileURL joins the two halves: it asks the state for a package first and turns to the
 * folders only when there is none.
 */
#include "Core/Engine/Project/AppProjectStore.h"

#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace oryn {

namespace {

const QString kProjectsFolder = QStringLiteral("projects");
const QString kProjectFile = QStringLiteral("project.json");

// The two process-wide values. Each starts from its defaults key the first time
// it is needed; the mutex makes that first-use initialisation happen once even
// when several threads arrive together.
struct ActiveProjectState {
    QMutex mutex;
    // Kept apart from the optional because none is a valid loaded value: an empty id alone could
    // not tell "not read yet" from "read, nothing stored".
    bool idInitialised = false;
    std::optional<QUuid> id;
    bool packageInitialised = false;
    std::optional<QString> packagePath;
};

ActiveProjectState& state()
{
    // A function-local static is constructed on the first call, once even with several threads, so
    // it does not depend on the initialisation order of other globals.
    static ActiveProjectState s;
    return s;
}

std::optional<QUuid> storedActiveID()
{
    const auto text = UserDefaults::shared().stringValue(QString::fromLatin1(AppProjectStore::kActiveProjectIDKey));
    if (!text)
        return std::nullopt;
    return parseUuid(*text);
}

// The caller holds the mutex. It is not recursive, so locking it again here would deadlock.
void initialiseIdLocked(ActiveProjectState& s)
{
    if (s.idInitialised)
        return;
    s.idInitialised = true;
    s.id = storedActiveID();
}

void initialisePackageLocked(ActiveProjectState& s)
{
    if (s.packageInitialised)
        return;
    // Set even when no path is stored, so an absent path is remembered as none; unlike the id, it
    // is not looked up again on later calls.
    s.packageInitialised = true;
    const auto path =
        UserDefaults::shared().stringValue(QString::fromLatin1(AppProjectStore::kActiveProjectPackagePathKey));
    // An empty text counts as no package. Cleaning turns "/a/b/../p/" into "/a/p", so a file name
    // can be appended after a single slash.
    if (path && !path->isEmpty())
        s.packagePath = QDir::cleanPath(*path);
    else
        s.packagePath.reset();
}

} // namespace

std::expected<QString, FileError> AppProjectStore::applicationSupportDirectoryURL()
{
    return StandardLocations::applicationSupport();
}

std::expected<QString, FileError> AppProjectStore::projectsRootDirectoryURL(bool create)
{
    if (create)
        return StandardLocations::applicationSupport(kProjectsFolder);
    // Without `create` the path is only put together; whether the projects folder exists is not
    // checked.
    auto app = applicationSupportDirectoryURL();
    if (!app)
        return std::unexpected(app.error());
    return *app + u'/' + kProjectsFolder;
}

std::expected<QString, FileError> AppProjectStore::projectDirectoryURL(const QUuid& id, bool create)
{
    if (create)
        return StandardLocations::applicationSupport(QString(kProjectsFolder + u'/' + uuidString(id)));
    auto root = projectsRootDirectoryURL(false);
    if (!root)
        return std::unexpected(root.error());
    return *root + u'/' + uuidString(id);
}

std::expected<QString, FileError> AppProjectStore::projectFileURL(const std::optional<QUuid>& id)
{
    {
        // The block releases the mutex before the folder lookups below, so creating a folder does
        // not hold up other threads that ask for the active project.
        auto& s = state();
        const QMutexLocker lock(&s.mutex);
        initialisePackageLocked(s);
        if (s.packagePath)
            return *s.packagePath + u'/' + kProjectFile;
    }
    if (!id) {
        auto app = applicationSupportDirectoryURL();
        if (!app)
            return std::unexpected(app.error());
        return *app + u'/' + kProjectFile;
    }
    auto folder = projectDirectoryURL(*id, true);
    if (!folder)
        return std::unexpected(folder.error());
    return *folder + u'/' + kProjectFile;
}

std::optional<QUuid> AppProjectStore::activeProjectID()
{
    auto& s = state();
    const QMutexLocker lock(&s.mutex);
    initialiseIdLocked(s);
    if (s.id)
        return s.id;
    // Nothing known in this process: the defaults may have gained a value since.
    s.id = storedActiveID();
    return s.id;
}

void AppProjectStore::setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath)
{
    auto& s = state();
    {
        const QMutexLocker lock(&s.mutex);
        // Marking both values as initialised keeps a later first use from replacing them with what
        // the defaults hold.
        s.idInitialised = true;
        s.id = id;
        s.packageInitialised = true;
        s.packagePath = packagePath ? std::optional<QString>(QDir::cleanPath(*packagePath)) : std::nullopt;
    }
    // Both keys in one write, by the defaults' worker: opening a project never
    // waits for the disk on the GUI thread. This process reads the new values at once.
    UserDefaults::shared().setOrRemoveStringsInBackground(
        {{QString::fromLatin1(kActiveProjectIDKey), id ? std::optional<QString>(uuidString(*id)) : std::nullopt},
         {QString::fromLatin1(kActiveProjectPackagePathKey),
          packagePath ? std::optional<QString>(QDir::cleanPath(*packagePath)) : std::nullopt}});
}

std::optional<QString> AppProjectStore::activePackagePath()
{
    auto& s = state();
    const QMutexLocker lock(&s.mutex);
    initialisePackageLocked(s);
    return s.packagePath;
}

void AppProjectStore::setActiveProjectForThisProcess(const std::optional<QUuid>& id,
                                                     const std::optional<QString>& packagePath)
{
    auto& s = state();
    // The same change of state as in setActiveProject, without the write to the defaults.
    const QMutexLocker lock(&s.mutex);
    s.idInitialised = true;
    s.id = id;
    s.packageInitialised = true;
    s.packagePath = packagePath ? std::optional<QString>(QDir::cleanPath(*packagePath)) : std::nullopt;
}

void AppProjectStore::resetProcessStateForTesting()
{
    auto& s = state();
    const QMutexLocker lock(&s.mutex);
    // The flags must go back along with the values: with a flag left set, the package path would
    // read as none instead of being loaded again.
    s.idInitialised = false;
    s.id.reset();
    s.packageInitialised = false;
    s.packagePath.reset();
}

} // namespace oryn
