#pragma once

#include "AI/Search/SearchResult.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace oryn {

class MediaSearchCorpus;
struct MediaAsset;
struct PerceptionGraph;
struct Timeline;

/// The keyword matching of the semantic search: terms are lower-cased pieces of
/// the query; a term occurs in a text when it is a substring of the lower-cased
/// text. Transcript windows, scenes, markers and media assets each turn their
/// share of matched terms into a relevance score; hits below the threshold are
/// dropped and the rest sorted by score, highest first (stable).
namespace SemanticSearch {

/// At most this many terms of a query are used.
inline constexpr qsizetype kTermLimit = 64;

/// The query lower-cased and split at every character that is not a letter, mark
/// or digit; pieces of at least two characters, in order, duplicates kept.
QStringList terms(const QString& query);

/// The hits through the corpus's index: only texts holding a term are scored.
QList<SearchResult> search(const MediaSearchCorpus& corpus, const QStringList& terms, double minRelevance);

/// The same hits by reading every text (the reference the index must equal).
QList<SearchResult> scan(const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& graph,
                         const std::optional<Timeline>& timeline, const QStringList& terms, double minRelevance);

} // namespace SemanticSearch

} // namespace oryn
