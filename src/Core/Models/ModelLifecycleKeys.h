#pragma once

#include "Platform/Foundation/PersistedKey.h"

namespace oryn {

/// The model lifecycle's persisted lists: graduation contracts, model versions,
/// training jobs, the curated dataset and its exports, and the Hindi/Hinglish
/// answers. Defined with the other keys in PersistedKeys.cpp and listed in
/// PersistedKeys::all(); kept apart so that adding one rebuilds only its users.
namespace ModelLifecycleKeys {

const PersistedKey& graduationContracts();
const PersistedKey& modelVersions();
const PersistedKey& trainingJobs();
const PersistedKey& datasetEntries();
const PersistedKey& datasetExports();
const PersistedKey& hindiResponses();

} // namespace ModelLifecycleKeys

} // namespace oryn
