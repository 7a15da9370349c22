/*
 * Implements two free functions for the generative models: the symbol lookup for title templates
 * and the hash for brand packs. Neither keeps state, so the result depends on the arguments alone.
 */
#include "Core/Models/Generative/BrandStylePack.h"
#include "Core/Models/Generative/TitleMotionTemplate.h"

#include <QHashFunctions>

namespace oryn {

QString titleMotionPreviewIcon(TitleMotionTemplate value)
{
    // There is no default branch, so a compiler with switch warnings on can point out a new
    // template that has no symbol yet.
    switch (value) {
    case TitleMotionTemplate::fadeIn: return QStringLiteral("eye");
    case TitleMotionTemplate::slideUp: return QStringLiteral("arrow.up");
    case TitleMotionTemplate::slideLeft: return QStringLiteral("arrow.left");
    case TitleMotionTemplate::kinetic: return QStringLiteral("waveform");
    case TitleMotionTemplate::reveal: return QStringLiteral("rectangle.righthalf.filled");
    case TitleMotionTemplate::glitch: return QStringLiteral("bolt.horizontal");
    case TitleMotionTemplate::split: return QStringLiteral("arrow.left.and.right");
    case TitleMotionTemplate::typewriter: return QStringLiteral("keyboard");
    case TitleMotionTemplate::wordByWord: return QStringLiteral("text.word.spacing");
    case TitleMotionTemplate::zoomPop: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case TitleMotionTemplate::neon: return QStringLiteral("light.max");
    case TitleMotionTemplate::handWritten: return QStringLiteral("pencil.tip");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is then
    // a null string.
    return {};
}

size_t qHash(const BrandStylePack& pack, size_t seed)
{
    // Packs the colour as 16-bit red, green, blue and alpha into one integer, so opacity counts
    // too.
    const auto colour = [](const QColor& c) { return c.rgba64().operator quint64(); };
    // The flag keeps an absent optional apart from one holding an empty value, since value_or
    // feeds the same default into the hash for both.
    const auto present = [](const auto& optional) { return optional ? 1 : 0; };
    // 0.0 and -0.0 compare equal, so they must hash alike.
    const double fontSize = pack.titleFontSize == 0 ? 0.0 : pack.titleFontSize;
    seed = qHashMulti(seed, pack.id, pack.name, present(pack.logoURL), pack.logoURL.value_or(QUrl()),
                      colour(pack.primaryColor), colour(pack.secondaryColor), colour(pack.accentColor),
                      pack.fontFamilyName, fontSize, int(pack.lowerThirdTemplate), int(pack.watermarkPosition));
    // Takes the first result as its seed, so both calls together form one hash.
    return qHashMulti(seed, present(pack.colorGradePresetID), pack.colorGradePresetID.value_or(QString()));
}

} // namespace oryn
