#include "Platform/Dsp/FftwPlannerLock.h"

namespace oryn {

std::mutex& fftwPlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace oryn
