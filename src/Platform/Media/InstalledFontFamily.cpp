#include "Platform/Media/InstalledFontFamily.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <mutex>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "oryn.fonts")

using FaceClass = InstalledFontFamily::FaceClass;

/// OS/2 sFamilyClass (high byte) and PANOSE, as OpenType
/// defines them.
std::optional<FaceClass> classOf(const TT_OS2& os2)
{
    const int family = os2.sFamilyClass >> 8;
    const int kind = os2.panose[0];
    const int serifStyle = os2.panose[1];
    const int proportion = os2.panose[3];
    if (kind == 2 && proportion == 9)
        return FaceClass::mono;
    if (kind == 3 || family == 10)
        return FaceClass::handwriting;
    if (kind == 4 || family == 9 || family == 12)
        return FaceClass::display;
    if ((family >= 1 && family <= 5) || family == 7)
        return FaceClass::serif;
    if (family == 8)
        return FaceClass::sans;
    if (kind == 2 && serifStyle >= 2 && serifStyle <= 10)
        return FaceClass::serif;
    if (kind == 2 && serifStyle >= 11)
        return FaceClass::sans;
    return std::nullopt;
}

} // namespace

bool InstalledFontFamily::isInstalled(const QString& family)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    const QString key = family.trimmed().toCaseFolded();
    if (key.isEmpty())
        return false;
    std::lock_guard guard(lock);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    bool found = false;
    if (FcInit()) {
        const QByteArray name = family.trimmed().toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (FcFontSet* set = FcFontList(nullptr, pattern, fields)) {
            found = set->nfont > 0;
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(pattern);
    }
    known.insert(key, found);
    return found;
}

std::optional<FaceClass> InstalledFontFamily::classOfFace(const QString& file, int index, bool* readable)
{
    if (readable)
        *readable = false;
    static std::mutex lock;
    std::lock_guard guard(lock);
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
        return std::nullopt;
    FT_Face face = nullptr;
    if (FT_New_Face(library, QFile::encodeName(file).constData(), index, &face) != 0) {
        qCInfo(lcFonts) << "Skipped a font file FreeType cannot read:" << file;
        return std::nullopt;
    }
    if (readable)
        *readable = true;
    std::optional<FaceClass> found;
    if (FT_IS_FIXED_WIDTH(face))
        found = FaceClass::mono;
    else if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        found = classOf(*os2);
    FT_Done_Face(face);
    return found;
}

QList<InstalledFontFamily> InstalledFontFamily::installed()
{
    QList<InstalledFontFamily> out;
    if (!FcInit())
        return out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, fields);
    struct Best {
        QString file;
        int index = 0;
        int distance = 1 << 30;
    };
    QHash<QString, Best> best;
    QStringList order;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        // The family's upright regular face speaks for it.
        const int distance = std::abs(weight - FC_WEIGHT_REGULAR) + (slant == FC_SLANT_ROMAN ? 0 : 1000);
        auto it = best.find(name);
        if (it == best.end()) {
            order.append(name);
            it = best.insert(name, {});
        }
        if (distance < it->distance)
            *it = {QString::fromUtf8(reinterpret_cast<const char*>(file)), index, distance};
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    for (const QString& name : order) {
        const Best& b = best[name];
        bool readable = false;
        const auto faceClass = classOfFace(b.file, b.index, &readable);
        if (readable)
            out.append({name, faceClass, b.file});
    }
    return out;
}

} // namespace oryn
