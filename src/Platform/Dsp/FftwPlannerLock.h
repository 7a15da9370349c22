#pragma once

#include <mutex>

namespace oryn {

/// FFTW's planner (making and destroying plans) is one global, not thread-safe
/// piece of state; only executing a plan is safe from any thread. Every analysis
/// holds this one lock while it plans or destroys a plan.
std::mutex& fftwPlannerMutex();

} // namespace oryn
