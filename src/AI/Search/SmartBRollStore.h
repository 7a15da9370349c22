#pragma once

#include "Core/Models/AI/BRollSuggestion.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class MediaSearchHost;
template <class T>
class JobSlot;

/// Where the B-roll panel says to look for clips; the analysis reads the assets it
/// is given whatever the scope.
enum class BRollSearchScope { projectMedia, allMedia, stockLibrary };

template <>
struct EnumTraits<BRollSearchScope> {
    static constexpr std::array<EnumCase<BRollSearchScope>, 3> cases{{
        {BRollSearchScope::projectMedia, "Project Media"},
        {BRollSearchScope::allMedia, "All Media"},
        {BRollSearchScope::stockLibrary, "Stock Library"},
    }};
};

/// The smart B-roll panel's state: the suggestions of the last analysis (see
/// SmartBRoll), their confirm and skip marks, the selected one and the settings.
/// `analyze()` runs on the search worker and publishes on the main thread; a newer
/// run replaces a running one. Main thread only.
class SmartBRollStore : public QObject {
    Q_OBJECT

public:
    explicit SmartBRollStore(QObject* parent = nullptr);
    ~SmartBRollStore() override;

    const QList<BRollSuggestion>& suggestions() const { return m_suggestions; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// Whether an analysis has ended since the store was made (it may have found nothing).
    bool hasAnalyzed() const { return m_hasAnalyzed; }
    double minimumScore() const { return m_minimumScore; }
    void setMinimumScore(double value);
    qsizetype maxSuggestions() const { return m_maxSuggestions; }
    void setMaxSuggestions(qsizetype value) { m_maxSuggestions = std::max<qsizetype>(0, value); }
    BRollSearchScope searchScope() const { return m_searchScope; }
    void setSearchScope(BRollSearchScope scope);
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<QString> id);

    void confirm(const QString& id);
    void skip(const QString& id);
    /// Records that the editor inserted the suggestion (its row's confirm did).
    void markInserted(const QString& id);
    bool wasInserted(const QString& id) const { return m_inserted.contains(id); }

    QList<BRollSuggestion> pendingSuggestions() const;
    QList<BRollSuggestion> confirmedSuggestions() const;
    /// The confirmed suggestions the editor has not inserted yet, in list order.
    QList<BRollSuggestion> confirmedNotInserted() const;

    /// Analyses the host's corpus; `timelineRate` is the current timeline's rate.
    void analyze(MediaSearchHost& host, std::optional<double> timelineRate);

Q_SIGNALS:
    void changed();

private:
    QList<BRollSuggestion> m_suggestions;
    bool m_isAnalyzing = false;
    bool m_hasAnalyzed = false;
    double m_minimumScore = 0.6;
    qsizetype m_maxSuggestions = 10;
    BRollSearchScope m_searchScope = BRollSearchScope::projectMedia;
    std::optional<QString> m_selectedID;
    QList<QString> m_inserted;
    std::unique_ptr<JobSlot<QList<BRollSuggestion>>> m_job;
};

} // namespace oryn
