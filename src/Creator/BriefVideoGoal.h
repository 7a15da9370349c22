/*
 * Pairs each purpose of a video with a stored key and a screen label, kept apart so that the
 * wording can change without touching saved data.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// What a video is for. Stored by its case name.
enum class BriefVideoGoal { educate, entertain, inspire, sell, awareness, story, tutorial, review };

template <>
struct EnumTraits<BriefVideoGoal> {
    static constexpr std::array<EnumCase<BriefVideoGoal>, 8> cases{{
        {BriefVideoGoal::educate, "educate"},
        {BriefVideoGoal::entertain, "entertain"},
        {BriefVideoGoal::inspire, "inspire"},
        {BriefVideoGoal::sell, "sell"},
        {BriefVideoGoal::awareness, "awareness"},
        {BriefVideoGoal::story, "story"},
        {BriefVideoGoal::tutorial, "tutorial"},
        {BriefVideoGoal::review, "review"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefVideoGoal value)
{
    // A label may differ from its key: sell is stored as "sell" but shown as "Sell / convert", and
    // story is shown as "Storytell", so a label cannot be used to look up a case.
    switch (value) {
    case BriefVideoGoal::educate: return QStringLiteral("Educate");
    case BriefVideoGoal::entertain: return QStringLiteral("Entertain");
    case BriefVideoGoal::inspire: return QStringLiteral("Inspire");
    case BriefVideoGoal::sell: return QStringLiteral("Sell / convert");
    case BriefVideoGoal::awareness: return QStringLiteral("Awareness");
    case BriefVideoGoal::story: return QStringLiteral("Storytell");
    case BriefVideoGoal::tutorial: return QStringLiteral("Tutorial / how-to");
    case BriefVideoGoal::review: return QStringLiteral("Review");
    }
    // The switch has no default branch, so a compiler that warns about unhandled enumerators can
    // point at a missing label.
    return {};
}

} // namespace oryn
