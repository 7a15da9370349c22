#pragma once

#include "AI/Director/ScriptSystem.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// A language a localised version is planned for. Identified by `id`, the language
/// code, which also tags the generated texts.
struct TargetLanguage {
    QString id;
    /// The display name, used in warnings.
    QString name;
    QString nativeName;
    ScriptSystem scriptSystem = ScriptSystem::latin;
    /// Comfortable reading speed, words per minute; above 0.
    double readingSpeedWPM = 0;
    /// Length of translated text relative to the source (1.3 = 30 % longer).
    double textExpansionFactor = 1;

    /// Whether the planner can work with it: a reading speed above 0 and a finite,
    /// non-negative expansion.
    bool isUsable() const;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &TargetLanguage::id),
                          field("name", &TargetLanguage::name),
                          field("nativeName", &TargetLanguage::nativeName),
                          field("scriptSystem", &TargetLanguage::scriptSystem),
                          field("readingSpeedWPM", &TargetLanguage::readingSpeedWPM),
                          field("textExpansionFactor", &TargetLanguage::textExpansionFactor)};
    }
    bool operator==(const TargetLanguage&) const = default;
};

size_t qHash(const TargetLanguage& language, size_t seed = 0);

Json toJson(const TargetLanguage& language);
/// All six keys are required.
JsonStatus fromJson(const Json& j, TargetLanguage& out);

} // namespace oryn
