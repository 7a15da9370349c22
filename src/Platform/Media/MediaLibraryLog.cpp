#include "Platform/Media/MediaLibraryLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace oryn {

void quietMediaLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

} // namespace oryn
