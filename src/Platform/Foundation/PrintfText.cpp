#include "Platform/Foundation/PrintfText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace oryn::PrintfText {

QString format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return {};
    return QString::fromUtf8(buffer, qsizetype(std::min<size_t>(size_t(n), sizeof buffer - 1)));
}

} // namespace oryn::PrintfText
