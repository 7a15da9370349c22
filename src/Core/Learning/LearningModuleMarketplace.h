#pragma once

#include "Core/Learning/MarketplaceModule.h"

namespace oryn {

class LearningModuleStore;

/// The learning modules on offer: a catalogue built into the editor (no server,
/// nothing uploaded or persisted). Importing turns an offer into an ordinary
/// learning module of the learning-module store.
namespace LearningModuleMarketplace {

/// The five offers, in display order; fixed for the process.
const QList<MarketplaceModule>& catalog();

/// The learning module made from `offer` ("imported." + its id), added to
/// `store` unless a module with that key is listed already. The built module is
/// returned either way.
LearningModule importModule(const MarketplaceModule& offer, LearningModuleStore& store);

/// The module `importModule` builds, without touching any store.
LearningModule moduleFor(const MarketplaceModule& offer);

/// "by ORYN Editorial · 4.6 stars (312)".
QString ratingLine(const MarketplaceModule& offer);

} // namespace LearningModuleMarketplace

} // namespace oryn
