/*
 * Keeps the search panel's query, source filter and hits, and runs one search at a time through a
 * job slot. A search splits the query into terms on the calling thread, matches them against the
 * corpus in a job, and a callback then stores the hits, updates the history and clears the
 * searching flag. The filter never starts a search: it is applied to the stored hits when they are
 * read.
 */
#include "AI/Search/SemanticSearchStore.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SemanticSearch.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

SemanticSearchStore::SemanticSearchStore(QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<QList<SearchResult>>>(MediaSearchHost::worker()))
{
}

SemanticSearchStore::~SemanticSearchStore() = default;

const QStringList& SemanticSearchStore::sourceFilters()
{
    static const QStringList filters{QStringLiteral("All"), QStringLiteral("Transcript"),  QStringLiteral("Annotation"),
                                     QStringLiteral("Tag"), QStringLiteral("Marker Note"), QStringLiteral("Chapter")};
    return filters;
}

void SemanticSearchStore::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT changed();
}

void SemanticSearchStore::clearResults()
{
    if (m_results.isEmpty())
        return;
    m_results.clear();
    Q_EMIT changed();
}

void SemanticSearchStore::setSelectedSource(const QString& source)
{
    if (source == m_selectedSource)
        return;
    m_selectedSource = source;
    Q_EMIT changed();
}

// Keeps the order of the stored hits, so they stay sorted by score. A source name that no hit
// carries gives an empty list.
QList<SearchResult> SemanticSearchStore::filteredResults() const
{
    if (m_selectedSource == u"All")
        return m_results;
    QList<SearchResult> kept;
    for (const SearchResult& r : m_results)
        if (rawValue(r.sourceType) == m_selectedSource)
            kept.append(r);
    return kept;
}

void SemanticSearchStore::search(MediaSearchHost& host)
{
    QString blank = m_query;
    blank.remove(u' ').remove(u'\t');
    if (blank.isEmpty())
        return;
    m_isSearching = true;
    m_results.clear();
    Q_EMIT changed();
    const QStringList terms = SemanticSearch::terms(m_query);
    // A query such as "a !" is not blank but yields no terms, since pieces need two characters.
    // The search then ends here with empty results.
    if (terms.isEmpty()) {
        m_isSearching = false;
        Q_EMIT changed();
        return;
    }
    // The query and threshold are copied because the setters may change the members while the job
    // runs.
    const QString asked = m_query;
    const double minRelevance = m_minRelevance;
    host.run(
        *m_job,
        [terms, minRelevance](const MediaSearchCorpus& corpus) {
            return SemanticSearch::search(corpus, terms, minRelevance);
        },
        [this, asked](const QList<SearchResult>& hits) {
            m_results = hits;
            // A repeated query keeps its old place; an eleventh distinct one pushes out the last
            // entry.
            if (!m_searchHistory.contains(asked)) {
                m_searchHistory.prepend(asked);
                if (m_searchHistory.size() > kHistoryLimit)
                    m_searchHistory.removeLast();
            }
            m_isSearching = false;
            Q_EMIT changed();
        });
}

} // namespace oryn
