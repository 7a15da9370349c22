#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// What a smart collection rule tests.
enum class CollectionRuleField {
    rating,
    keyword,
    clipType,
    duration,
    dateAdded,
    aiTag,
    role,
    resolution,
    frameRate,
    hasMarkers,
    isFavorite,
    hasTranscript
};

template <>
struct EnumTraits<CollectionRuleField> {
    static constexpr std::array<EnumCase<CollectionRuleField>, 12> cases{{
        {CollectionRuleField::rating, "Rating"},
        {CollectionRuleField::keyword, "Keyword"},
        {CollectionRuleField::clipType, "Clip Type"},
        {CollectionRuleField::duration, "Duration"},
        {CollectionRuleField::dateAdded, "Date Added"},
        {CollectionRuleField::aiTag, "AI Tag"},
        {CollectionRuleField::role, "Role"},
        {CollectionRuleField::resolution, "Resolution"},
        {CollectionRuleField::frameRate, "Frame Rate"},
        {CollectionRuleField::hasMarkers, "Has Markers"},
        {CollectionRuleField::isFavorite, "Is Favorite"},
        {CollectionRuleField::hasTranscript, "Has Transcript"},
    }};
};

/// How a smart collection rule compares.
enum class CollectionRuleOperator { equals, notEquals, contains, notContains, greaterThan, lessThan, inRange };

template <>
struct EnumTraits<CollectionRuleOperator> {
    static constexpr std::array<EnumCase<CollectionRuleOperator>, 7> cases{{
        {CollectionRuleOperator::equals, "is"},
        {CollectionRuleOperator::notEquals, "is not"},
        {CollectionRuleOperator::contains, "contains"},
        {CollectionRuleOperator::notContains, "does not contain"},
        {CollectionRuleOperator::greaterThan, ">"},
        {CollectionRuleOperator::lessThan, "<"},
        {CollectionRuleOperator::inRange, "in range"},
    }};
};

/// One rule of a smart collection: a property of a media asset, how it compares
/// and the value the user typed. `secondValue` is carried along and read by nothing.
struct CollectionRule {
    QString id;
    CollectionRuleField field = CollectionRuleField::keyword;
    CollectionRuleOperator op = CollectionRuleOperator::contains;
    QString value;
    QString secondValue;

    /// A new rule: a fresh id, `keyword`, `contains`, empty values.
    static CollectionRule make();

    bool operator==(const CollectionRule&) const = default;
};

Json toJson(const CollectionRule& rule);
/// Every key is required; "field" and "op" must name a case.
JsonStatus fromJson(const Json& j, CollectionRule& out);

} // namespace oryn
