/*
 * Decides whether a media asset satisfies a smart collection's rules, and counts the assets that
 * do. ruleMatches tests one rule on one asset; both countMatching overloads gather one result per
 * rule and let collectionHolds join them. The corpus overload answers keyword and aiTag rules up
 * front through the search index and leaves the rest to ruleMatches, so the two routes must agree
 * on what a rule means. Rule values are text parsed at test time, and `now` is passed in so that
 * one count uses a single clock reading.
 */
#include "AI/Search/SmartCollectionRules.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/SmartCollection.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace oryn::SmartCollectionRules {
namespace {

using Op = CollectionRuleOperator;

bool containsIgnoringCase(const QString& text, const QString& test)
{
    return !test.isEmpty() && text.toLower().contains(test.toLower());
}

// The shape check lets through only an optional sign and ASCII digits: "+5" gives 5, while "4.5"
// and "" give nothing. Digits too large for 64 bits also give nothing, through `ok`.
std::optional<qint64> wholeNumber(const QString& value)
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9]+$"));
    if (!shape.match(value).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> number(const QString& value)
{
    // isEmpty has to come first, as front() and back() need at least one character.
    if (value.isEmpty() || value.front().isSpace() || value.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

// Flips the result for the one negating operator. Any other operator counts as the positive form,
// so a keyword rule with greaterThan tests like contains.
bool negatedBy(Op op, Op negating, bool result)
{
    return op == negating ? !result : result;
}

bool keywordHolds(const MediaAsset& asset, const QString& value)
{
    const QString lowered = value.toLower();
    if (containsIgnoringCase(asset.name, lowered))
        return true;
    for (const QString& k : asset.assetKeywords)
        if (containsIgnoringCase(k, lowered))
            return true;
    return false;
}

// Serves aiTag rules, which look at the same assetKeywords as keyword rules but not at the name.
bool tagHolds(const MediaAsset& asset, const QString& value)
{
    for (const QString& k : asset.assetKeywords)
        if (containsIgnoringCase(k, value))
            return true;
    return false;
}

bool favoriteAsked(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == u"true" || v == u"yes" || v == u"1";
}

bool dateAddedHolds(const CollectionRule& rule, const MediaAsset& asset, const QDateTime& now)
{
    // Six digits at most keep the day count well inside the range of toLongLong and addDays. "
    // 7Days" passes once trimmed and lower-cased; "7 days" does not.
    static const QRegularExpression days(QStringLiteral("^([0-9]{1,6})days$"));
    const QRegularExpressionMatch match = days.match(rule.value.trimmed().toLower());
    if (rule.op != Op::inRange || !match.hasMatch())
        return false;
    // When the file joined the pool; for an asset from before the pool kept that,
    // the file's own date is the best guess there is.
    QDateTime added;
    if (asset.importedAt) {
        added = asset.importedAt->value;
    } else {
        const QFileInfo file(asset.filePath);
        if (asset.filePath.isEmpty() || !file.isFile())
            return false;
        added = file.lastModified();
    }
    // Both ends are inclusive: "7days" runs from this time of day seven days back up to `now`, and
    // a date later than `now` fails.
    const QDateTime from = now.addDays(-match.captured(1).toLongLong());
    return added.isValid() && added >= from && added <= now;
}

// Texts the index answers for a rule: the positions whose text holds it, when the
// rule is a containment over names or keywords.
struct IndexedRule {
    bool indexed = false;
    std::vector<bool> holds;
};

IndexedRule answered(const MediaSearchCorpus& corpus, const CollectionRule& rule)
{
    IndexedRule out;
    if (rule.field != CollectionRuleField::keyword && rule.field != CollectionRuleField::aiTag)
        return out;
    out.indexed = true;
    const QList<MediaAsset>& assets = corpus.assets();
    out.holds.assign(size_t(assets.size()), false);
    // An empty value is held nowhere, so the flags stay false. countMatching then fails contains
    // and passes notContains for each asset, as ruleMatches does.
    if (rule.value.isEmpty())
        return out;
    // A hit in the joined text need not lie within one keyword, so tagHolds confirms each
    // candidate against the single entries.
    const MediaSearchIndex& index = corpus.index();
    // An entry holding the value lies inside the joined keyword text: candidates.
    for (const qsizetype i : index.containing(MediaSearchField::assetKeywords, rule.value))
        out.holds[size_t(i)] = tagHolds(assets.at(i), rule.value);
    // Names come second because the loop above assigns and could turn a name hit back to false,
    // while this one only sets true.
    if (rule.field == CollectionRuleField::keyword) {
        for (const qsizetype i : index.containing(MediaSearchField::assetName, rule.value))
            out.holds[size_t(i)] = true;
    }
    return out;
}

// With no rules, matchAll holds for every asset and the "at least one" form for none, as all_of
// and any_of do on an empty range.
bool collectionHolds(const SmartCollection& collection, const std::vector<bool>& ruleResults)
{
    if (collection.matchAll)
        return std::all_of(ruleResults.begin(), ruleResults.end(), [](bool b) { return b; });
    return std::any_of(ruleResults.begin(), ruleResults.end(), [](bool b) { return b; });
}

} // namespace

bool ruleMatches(const CollectionRule& rule, const MediaAsset& asset, const QDateTime& now)
{
    switch (rule.field) {
    case CollectionRuleField::rating: {
        const std::optional<qint64> value = wholeNumber(rule.value);
        if (!value)
            return false;
        // Ratings collapse to two scores, 5 for a favorite and 0 for everything else, so "greater
        // than 4" picks the favorites and "equals 3" picks nothing.
        const qint64 score = asset.assetRating == AssetRangeRating::favorite ? 5 : 0;
        switch (rule.op) {
        case Op::equals: return score == *value;
        case Op::greaterThan: return score > *value;
        case Op::lessThan: return score < *value;
        default: return false;
        }
    }
    case CollectionRuleField::keyword: return negatedBy(rule.op, Op::notContains, keywordHolds(asset, rule.value));
    case CollectionRuleField::clipType:
    case CollectionRuleField::role:
        return negatedBy(rule.op, Op::notEquals, containsIgnoringCase(rawValue(asset.type), rule.value));
    case CollectionRuleField::duration: {
        const std::optional<double> value = number(rule.value);
        if (!value)
            return false;
        // An asset without a positive frame rate has length 0, so it passes any lessThan rule with
        // a positive value.
        const double length = asset.frameRate > 0 ? double(asset.durationFrames) / asset.frameRate : 0.0;
        switch (rule.op) {
        // The half second is exclusive: 300 frames at 24 fps last 12.5 s, which equals "12.2" but
        // not "12".
        case Op::equals: return std::abs(length - *value) < 0.5;
        case Op::greaterThan: return length > *value;
        case Op::lessThan: return length < *value;
        default: return false;
        }
    }
    case CollectionRuleField::aiTag: return negatedBy(rule.op, Op::notContains, tagHolds(asset, rule.value));
    case CollectionRuleField::resolution: {
        const qint64 width = asset.width.value_or(0);
        const QString value = rule.value.toLower();
        bool holds = false;
        // The 4K test must stay ahead of the HD one because "uhd" contains "hd"; swapped, "UHD"
        // would accept a width of 1920.
        if (value.contains(u"4k") || value.contains(u"uhd"))
            holds = width >= 3840;
        else if (value.contains(u"hd") || value.contains(u"1080"))
            holds = width >= 1920;
        else if (value.contains(u"720"))
            holds = width >= 1280;
        // A value that names no known size leaves `holds` false, so notEquals then matches every
        // asset. A missing width counts as 0.
        return negatedBy(rule.op, Op::notEquals, holds);
    }
    case CollectionRuleField::frameRate: {
        const std::optional<double> value = number(rule.value);
        if (!value)
            return false;
        // The tolerance lets 23.976 match "24" while 25 does not.
        return negatedBy(rule.op, Op::notEquals, std::abs(asset.frameRate - *value) < 0.5);
    }
    case CollectionRuleField::isFavorite: {
        if (rule.op != Op::equals && rule.op != Op::notEquals)
            return false;
        // Value and operator cancel out in pairs: "yes" with equals and "no" with notEquals both
        // ask for favorites, the mixed pairs for the rest.
        const bool wantsFavorite = favoriteAsked(rule.value) == (rule.op == Op::equals);
        return (asset.assetRating == AssetRangeRating::favorite) == wantsFavorite;
    }
    case CollectionRuleField::dateAdded: return dateAddedHolds(rule, asset, now);
    case CollectionRuleField::hasMarkers:
    case CollectionRuleField::hasTranscript: return false;
    }
    return false;
}

qint64 countMatching(const QList<MediaAsset>& assets, const SmartCollection& collection, const QDateTime& now)
{
    qint64 count = 0;
    std::vector<bool> results(size_t(collection.rules.size()));
    for (const MediaAsset& asset : assets) {
        for (qsizetype r = 0; r < collection.rules.size(); ++r)
            results[size_t(r)] = ruleMatches(collection.rules.at(r), asset, now);
        if (collectionHolds(collection, results))
            ++count;
    }
    return count;
}

qint64 countMatching(const MediaSearchCorpus& corpus, const SmartCollection& collection, const QDateTime& now)
{
    std::vector<IndexedRule> indexed;
    indexed.reserve(size_t(collection.rules.size()));
    // Each index lookup runs once per rule here, not once per asset in the loop below.
    for (const CollectionRule& rule : collection.rules)
        indexed.push_back(answered(corpus, rule));
    qint64 count = 0;
    std::vector<bool> results(size_t(collection.rules.size()));
    const QList<MediaAsset>& assets = corpus.assets();
    for (qsizetype i = 0; i < assets.size(); ++i) {
        for (qsizetype r = 0; r < collection.rules.size(); ++r) {
            const CollectionRule& rule = collection.rules.at(r);
            const IndexedRule& answer = indexed[size_t(r)];
            // `holds` carries the plain containment, so the negation is applied here. It must use
            // the same negating operator as the keyword and aiTag cases of ruleMatches, or the two
            // counts would differ.
            results[size_t(r)] = answer.indexed ? negatedBy(rule.op, Op::notContains, answer.holds[size_t(i)])
                                                : ruleMatches(rule, assets.at(i), now);
        }
        if (collectionHolds(collection, results))
            ++count;
    }
    return count;
}

} // namespace oryn::SmartCollectionRules
