#pragma once

#include "AI/Studio/SecurityReport.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The latest security report and the history of reports. The system defines no
/// checks that fill them and no operation beyond replacing the two fields; each
/// change is announced. Kept in memory only.
class SecurityCenterStore : public QObject {
    Q_OBJECT
public:
    explicit SecurityCenterStore(QObject* parent = nullptr);

    const std::optional<SecurityReport>& latestReport() const { return m_latest; }
    const QList<SecurityReport>& reportHistory() const { return m_history; }
    void setLatestReport(std::optional<SecurityReport> report);
    void setReportHistory(QList<SecurityReport> history);

Q_SIGNALS:
    void changed();

private:
    static constexpr const char* kDefaultsKey = "oryn.studio.securityCenter.v1";
    std::optional<SecurityReport> m_latest;
    QList<SecurityReport> m_history;
};

} // namespace oryn
