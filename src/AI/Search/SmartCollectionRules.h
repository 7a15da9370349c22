#pragma once

#include <QDateTime>
#include <QList>

namespace oryn {

class MediaSearchCorpus;
struct CollectionRule;
struct MediaAsset;
struct SmartCollection;

/// How smart collection rules test media assets. Containment ignores case (both
/// texts lower-cased) and finds an empty text nowhere.
///
/// Rules the stored form leaves open: "Is Favorite" tests the favourite rating
/// ("true", "yes" or "1", in any case, asks for favourites under "is" and for the
/// rest under "is not"; another value the other way round); "Date Added" with
/// "in range" and a value "<N>days" holds for media files modified within the last
/// N days of `now`; "Has Markers" and "Has Transcript" match nothing.
namespace SmartCollectionRules {

bool ruleMatches(const CollectionRule& rule, const MediaAsset& asset, const QDateTime& now);
/// The number of `assets` the collection matches (every rule, or at least one).
qint64 countMatching(const QList<MediaAsset>& assets, const SmartCollection& collection, const QDateTime& now);
/// The same count with the text rules answered through the corpus's index.
qint64 countMatching(const MediaSearchCorpus& corpus, const SmartCollection& collection, const QDateTime& now);

} // namespace SmartCollectionRules

} // namespace oryn
