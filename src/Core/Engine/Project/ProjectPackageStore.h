#pragma once

#include "Core/Engine/Project/ProjectPackageSummary.h"
#include "Core/Engine/Project/ProjectPackageValidationResult.h"

#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

struct AppProjectSnapshot;
struct CheckedProjectDocument;
struct Project;
struct ProjectCreationSettings;

/// Operations on a project package: a folder named "<name>.orynproj" holding
///
///     nle_project.json   the Project, the authoritative copy the editor loads and saves
///     project.json       the older seconds-based snapshot, written empty at creation
///     web_handoff.json   the hand-off file of web projects
///     thumbnails/ waveforms/ render-cache/ media/ metadata/ proxies/
///
/// Documents are written pretty-printed with sorted keys and replace their file
/// atomically: a failed or interrupted write leaves the previous file intact. Each
/// carries its format version (PackageFormats); reading brings an older form up to
/// this build's and refuses one a newer build wrote, saying so.
/// The store keeps no state; every call works on what is on disk.
class ProjectPackageStore {
public:
    static constexpr const char* kPackageExtension = "orynproj";
    static constexpr const char* kProjectFileName = "project.json";
    static constexpr const char* kFrameProjectFileName = "nle_project.json";
    static constexpr const char* kHandoffFileName = "web_handoff.json";
    /// The sub-folders a new package gets, in creation order.
    static const QStringList& subfolders();

    /// Writes a document to `filePath` (the JSON file, not the package); with
    /// `contentHash`, the hash of the bytes written (CheckedProjectDocument::hashOf).
    static std::expected<void, FileError> write(const Project& project, const QString& filePath,
                                                QByteArray* contentHash = nullptr);
    static std::expected<void, FileError> write(const AppProjectSnapshot& snapshot, const QString& filePath);
    static std::expected<void, FileError> writeJson(const Json& value, const QString& filePath);

    /// Reads the package's nle_project.json. A missing, damaged or truncated file,
    /// or one a newer build saved in a format this one does not know, fails with a
    /// message naming the file and the fault; nothing is changed. With
    /// `contentHash`, the hash of the bytes decoded (CheckedProjectDocument::hashOf).
    static std::expected<Project, FileError> readProject(const QString& packagePath, QByteArray* contentHash = nullptr);
    /// Reads the facts a listing shows from the package's nle_project.json, without
    /// building the document (see ProjectPackageSummary). Fails as readProject does.
    static std::expected<ProjectPackageSummary, FileError> readSummary(const QString& packagePath);

    /// Creates the package folder, its sub-folders, an empty project.json and a
    /// Project with one empty timeline. Refuses a path where something already
    /// exists, so an existing package is never overwritten.
    static std::expected<void, FileError> createPackage(const QString& packagePath,
                                                        const ProjectCreationSettings& settings, const QUuid& id);

    /// Never fails: an unusable folder gives an invalid result with its reason.
    static ProjectPackageValidationResult validatePackage(const QString& packagePath);
    /// The same check, handing out in `document` the frame document it decoded when
    /// the package is valid and has one (null otherwise), for the open it comes before.
    static ProjectPackageValidationResult validatePackage(const QString& packagePath,
                                                          std::shared_ptr<CheckedProjectDocument>* document);

    /// The package's check for a listing of projects: as validatePackage, but the
    /// frame document is read as a ProjectPackageSummary (no document tree, no clips),
    /// handed out in `summary` when it reads. One pass over the document.
    static ProjectPackageValidationResult validateListing(const QString& packagePath,
                                                          std::optional<ProjectPackageSummary>* summary = nullptr);

    /// Replaces the id and/or name inside nle_project.json; no file, no change.
    static std::expected<void, FileError> updateFrameProjectMetadata(const QString& packagePath,
                                                                     const std::optional<QUuid>& id,
                                                                     const std::optional<QString>& name);

    /// Whether `path` ends in exactly ".orynproj".
    static bool hasPackageExtension(const QString& path);

private:
    static std::optional<QString> missingMediaWarning(const QStringList& mediaFilePaths);
};

} // namespace oryn
