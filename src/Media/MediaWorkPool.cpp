#include "Media/MediaWorkPool.h"

namespace oryn {

QThreadPool& mediaWorkPool() { return WorkPools::media(); }

} // namespace oryn
