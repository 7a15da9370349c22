/*
 * Turns the design's font names, sizes and weights into QFont objects that use families present on
 * the machine. The three font methods resolve their family through `resolvedFamily` on first use,
 * cache the name in a static, and let `makeFont` apply size and weight. Because of that cache,
 * application fonts must be registered before the first call to be considered.
 */
#include "Core/Style/ORYNType.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace oryn {

namespace {

// Design families and their installed stand-ins, best first. Inter and the DejaVu
// faces are Debian packages listed in the setup script.
const QHash<QString, QStringList>& familyTable()
{
    static const QHash<QString, QStringList> table{
        {QStringLiteral("Geist"), {QStringLiteral("Geist"), QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Geist Mono"),
         {QStringLiteral("Geist Mono"), QStringLiteral("JetBrains Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {QStringLiteral("system"), {QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("system-mono"), {QStringLiteral("DejaVu Sans Mono")}},
    };
    return table;
}

QFont makeFont(const QString& family, double size, ORYNFontWeight weight)
{
    QFont f(family);
    // Points of the design are logical pixels here, so layouts keep their proportions.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setWeight(qtWeight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

QFont::Weight qtWeight(ORYNFontWeight weight)
{
    switch (weight) {
    case ORYNFontWeight::regular: return QFont::Normal;
    case ORYNFontWeight::medium: return QFont::Medium;
    case ORYNFontWeight::semibold: return QFont::DemiBold;
    case ORYNFontWeight::bold: return QFont::Bold;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QFont::Normal;
}

QString ORYNType::resolvedFamily(const QString& designFamily)
{
    // A family missing from the table is returned unchanged, without checking that it is
    // installed.
    const auto it = familyTable().constFind(designFamily);
    if (it == familyTable().constEnd())
        return designFamily;
    // Querying the font database needs a running QGuiApplication, so the font methods must not be
    // called before it exists.
    const QStringList installed = QFontDatabase::families();
    // Candidates are tried in table order. With Inter installed but not Geist, "Geist" resolves to
    // "Inter". The match ignores case, and the table's spelling is what gets returned.
    for (const QString& candidate : *it)
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    return QFont().defaultFamily();
}

QFont ORYNType::uiFont(double size, ORYNFontWeight weight)
{
    static const QString family = resolvedFamily(uiFontName);
    return makeFont(family, size, weight);
}

QFont ORYNType::monoFont(double size, ORYNFontWeight weight)
{
    static const QString family = resolvedFamily(mono);
    return makeFont(family, size, weight);
}

QFont ORYNType::systemFont(double size, ORYNFontWeight weight, bool monospaced)
{
    // Both families are resolved on the first call, whichever one it asks for.
    static const QString family = resolvedFamily(QStringLiteral("system"));
    static const QString monoFamily = resolvedFamily(QStringLiteral("system-mono"));
    return makeFont(monospaced ? monoFamily : family, size, weight);
}

} // namespace oryn
