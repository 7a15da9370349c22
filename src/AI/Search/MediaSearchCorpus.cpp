/*
 * Keeps a project's assets, markers, scenes and transcript words beside the texts that searches
 * match against. Each setter compares the new list with the stored one and updates the index where
 * texts differ, so a position in a list is also the position of its text in the index. Transcript
 * windows depend on both words and rate, so a change to either derives them again. Keyword owners
 * form a second lookup, brought up to date before the asset texts.
 */
#include "AI/Search/MediaSearchCorpus.h"

#include "Core/Models/AI/PerceptionGraph.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace oryn {
namespace {

// Replaces the texts of one field for a list whose elements may have changed in
// place: only the positions whose text differs are indexed again.
template <class T, class Text>
void refresh(MediaSearchIndex& index, MediaSearchField field, const QList<T>& items, Text text)
{
    // An empty field is filled by one bulk call, which the index writes as a single transaction;
    // the loop below writes text by text.
    if (index.count(field) == 0 && !items.isEmpty()) {
        QStringList texts;
        texts.reserve(items.size());
        for (const T& item : items)
            texts.append(text(item));
        index.setTexts(field, texts);
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        index.setText(field, i, text(items.at(i)));
    // A shorter list would leave old texts past its end, and searches would return positions that
    // no longer exist. Going from five markers to three drops positions 3 and 4.
    index.truncate(field, items.size());
}

} // namespace

MediaSearchCorpus::MediaSearchCorpus() = default;

QString MediaSearchCorpus::keywordText(const MediaAsset& asset)
{
    return QStringList(asset.assetKeywords).join(u' ');
}

QString MediaSearchCorpus::markerText(const Marker& marker)
{
    return marker.note.value_or(QString()) + u' ' + marker.name;
}

QString MediaSearchCorpus::sceneText(const PerceptionScene& scene)
{
    return scene.summary + u' ' + scene.mood.value_or(QString());
}

void MediaSearchCorpus::setAssets(const QList<MediaAsset>& assets)
{
    if (assets == m_assets)
        return;
    const QList<MediaAsset> old = std::exchange(m_assets, assets);
    // Runs to the longer of the two lists, so removed assets give up their keywords and added ones
    // claim theirs. The old entries go first: the other way round, a keyword that both versions
    // share would lose its owner.
    for (qsizetype i = 0; i < std::max(old.size(), m_assets.size()); ++i) {
        const bool hadOld = i < old.size();
        const bool hasNew = i < m_assets.size();
        if (hadOld && hasNew && old.at(i).assetKeywords == m_assets.at(i).assetKeywords)
            continue;
        if (hadOld)
            own(i, old.at(i), false);
        if (hasNew)
            own(i, m_assets.at(i), true);
    }
    if (m_index.count(MediaSearchField::assetName) == 0) {
        refresh(m_index, MediaSearchField::assetName, m_assets, [](const MediaAsset& a) { return a.name; });
        refresh(m_index, MediaSearchField::assetKeywords, m_assets, &MediaSearchCorpus::keywordText);
        refresh(m_index, MediaSearchField::assetNotes, m_assets,
                [](const MediaAsset& a) { return a.assetNotes.value_or(QString()); });
        return;
    }
    // Only the assets that differ from the ones at their position are read again.
    for (qsizetype i = 0; i < m_assets.size(); ++i) {
        const MediaAsset& asset = m_assets.at(i);
        // Past the end of the old list there is nothing to compare with, so all three texts are
        // set. The ascending order matters, because setText appends just past the end and ignores
        // positions further on.
        const MediaAsset* before = i < old.size() ? &old.at(i) : nullptr;
        if (!before || before->name != asset.name)
            m_index.setText(MediaSearchField::assetName, i, asset.name);
        if (!before || before->assetKeywords != asset.assetKeywords)
            m_index.setText(MediaSearchField::assetKeywords, i, keywordText(asset));
        if (!before || before->assetNotes != asset.assetNotes)
            m_index.setText(MediaSearchField::assetNotes, i, asset.assetNotes.value_or(QString()));
    }
    for (MediaSearchField field :
         {MediaSearchField::assetName, MediaSearchField::assetKeywords, MediaSearchField::assetNotes})
        m_index.truncate(field, m_assets.size());
}

void MediaSearchCorpus::setTimeline(bool hasTimeline, double frameRate, const QList<Marker>& markers)
{
    const bool rateChanged = hasTimeline != m_hasTimeline || frameRate != m_frameRate;
    m_hasTimeline = hasTimeline;
    m_frameRate = frameRate;
    if (markers != m_markers) {
        m_markers = markers;
        refresh(m_index, MediaSearchField::markerText, m_markers, &MediaSearchCorpus::markerText);
    }
    if (rateChanged)
        indexWindows();
}

void MediaSearchCorpus::setGraph(bool hasGraph, const QList<PerceptionScene>& scenes,
                                 const QList<TranscriptWord>& words)
{
    m_hasGraph = hasGraph;
    if (scenes != m_scenes) {
        m_scenes = scenes;
        refresh(m_index, MediaSearchField::sceneText, m_scenes, &MediaSearchCorpus::sceneText);
    }
    if (words != m_words) {
        m_words = words;
        indexWindows();
    }
}

// Adds or removes one position in the owner list of each distinct lower-cased keyword. "Beach" and
// "beach" count once, and empty entries are skipped, since an empty key would lie inside every
// keyword. Lists stay ascending so that `first()` is the lowest position.
void MediaSearchCorpus::own(qsizetype position, const MediaAsset& asset, bool add)
{
    QSet<QString> seen;
    for (const QString& entry : asset.assetKeywords) {
        const QString lowered = entry.toLower();
        if (lowered.isEmpty() || seen.contains(lowered))
            continue;
        seen.insert(lowered);
        QList<qsizetype>& owners = m_keywordOwners[lowered];
        const auto at = std::lower_bound(owners.begin(), owners.end(), position);
        if (add && (at == owners.end() || *at != position))
            owners.insert(at, position);
        else if (!add && at != owners.end() && *at == position)
            owners.erase(at);
        // The lookup with operator[] makes an entry even on removal, so an empty list is dropped
        // here.
        if (owners.isEmpty())
            m_keywordOwners.remove(lowered);
    }
}

std::optional<qsizetype> MediaSearchCorpus::firstAssetWithKeywordInside(const QString& keyword) const
{
    std::optional<qsizetype> best;
    const auto consider = [&](const QString& piece) {
        const auto found = m_keywordOwners.constFind(piece);
        if (found != m_keywordOwners.constEnd() && !found->isEmpty() && (!best || found->first() < *best))
            best = found->first();
    };
    // A keyword of n units has n(n+1)/2 substrings, so 64 means at most 2080 hash lookups however
    // many keywords are stored. Longer input walks the stored keywords instead, with the same
    // answer.
    constexpr qsizetype kLongest = 64;
    if (keyword.size() <= kLongest) {
        // Every substring of the keyword is looked up once.
        for (qsizetype from = 0; from < keyword.size(); ++from)
            for (qsizetype length = 1; from + length <= keyword.size(); ++length)
                consider(keyword.mid(from, length));
        return best;
    }
    for (auto it = m_keywordOwners.constBegin(); it != m_keywordOwners.constEnd(); ++it) {
        if (!it->isEmpty() && keyword.contains(it.key()) && (!best || it->first() < *best))
            best = it->first();
    }
    return best;
}

PerceptionGraph MediaSearchCorpus::graphForAnalysis() const
{
    PerceptionGraph graph;
    graph.scenes = m_scenes;
    graph.transcriptWords = m_words;
    return graph;
}

// The result is at least 1, so dividing a frame number by it is defined: a timeline rate of 0
// gives 1.0.
double MediaSearchCorpus::searchRate() const
{
    if (!m_hasTimeline)
        return 30.0;
    return m_frameRate >= 1 ? m_frameRate : 1.0;
}

void MediaSearchCorpus::indexWindows()
{
    QList<TranscriptSearchWindow> windows = windowsOf(m_words, searchRate());
    if (windows == m_windows)
        return;
    m_windows = std::move(windows);
    refresh(m_index, MediaSearchField::transcriptWindow, m_windows,
            [](const TranscriptSearchWindow& w) { return w.text; });
}

// A window starts at its first word, not on a fixed grid. At 30 fps, words at frames 0, 149, 150
// and 290 lie at 0, 4.97, 5.0 and 9.67 seconds: the first two form one window, the last two the
// next. `fps` must not be zero.
QList<TranscriptSearchWindow> MediaSearchCorpus::windowsOf(const QList<TranscriptWord>& words, double fps)
{
    QList<TranscriptWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TranscriptWord& a, const TranscriptWord& b) { return a.startFrame < b.startFrame; });
    QList<TranscriptSearchWindow> windows;
    QStringList texts;
    double start = 0;
    double confidenceSum = 0;
    // Closes the window being gathered. The empty check prevents a division by zero when there are
    // no words; `start` is left for the caller to set from the next word.
    const auto flush = [&] {
        if (texts.isEmpty())
            return;
        windows.append({start, texts.join(u' '), confidenceSum / double(texts.size())});
        texts.clear();
        confidenceSum = 0;
    };
    for (const TranscriptWord& word : std::as_const(sorted)) {
        const double t = double(word.startFrame) / fps;
        if (texts.isEmpty())
            start = t;
        else if (t >= start + 5.0) {
            flush();
            start = t;
        }
        texts.append(word.word.toLower());
        confidenceSum += double(word.confidence);
    }
    flush();
    return windows;
}

} // namespace oryn
