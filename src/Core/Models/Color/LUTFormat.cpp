/*
 * Gives the file extension of a LUT format and the menu-style label of a LUT size.
 */
#include "Core/Models/Color/LUTFormat.h"

#include "Core/Models/Color/LUTSize.h"

namespace oryn {

QString extensionOf(LUTFormat format)
{
    switch (format) {
    case LUTFormat::cube: return QStringLiteral("cube");
    case LUTFormat::lut3dl: return QStringLiteral("3dl");
    case LUTFormat::mga: return QStringLiteral("mga");
    case LUTFormat::csp: return QStringLiteral("csp");
    }
    // A value outside the enumeration falls back to "cube".
    return QStringLiteral("cube");
}

QString labelOf(LUTSize size)
{
    // The enumerator's own value is the number shown.
    const int n = int(size);
    const char* word = size == LUTSize::size17 ? "Fast" : size == LUTSize::size33 ? "Standard" : "High Quality";
    return QString::number(n) + QStringLiteral("\u00b3 (") + QLatin1String(word) + u')';
}

} // namespace oryn
