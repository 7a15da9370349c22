/*
 * Checks, hashes and serialises the language record that localisation planning uses.
 */
#include "AI/Director/TargetLanguage.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

bool TargetLanguage::isUsable() const
{
    // The finite tests are needed because infinity would pass the comparisons; an expansion of 0
    // is accepted.
    return std::isfinite(readingSpeedWPM) && readingSpeedWPM > 0 && std::isfinite(textExpansionFactor)
        && textExpansionFactor >= 0;
}

size_t qHash(const TargetLanguage& language, size_t seed)
{
    // Mixes in all six members that operator== compares, so equal languages hash alike.
    QtPrivate::QHashCombine combine;
    for (const QString* text : {&language.id, &language.name, &language.nativeName})
        seed = combine(seed, *text);
    seed = combine(seed, int(language.scriptSystem));
    seed = combine(seed, language.readingSpeedWPM);
    return combine(seed, language.textExpansionFactor);
}

Json toJson(const TargetLanguage& language)
{
    return RecordJson::write(language);
}

JsonStatus fromJson(const Json& j, TargetLanguage& out)
{
    // A failed read leaves `out` unchanged.
    TargetLanguage language;
    if (auto status = RecordJson::read(j, language); !status)
        return status;
    out = std::move(language);
    return {};
}

} // namespace oryn
