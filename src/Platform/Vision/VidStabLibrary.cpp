#include "Platform/Vision/VidStabLibrary.h"

#include <QLoggingCategory>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace oryn::VidStabLibrary {

namespace {

Q_LOGGING_CATEGORY(lcVidStab, "oryn.stabilization")

int logged(int type, const char* tag, const char* format, ...)
{
    // Its warnings are about single frames (a field of too little contrast) and
    // come by the hundred: only errors are worth the log.
    if (type != VS_ERROR_TYPE)
        return VS_OK;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCWarning(lcVidStab) << tag << text;
    return VS_OK;
}

} // namespace

void quietenLog()
{
    static std::once_flag once;
    std::call_once(once, [] { vs_log = &logged; });
}

} // namespace oryn::VidStabLibrary
