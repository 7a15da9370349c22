/*
 * Keeps the rules behind the new-project and rename sheets: the preset tables, the name check and
 * the step from form state to ProjectCreationSettings. Two constant tables tie each preset to its
 * label and, for resolutions, to its pixel size; lookups in both directions and the preset lists
 * scan them. Both forms share one name rule, so a name that one accepts the other accepts too.
 * settings() copies the fields without checking them, so canCreate() has to be asked first.
 */
#include "App/Launch/NewProjectForm.h"

#include "Core/Models/Project/ProjectFolderName.h"

#include <QSize>

namespace oryn {

namespace {

struct ResolutionCase {
    ProjectBrowserResolutionPreset preset;
    const char* raw;
    int width;
    int height;
};
// Row order is the order allResolutionPresets() returns. A new enumerator needs a row here;
// without one rawValue() gives an empty string and pixelSize() an invalid QSize (-1 by -1), which
// settings() would pass on as width and height.
constexpr ResolutionCase kResolutions[] = {
    {ProjectBrowserResolutionPreset::hd, "1920 x 1080", 1920, 1080},
    {ProjectBrowserResolutionPreset::uhd, "3840 x 2160", 3840, 2160},
    {ProjectBrowserResolutionPreset::vertical, "1080 x 1920", 1080, 1920},
    {ProjectBrowserResolutionPreset::square, "1080 x 1080", 1080, 1080},
};

struct ColorCase {
    ProjectColorSpacePreset preset;
    const char* raw;
};
constexpr ColorCase kColors[] = {
    {ProjectColorSpacePreset::rec709, "Rec.709"},
    {ProjectColorSpacePreset::p3, "Display P3"},
    {ProjectColorSpacePreset::rec2020, "Rec.2020"},
};

// A blank name yields no problem text, so an empty result alone does not mean the name is usable;
// canCreate() and canRename() test for blank separately.
std::optional<QString> nameRule(const QString& name)
{
    if (isBlankName(name))
        return std::nullopt;
    return projectFolderNameProblem(name);
}

} // namespace

QString rawValue(ProjectBrowserResolutionPreset preset)
{
    for (const auto& c : kResolutions)
        if (c.preset == preset)
            return QString::fromLatin1(c.raw);
    return {};
}

QString rawValue(ProjectColorSpacePreset preset)
{
    for (const auto& c : kColors)
        if (c.preset == preset)
            return QString::fromLatin1(c.raw);
    return {};
}

QSize pixelSize(ProjectBrowserResolutionPreset preset)
{
    for (const auto& c : kResolutions)
        if (c.preset == preset)
            return {c.width, c.height};
    return {};
}

// The match is exact, case and spaces included: "1920 x 1080" finds hd, "1920x1080" finds nothing.
std::optional<ProjectBrowserResolutionPreset> projectBrowserResolutionPreset(const QString& raw)
{
    for (const auto& c : kResolutions)
        if (raw == QLatin1String(c.raw))
            return c.preset;
    return std::nullopt;
}

std::optional<ProjectColorSpacePreset> projectColorSpacePreset(const QString& raw)
{
    for (const auto& c : kColors)
        if (raw == QLatin1String(c.raw))
            return c.preset;
    return std::nullopt;
}

QList<ProjectBrowserResolutionPreset> allResolutionPresets()
{
    QList<ProjectBrowserResolutionPreset> out;
    for (const auto& c : kResolutions)
        out.append(c.preset);
    return out;
}

QList<ProjectColorSpacePreset> allColorSpacePresets()
{
    QList<ProjectColorSpacePreset> out;
    for (const auto& c : kColors)
        out.append(c.preset);
    return out;
}

bool isBlankName(const QString& name)
{
    return name.trimmed().isEmpty();
}

std::optional<QString> NewProjectForm::nameProblem() const
{
    return nameRule(projectName);
}

bool NewProjectForm::canCreate() const
{
    return !isBlankName(projectName) && !nameProblem();
}

ProjectCreationSettings NewProjectForm::settings() const
{
    ProjectCreationSettings s;
    s.name = projectName;
    s.saveLocation = saveLocation;
    const QSize size = pixelSize(resolution);
    s.width = size.width();
    s.height = size.height();
    s.frameRate = frameRate;
    s.colorSpace = rawValue(colorSpace);
    s.startingTimelineName = timelineName;
    return s;
}

std::optional<QString> RenameProjectForm::nameProblem() const
{
    return nameRule(name);
}

bool RenameProjectForm::canRename() const
{
    return !isBlankName(name) && !nameProblem();
}

void NewProjectForm::prefill(qint64 aspectWidth, qint64 aspectHeight, qint64 framesPerSecond)
{
    // The width must be above zero before the two are compared, so 0:0 falls to hd and not to
    // square. A ratio taller than it is wide counts as vertical: 9:16 and 4:5 both do, while 16:9
    // gives hd.
    if (aspectWidth > 0 && aspectHeight > aspectWidth)
        resolution = ProjectBrowserResolutionPreset::vertical;
    else if (aspectWidth > 0 && aspectWidth == aspectHeight)
        resolution = ProjectBrowserResolutionPreset::square;
    else
        resolution = ProjectBrowserResolutionPreset::hd;
    switch (framesPerSecond) {
    case 24: frameRate = ProjectFrameRate::fps24; break;
    case 25: frameRate = ProjectFrameRate::fps25; break;
    default: frameRate = ProjectFrameRate::fps30; break;
    }
}

} // namespace oryn
