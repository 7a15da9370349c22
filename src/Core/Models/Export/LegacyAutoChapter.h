#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A chapter the automatic chapter panel found: where it starts and ends, in
/// seconds of the timeline, its title, how sure the analysis is and what started it.
struct LegacyAutoChapter {
    /// Why a chapter starts; the raw texts are shown in the chapter rows.
    enum class ChapterTrigger { sceneChange, topicShift, keyword, silence, manual };

    QString id;
    QString title;
    double startSeconds = 0;
    double endSeconds = 0;
    double confidence = 0;
    ChapterTrigger trigger = ChapterTrigger::sceneChange;
    bool selected = true;
    bool edited = false;

    /// The start as whole minutes and seconds, "%d:%02d" (75 minutes read 75:30).
    QString youtubeTimestamp() const;

    bool operator==(const LegacyAutoChapter&) const = default;
};

template <>
struct EnumTraits<LegacyAutoChapter::ChapterTrigger> {
    using T = LegacyAutoChapter::ChapterTrigger;
    static constexpr std::array<EnumCase<T>, 5> cases{{
        {T::sceneChange, "Scene Change"},
        {T::topicShift, "Topic Shift"},
        {T::keyword, "Keyword"},
        {T::silence, "Long Silence"},
        {T::manual, "Manual"},
    }};
};

/// Keys equal to the field names, the trigger as its raw text.
Json toJson(const LegacyAutoChapter& chapter);
/// Every key is required.
JsonStatus fromJson(const Json& j, LegacyAutoChapter& out);

} // namespace oryn
