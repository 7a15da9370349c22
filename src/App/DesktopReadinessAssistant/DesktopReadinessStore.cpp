#include "App/DesktopReadinessAssistant/DesktopReadinessStore.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

namespace oryn {

DesktopReadinessStore::DesktopReadinessStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_reports(std::make_unique<PersistedList<DesktopReadinessReport>>(defaults, PersistedKeys::desktopReadiness(),
                                                                        lcHubFeatures()))
{
    connect(m_reports.get(), &PersistedStore::changed, this, &DesktopReadinessStore::changed);
}

DesktopReadinessStore::~DesktopReadinessStore() = default;

std::optional<DesktopReadinessReport> DesktopReadinessStore::latestReport() const
{
    if (m_reports->items().isEmpty())
        return std::nullopt;
    return m_reports->items().first();
}

bool DesktopReadinessStore::setLatestReport(std::optional<DesktopReadinessReport> report)
{
    QList<DesktopReadinessReport> reports;
    if (report)
        reports.append(std::move(*report));
    return m_reports->set(std::move(reports));
}

} // namespace oryn
