#pragma once

#include "AI/Search/SearchResult.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace oryn {

class MediaSearchHost;
template <class T>
class JobSlot;

/// The semantic search panel's state: the query, the hits of the last search, the
/// source filter and the recent queries (newest first, at most 10).
///
/// `search()` matches on the search worker through the project's index (see
/// SemanticSearch) and publishes on the main thread; a newer search replaces a
/// running one, whose hits are dropped. Main thread only.
class SemanticSearchStore : public QObject {
    Q_OBJECT

public:
    explicit SemanticSearchStore(QObject* parent = nullptr);
    ~SemanticSearchStore() override;

    static constexpr qsizetype kHistoryLimit = 10;

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    const QList<SearchResult>& results() const { return m_results; }
    /// Empties the results (the clear button).
    void clearResults();
    bool isSearching() const { return m_isSearching; }
    const QString& selectedSource() const { return m_selectedSource; }
    void setSelectedSource(const QString& source);
    double minRelevance() const { return m_minRelevance; }
    void setMinRelevance(double value) { m_minRelevance = value; }
    const QStringList& searchHistory() const { return m_searchHistory; }
    /// "All" and the sources the panel offers.
    static const QStringList& sourceFilters();

    QList<SearchResult> filteredResults() const;

    /// Searches the host's corpus for `query()`; a blank query changes nothing.
    void search(MediaSearchHost& host);

Q_SIGNALS:
    void changed();

private:
    QString m_query;
    QList<SearchResult> m_results;
    bool m_isSearching = false;
    QString m_selectedSource = QStringLiteral("All");
    double m_minRelevance = 0.4;
    QStringList m_searchHistory;
    std::unique_ptr<JobSlot<QList<SearchResult>>> m_job;
};

} // namespace oryn
