#pragma once

namespace oryn {

/// How much a production stage matters to the run: a failing critical or important
/// stage fails the run's stage, a failing non-critical one is skipped.
enum class StageCriticality { critical, important, nonCritical };

} // namespace oryn
