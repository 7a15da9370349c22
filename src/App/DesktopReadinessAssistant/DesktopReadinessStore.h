#pragma once

#include "App/DesktopReadinessAssistant/DesktopReadinessReport.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The latest desktop readiness report, or none. Kept under
/// "oryn.desktopReadiness.v1" as a list of at most one report; every change is
/// saved at once and emits changed(). Main thread only.
class DesktopReadinessStore : public QObject {
    Q_OBJECT

public:
    explicit DesktopReadinessStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~DesktopReadinessStore() override;

    std::optional<DesktopReadinessReport> latestReport() const;
    bool setLatestReport(std::optional<DesktopReadinessReport> report);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<DesktopReadinessReport>> m_reports;
};

} // namespace oryn
