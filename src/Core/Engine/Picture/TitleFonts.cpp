/*
 * Looks up the font database for a title's font name and settles on a family to draw with.
 * resolvedFamily() answers from a mutex-guarded table keyed by the exact name it was given, and on
 * a miss it runs resolve() and stores what came back.
 */
#include "Core/Engine/Picture/TitleFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

namespace oryn::TitleFonts {
namespace {

Q_LOGGING_CATEGORY(lcTitleFonts, "oryn.titles.fonts")

QString firstInstalled(std::initializer_list<const char*> families)
{
    for (const char* family : families) {
        const QString name = QString::fromLatin1(family);
        if (QFontDatabase::hasFamily(name))
            return name;
    }
    return {};
}

QString resolve(const QString& fontName)
{
    if (!fontName.isEmpty() && QFontDatabase::hasFamily(fontName))
        return fontName;
    // Case, spaces and hyphens are dropped, so "Helvetica-Bold" and "helvetica neue" both pass the
    // prefix test.
    QString compact = fontName.toLower();
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('-'));
    if (compact.startsWith(QLatin1String("helvetica")) || compact == u"arial") {
        const QString sans = firstInstalled({"Nimbus Sans", "Liberation Sans", "Nimbus Sans L"});
        if (!sans.isEmpty())
            return sans;
    }
    const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    qCInfo(lcTitleFonts).noquote() << "Title font" << fontName << "is not installed; drawing with" << fallback;
    return fallback;
}

} // namespace

QString resolvedFamily(const QString& fontName)
{
    static QMutex mutex;
    static QHash<QString, QString> known;
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(fontName); found != known.constEnd())
            return *found;
    }
    // Resolved with the lock released, so a slow lookup does not hold up known names; two threads
    // missing together both resolve, and the later insert stands.
    const QString family = resolve(fontName);
    const QMutexLocker lock(&mutex);
    known.insert(fontName, family);
    return family;
}

} // namespace oryn::TitleFonts
