#pragma once

#include "Core/Models/Effects/TransitionEntry.h"

#include <QList>

#include <optional>

namespace oryn {

/// The fixed list of the built-in transitions the browser offers, in the order of
/// its grid: the rows of one category together, the categories in their order.
namespace TransitionCatalogue {

const QList<TransitionEntry>& allTransitions();
/// The rows of one category, in catalogue order.
QList<TransitionEntry> inCategory(TransitionCategory category);
/// The first row whose id is `id`.
std::optional<TransitionEntry> entry(const QString& id);

} // namespace TransitionCatalogue

} // namespace oryn
