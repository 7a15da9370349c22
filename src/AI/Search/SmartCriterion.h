#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The kind of one smart search criterion; the raw value is its label.
enum class SmartCriterionType {
    nameContains,
    nameDoesNotContain,
    durationGreater,
    durationLess,
    ratingEquals,
    ratingAtLeast,
    flagColor,
    clipType,
    keyword,
    isRejected,
    hasNotes
};

template <>
struct EnumTraits<SmartCriterionType> {
    static constexpr std::array<EnumCase<SmartCriterionType>, 11> cases{{
        {SmartCriterionType::nameContains, "Name Contains"},
        {SmartCriterionType::nameDoesNotContain, "Name Does Not Contain"},
        {SmartCriterionType::durationGreater, "Duration >"},
        {SmartCriterionType::durationLess, "Duration <"},
        {SmartCriterionType::ratingEquals, "Rating ="},
        {SmartCriterionType::ratingAtLeast, "Rating \u2265"},
        {SmartCriterionType::flagColor, "Flag Color"},
        {SmartCriterionType::clipType, "Clip Type"},
        {SmartCriterionType::keyword, "Keyword"},
        {SmartCriterionType::isRejected, "Is Rejected"},
        {SmartCriterionType::hasNotes, "Has Notes"},
    }};
};

/// One criterion of a smart search collection; each kind reads one value field.
struct SmartCriterion {
    QString id;
    SmartCriterionType type = SmartCriterionType::nameContains;
    QString textValue;
    double numericValue = 0;
    qint64 intValue = 0;

    bool operator==(const SmartCriterion&) const = default;
};

} // namespace oryn
