#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>

namespace oryn {

class LearningModuleStore;
class UserDefaults;

/// The quick-start kinds of video the project browser offers, in display order.
enum class ProjectTemplate { vlog, cinematic, documentary, musicVideo, reel, podcast };

template <>
struct EnumTraits<ProjectTemplate> {
    using T = ProjectTemplate;
    static constexpr std::array<EnumCase<T>, 6> cases{{
        {T::vlog, "vlog"},
        {T::cinematic, "cinematic"},
        {T::documentary, "documentary"},
        {T::musicVideo, "music_video"},
        {T::reel, "reel"},
        {T::podcast, "podcast"},
    }};
};

/// One card of the templates row and what choosing it sets up.
struct ProjectTemplateCard {
    ProjectTemplate kind = ProjectTemplate::vlog;
    QString title;
    QString symbol;
    QString description;
    /// The aspect chip's two whole numbers (235:100 for the cinematic card).
    qint64 aspectWidth = 16;
    qint64 aspectHeight = 9;
    qint64 frameRate = 30;
    /// The learning module made active and the workspace preset stored.
    QString moduleKey;
    QString workspacePreset;

    /// "16:9".
    QString aspectChip() const;
    /// "30fps".
    QString frameRateChip() const;
};

namespace ProjectTemplates {

const ProjectTemplateCard& card(ProjectTemplate kind);
QList<ProjectTemplateCard> all();

/// What choosing a card does before the new-project sheet opens: makes its module
/// active (a key naming no module leaves the active one) and stores its workspace
/// preset under "oryn.layout.workspacePreset.v1".
void apply(ProjectTemplate kind, LearningModuleStore& learning, UserDefaults& defaults);

} // namespace ProjectTemplates

} // namespace oryn
