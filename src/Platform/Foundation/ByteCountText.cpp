#include "Platform/Foundation/ByteCountText.h"

#include <algorithm>
#include <array>

namespace oryn::ByteCountText {

QString format(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 KB");
    // Rounded half up, in whole numbers, so no unit boundary depends on a double.
    const auto rounded = [bytes](qint64 unit) { return bytes / unit + (bytes % unit >= unit - unit / 2 ? 1 : 0); };
    const qint64 kilobytes = std::max<qint64>(1, rounded(1000));
    if (kilobytes < 1000)
        return QStringLiteral("%1 KB").arg(kilobytes);
    static constexpr std::array<const char*, 3> kUnits{"MB", "GB", "TB"};
    qint64 tenth = 100'000; // bytes in a tenth of a megabyte
    for (std::size_t i = 0; i < kUnits.size(); ++i, tenth *= 1000) {
        const qint64 tenths = rounded(tenth);
        if (tenths < 10'000 || i + 1 == kUnits.size())
            return QStringLiteral("%1.%2 %3").arg(tenths / 10).arg(tenths % 10).arg(QLatin1String(kUnits[i]));
    }
    return {};
}

} // namespace oryn::ByteCountText
