#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Which kind of project content a semantic search hit came from.
enum class SearchSourceType { transcript, annotation, tag, markerNote, clipNote, chapterTitle };

template <>
struct EnumTraits<SearchSourceType> {
    static constexpr std::array<EnumCase<SearchSourceType>, 6> cases{{
        {SearchSourceType::transcript, "Transcript"},
        {SearchSourceType::annotation, "Annotation"},
        {SearchSourceType::tag, "Tag"},
        {SearchSourceType::markerNote, "Marker Note"},
        {SearchSourceType::clipNote, "Clip Note"},
        {SearchSourceType::chapterTitle, "Chapter"},
    }};
};

/// One hit of the semantic search: what matched, the snippet shown with it and,
/// for timeline content, the time in seconds to jump to.
struct SearchResult {
    QString id;
    SearchSourceType sourceType = SearchSourceType::transcript;
    QString clipName;
    QString matchText;
    QString context;
    std::optional<double> timeSeconds;
    double relevanceScore = 0;
    QList<QString> matchTerms;

    bool operator==(const SearchResult&) const = default;
};

} // namespace oryn
