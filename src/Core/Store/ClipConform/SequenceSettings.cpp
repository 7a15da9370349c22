/*
 * Builds the reference settings for a conform check, letting usable project and timeline values
 * replace the defaults.
 */
#include "Core/Store/ClipConform/SequenceSettings.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/ClipConform/ConformRules.h"

#include <cmath>

namespace oryn {

SequenceSettings SequenceSettings::of(const Project* project, const Timeline* timeline)
{
    SequenceSettings out;
    if (!project)
        return out;
    // A timeline with an unusable rate leaves the default 29.97; the project's rate is read only
    // without a timeline.
    const double rate = timeline ? timeline->frameRate : project->frameRate;
    if (rate > 0 && std::isfinite(rate))
        out.frameRate = rate;
    // Both sides or neither, so a half-set size cannot mix with a default into a false shape.
    if (project->width > 0 && project->height > 0) {
        out.width = project->width;
        out.height = project->height;
    }
    out.aspectRatio = ConformRules::aspectLabel(out.width, out.height);
    out.colorSpace = ConformRules::colorLabelOfText(project->colorSpace);
    return out;
}

} // namespace oryn
