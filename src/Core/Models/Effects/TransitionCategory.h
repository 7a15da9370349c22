#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The groups of the transition browser's category bar, in the bar's order.
enum class TransitionCategory { basics, dissolves, movements, wipes, zoom, stylized, _3d };

/// Every category in declaration order.
QList<TransitionCategory> allTransitionCategories();
/// "Basics" … "3D": the stored value and the bar's label.
QString rawValue(TransitionCategory category);
/// The category of exactly one of the seven raw values (case-sensitive); none otherwise.
std::optional<TransitionCategory> transitionCategoryFrom(const QString& raw);

} // namespace oryn
