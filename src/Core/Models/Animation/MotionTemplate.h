#pragma once

#include "Core/Models/Animation/TemplateParam.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// One ready-made motion graphic of the template library: its name (unique in the
/// catalogue, and what a placed clip and the favourites refer to), category,
/// length, search tags and shown parameters. `id` is made afresh with each library.
struct MotionTemplate {
    /// The raw value is the category's label.
    enum class TemplateCategory { titles, transitions, lowerThirds, backgrounds, infographics, callouts, endScreens };

    QString id;
    QString name;
    TemplateCategory category = TemplateCategory::titles;
    double duration = 0; ///< seconds
    QStringList tags;
    bool isFavorite = false;
    QList<TemplateParam> parameters;
};

template <>
struct EnumTraits<MotionTemplate::TemplateCategory> {
    using C = MotionTemplate::TemplateCategory;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::titles, "Titles"},
        {C::transitions, "Transitions"},
        {C::lowerThirds, "Lower Thirds"},
        {C::backgrounds, "Backgrounds"},
        {C::infographics, "Infographics"},
        {C::callouts, "Callouts"},
        {C::endScreens, "End Screens"},
    }};
};

} // namespace oryn
