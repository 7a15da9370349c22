/*
 * Lists the kinds of video and gives each one two strings: a table entry for storage and a
 * separate name for display. Because the two are independent, a label such as "Story / narrative"
 * can be reworded without touching the stored "story". A new kind needs an enumerator, a table row
 * and a case in displayName().
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The kind of video. Stored by its case name.
enum class BriefContentType {
    talkingHead,
    vlog,
    tutorial,
    productReview,
    story,
    interview,
    documentary,
    montage,
    explainer,
    react,
    dance,
    comedy
};

template <>
struct EnumTraits<BriefContentType> {
    // The size is written out, so a thirteenth row does not compile until the 12 is raised.
    // Renaming a string here changes the stored form, and values saved under the old one would no
    // longer match it.
    static constexpr std::array<EnumCase<BriefContentType>, 12> cases{{
        {BriefContentType::talkingHead, "talkingHead"},
        {BriefContentType::vlog, "vlog"},
        {BriefContentType::tutorial, "tutorial"},
        {BriefContentType::productReview, "productReview"},
        {BriefContentType::story, "story"},
        {BriefContentType::interview, "interview"},
        {BriefContentType::documentary, "documentary"},
        {BriefContentType::montage, "montage"},
        {BriefContentType::explainer, "explainer"},
        {BriefContentType::react, "react"},
        {BriefContentType::dance, "dance"},
        {BriefContentType::comedy, "comedy"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefContentType value)
{
    // There is no default label, which lets compilers that check enum switches warn about a kind
    // without a name.
    switch (value) {
    case BriefContentType::talkingHead: return QStringLiteral("Talking head");
    case BriefContentType::vlog: return QStringLiteral("Vlog");
    case BriefContentType::tutorial: return QStringLiteral("Tutorial");
    case BriefContentType::productReview: return QStringLiteral("Product review");
    case BriefContentType::story: return QStringLiteral("Story / narrative");
    case BriefContentType::interview: return QStringLiteral("Interview");
    case BriefContentType::documentary: return QStringLiteral("Documentary");
    case BriefContentType::montage: return QStringLiteral("Montage / cinematic");
    case BriefContentType::explainer: return QStringLiteral("Explainer");
    case BriefContentType::react: return QStringLiteral("React");
    case BriefContentType::dance: return QStringLiteral("Dance / performance");
    case BriefContentType::comedy: return QStringLiteral("Comedy / sketch");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is then
    // a null string.
    return {};
}

} // namespace oryn
