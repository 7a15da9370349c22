#include "Platform/Foundation/ConfusableSkeleton.h"

#include <QChar>
#include <QList>

#include <unicode/uchar.h>
#include <unicode/uspoof.h>

#include <memory>

namespace oryn::ConfusableSkeleton {

namespace {

struct CheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

/// One checker for the process: ICU allows concurrent use of a checker once made.
const USpoofChecker* checker()
{
    static const std::unique_ptr<USpoofChecker, CheckerClose> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CheckerClose> opened(uspoof_open(&status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return made.get();
}

/// The letter a Latin small capital stands for ('h' for U+029C), by its Unicode
/// name; none for every other character.
char32_t smallCapitalLetter(char32_t c)
{
    static constexpr char kPrefix[] = "LATIN LETTER SMALL CAPITAL ";
    char name[96];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    constexpr int32_t prefixLength = sizeof kPrefix - 1;
    if (U_FAILURE(status) || length != prefixLength + 1 || qstrncmp(name, kPrefix, prefixLength) != 0)
        return 0;
    const char letter = name[prefixLength];
    return letter >= 'A' && letter <= 'Z' ? char32_t(letter - 'A' + 'a') : 0;
}

/// Case folded, small capitals as their letters.
QString folded(const QString& text)
{
    QList<uint> points = text.toCaseFolded().toUcs4();
    for (uint& c : points)
        if (const char32_t letter = smallCapitalLetter(c))
            c = letter;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QString withoutMarks(const QString& text)
{
    const QList<uint> points = text.normalized(QString::NormalizationForm_D).toUcs4();
    QList<char32_t> kept;
    kept.reserve(points.size());
    for (const uint c : points)
        if (QChar::category(char32_t(c)) != QChar::Mark_NonSpacing)
            kept.append(char32_t(c));
    return QString::fromUcs4(kept.constData(), kept.size());
}

} // namespace

QString of(const QString& text)
{
    const USpoofChecker* spoof = checker();
    if (!spoof || text.isEmpty())
        return text.normalized(QString::NormalizationForm_D);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = uspoof_getSkeleton(spoof, 0, source, int32_t(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return text.normalized(QString::NormalizationForm_D);
    QString skeleton(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t written = uspoof_getSkeleton(spoof, 0, source, int32_t(text.size()),
                                               reinterpret_cast<UChar*>(skeleton.data()), needed, &status);
    if (U_FAILURE(status))
        return text.normalized(QString::NormalizationForm_D);
    skeleton.truncate(written);
    return skeleton;
}

QString caseless(const QString& text)
{
    const QString plain = folded(withoutMarks(text.normalized(QString::NormalizationForm_KC)));
    return folded(of(plain)).simplified();
}

} // namespace oryn::ConfusableSkeleton
