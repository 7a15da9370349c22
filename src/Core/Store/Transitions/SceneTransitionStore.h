#pragma once

#include "Core/Models/Effects/TransitionSuggestion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct PerceptionGraph;
struct Timeline;
template <class T>
class JobSlot;

/// The scene transition panel's state: the suggestions of the last analysis, the
/// default length new ones get and the category filter. The analysis runs as a
/// job on copies of the timeline and graph and replaces the whole list in one
/// step when it ends. Main thread only; every change emits `changed`.
class SceneTransitionStore : public QObject {
    Q_OBJECT
public:
    explicit SceneTransitionStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~SceneTransitionStore() override;

    const QList<TransitionSuggestion>& suggestions() const { return m_suggestions; }
    bool isAnalyzing() const { return m_analyzing; }
    TransitionType selectedType() const { return m_selectedType; }
    int defaultDurationFrames() const { return m_defaultDuration; }
    bool aiSuggest() const { return m_aiSuggest; }
    const QString& filterCategory() const { return m_filter; }
    const QStringList& categories() const;
    /// The suggestions whose suggested type is of the filter's category ("All": every one).
    QList<TransitionSuggestion> filteredSuggestions() const;

    void setDefaultDurationFrames(int frames);
    void setAiSuggest(bool on);
    void setFilterCategory(const QString& category);
    /// Edits the suggestion of that id in place; an unknown id changes nothing.
    void setSuggestedTransition(const QString& id, TransitionType type);
    void setDurationFrames(const QString& id, int frames);

    /// Empties the list and starts an analysis of the boundaries; a running one is dropped.
    void analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph);

Q_SIGNALS:
    void changed();

private:
    TransitionSuggestion* find(const QString& id);

    std::unique_ptr<JobSlot<QList<TransitionSuggestion>>> m_job;
    QList<TransitionSuggestion> m_suggestions;
    bool m_analyzing = false;
    TransitionType m_selectedType = TransitionType::crossDissolve;
    int m_defaultDuration = 15;
    bool m_aiSuggest = true;
    QString m_filter = QStringLiteral("All");
};

} // namespace oryn
