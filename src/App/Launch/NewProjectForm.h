#pragma once

#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Models/Project/ProjectFrameRate.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace oryn {

enum class ProjectBrowserResolutionPreset { hd, uhd, vertical, square };
enum class ProjectColorSpacePreset { rec709, p3, rec2020 };

QString rawValue(ProjectBrowserResolutionPreset preset);
QString rawValue(ProjectColorSpacePreset preset);
QSize pixelSize(ProjectBrowserResolutionPreset preset);
std::optional<ProjectBrowserResolutionPreset> projectBrowserResolutionPreset(const QString& raw);
std::optional<ProjectColorSpacePreset> projectColorSpacePreset(const QString& raw);
QList<ProjectBrowserResolutionPreset> allResolutionPresets();
QList<ProjectColorSpacePreset> allColorSpacePresets();

/// The new-project sheet's state. "Create" is offered only while the name holds more
/// than white space and can become a folder name; the settings carry the texts
/// exactly as typed.
struct NewProjectForm {
    QString projectName = QStringLiteral("Untitled Project");
    QUrl saveLocation;
    ProjectBrowserResolutionPreset resolution = ProjectBrowserResolutionPreset::hd;
    ProjectFrameRate frameRate = ProjectFrameRate::fps30;
    ProjectColorSpacePreset colorSpace = ProjectColorSpacePreset::rec709;
    QString timelineName = QStringLiteral("Timeline 1");

    explicit NewProjectForm(QUrl defaultSaveLocation = {})
        : saveLocation(std::move(defaultSaveLocation))
    {
    }

    /// Why the name cannot be used as it is (the folder rule); none when it can, or
    /// when it is blank (blank simply disables the button).
    std::optional<QString> nameProblem() const;
    bool canCreate() const;
    ProjectCreationSettings settings() const;
    /// Takes a quick-start card's aspect ratio and frame rate: 9:16 is the vertical
    /// preset, 1:1 the square one, any other the landscape HD one; 24 or 25 fps as
    /// they are, anything else 30.
    void prefill(qint64 aspectWidth, qint64 aspectHeight, qint64 framesPerSecond);
};

/// The rename sheet's rule: the same as a new project's name.
struct RenameProjectForm {
    QString name;
    std::optional<QString> nameProblem() const;
    bool canRename() const;
};

/// Blank: nothing left after removing white space and line breaks at both ends.
bool isBlankName(const QString& name);

} // namespace oryn
