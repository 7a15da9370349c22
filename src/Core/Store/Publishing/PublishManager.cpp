#include "Core/Store/Publishing/PublishManager.h"

#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPublishManager, "oryn.publishManager")

namespace oryn {

PublishManager::PublishManager(QString packagePath, QObject* parent)
    : QObject(parent)
{
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
    const QString name = QString::fromLatin1(kDocumentName);
    const auto document = m_sidecar->loadOnly(name);
    if (!document || !document->is_object())
        return;
    // What does not read is logged and left out; the next write keeps the rest.
    if (const auto it = document->find("recent"); it != document->end() && it->is_array())
        for (const Json& entry : *it) {
            PublishResult result;
            if (fromJson(entry, result))
                m_recent.append(std::move(result));
            else
                qCWarning(lcPublishManager) << "A stored publish result could not be read.";
        }
    if (const auto it = document->find("analyticsByPublish"); it != document->end() && it->is_object())
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            PublishAnalytics analytics;
            if (fromJson(entry.value(), analytics))
                m_analytics.insert(QString::fromStdString(entry.key()), std::move(analytics));
            else
                qCWarning(lcPublishManager) << "Stored analytics could not be read.";
        }
}

PublishManager::~PublishManager() = default;

PublishManager& PublishManager::of(EditorStore& store)
{
    const QString projectID = store.project() ? store.project()->id : QString();
    auto* existing = store.findChild<PublishManager*>(QString(), Qt::FindDirectChildrenOnly);
    if (existing && existing->objectName() == projectID)
        return *existing;
    delete existing;
    auto* made = new PublishManager(store.project() ? OpenProjectPackages::path(projectID) : QString(), &store);
    made->setObjectName(projectID);
    return *made;
}

void PublishManager::record(const PublishResult& result)
{
    m_recent.removeIf([&](const PublishResult& r) { return r.id == result.id; });
    m_recent.prepend(result);
    while (m_recent.size() > kMaxRecent)
        m_recent.removeLast();
    persist();
    Q_EMIT changed();
}

void PublishManager::setAnalytics(const PublishAnalytics& analytics)
{
    m_analytics.insert(analytics.publishID, analytics);
    persist();
    Q_EMIT changed();
}

void PublishManager::persist()
{
    if (!m_sidecar)
        return;
    Json document = Json::object();
    document["recent"] = toJson(m_recent);
    document["analyticsByPublish"] = toJson(m_analytics);
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), document);
    if (auto saved = m_sidecar->save(); !saved)
        qCWarning(lcPublishManager).noquote() << saved.error();
}

} // namespace oryn
