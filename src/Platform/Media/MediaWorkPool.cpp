/*
 * Hands out the shared media pool instead of owning one.
 */
#include "Platform/Media/MediaWorkPool.h"

namespace oryn {

QThreadPool& mediaWorkPool()
{
    return WorkPools::media();
}

} // namespace oryn
