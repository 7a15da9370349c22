#pragma once

#include "Core/Models/Publish/PublishAnalytics.h"
#include "Core/Models/Publish/PublishResult.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;

/// The project's publishes: the recent results, newest first (at most 50), and
/// the viewing numbers of each by publish id, kept in the sidecar
/// "publish-results.json" ({"recent", "analyticsByPublish"}). Main thread only.
class PublishManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDocumentName = "publish-results.json";
    static constexpr qsizetype kMaxRecent = 50;

    explicit PublishManager(QString packagePath = {}, QObject* parent = nullptr);
    ~PublishManager() override;

    /// The manager of the project open in `store`, held by it.
    static PublishManager& of(EditorStore& store);

    const QList<PublishResult>& recent() const { return m_recent; }
    const QMap<QString, PublishAnalytics>& analyticsByPublish() const { return m_analytics; }

    /// Adds or replaces (by id) a result, newest first.
    void record(const PublishResult& result);
    void setAnalytics(const PublishAnalytics& analytics);

Q_SIGNALS:
    void changed();

private:
    void persist();

    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<PublishResult> m_recent;
    QMap<QString, PublishAnalytics> m_analytics;
};

} // namespace oryn
