/*
 * Holds the suggestions of the latest analysis and the user's decisions on them. An analysis
 * clears the old list, runs in a job with a copy of the settings, and its callback installs the
 * new list and selects an entry. Decisions are found by suggestion id: confirm and skip marks live
 * in the suggestions themselves, insertions in a separate id list.
 */
#include "AI/Search/SmartBRollStore.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartBRoll.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

SmartBRollStore::SmartBRollStore(QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<QList<BRollSuggestion>>>(MediaSearchHost::worker()))
{
}

SmartBRollStore::~SmartBRollStore() = default;

void SmartBRollStore::setMinimumScore(double value)
{
    // NaN never equals itself, so it would pass the equality test each time, and as a threshold it
    // would reject all suggestions.
    if (value == m_minimumScore || !std::isfinite(value))
        return;
    m_minimumScore = value;
    Q_EMIT changed();
}

void SmartBRollStore::setSearchScope(BRollSearchScope scope)
{
    if (scope == m_searchScope)
        return;
    m_searchScope = scope;
    Q_EMIT changed();
}

void SmartBRollStore::setSelectedID(std::optional<QString> id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = std::move(id);
    Q_EMIT changed();
}

// An unknown id or a repeated confirm changes nothing and emits no signal. An earlier skip mark is
// left in place.
void SmartBRollStore::confirm(const QString& id)
{
    for (BRollSuggestion& s : m_suggestions) {
        if (s.id == id) {
            if (!s.confirmed) {
                s.confirmed = true;
                Q_EMIT changed();
            }
            return;
        }
    }
}

void SmartBRollStore::skip(const QString& id)
{
    for (BRollSuggestion& s : m_suggestions) {
        if (s.id == id) {
            if (!s.skipped) {
                s.skipped = true;
                Q_EMIT changed();
            }
            return;
        }
    }
}

// Records an id once and does not emit changed().
void SmartBRollStore::markInserted(const QString& id)
{
    if (!m_inserted.contains(id))
        m_inserted.append(id);
}

// A suggestion leaves this list as soon as it carries either mark.
QList<BRollSuggestion> SmartBRollStore::pendingSuggestions() const
{
    QList<BRollSuggestion> out;
    for (const BRollSuggestion& s : m_suggestions)
        if (!s.confirmed && !s.skipped)
            out.append(s);
    return out;
}

QList<BRollSuggestion> SmartBRollStore::confirmedSuggestions() const
{
    QList<BRollSuggestion> out;
    for (const BRollSuggestion& s : m_suggestions)
        if (s.confirmed)
            out.append(s);
    return out;
}

QList<BRollSuggestion> SmartBRollStore::confirmedNotInserted() const
{
    QList<BRollSuggestion> out;
    for (const BRollSuggestion& s : m_suggestions)
        if (s.confirmed && !m_inserted.contains(s.id))
            out.append(s);
    return out;
}

void SmartBRollStore::analyze(MediaSearchHost& host, std::optional<double> timelineRate)
{
    m_isAnalyzing = true;
    m_suggestions.clear();
    // Suggestions get new ids on each run, so the recorded insertions would match nothing in the
    // new list.
    m_inserted.clear();
    Q_EMIT changed();
    // The job gets its own copy, so a setting changed during the run applies from the next
    // analysis.
    SmartBRoll::BRollAnalysisSettings settings;
    settings.minimumScore = m_minimumScore;
    settings.maxSuggestions = m_maxSuggestions;
    settings.timelineRate = timelineRate;
    host.run(
        *m_job, [settings](const MediaSearchCorpus& corpus) { return SmartBRoll::analyze(corpus, settings); },
        [this](const QList<BRollSuggestion>& found) {
            m_suggestions = found;
            // The list arrives sorted by score, so the first entry is the best one; an empty list
            // clears the selection.
            m_selectedID = found.isEmpty() ? std::nullopt : std::optional<QString>(found.first().id);
            m_isAnalyzing = false;
            m_hasAnalyzed = true;
            Q_EMIT changed();
        });
}

} // namespace oryn
