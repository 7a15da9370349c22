#pragma once

#include "Core/Engine/Analysis/BroadcastLevels.h"
#include "Core/Models/Export/BroadcastCheckResult.h"
#include "Core/Models/Export/BroadcastStandard.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The broadcast-safe panel's state: the standard, the last check's issues and the
/// limiter settings handed to the editor.
///
/// A check measures the decoded code values of the selected clip's frames (see
/// `BroadcastSafeCheck`) on a worker of the job registry; progress and the result
/// come back on the GUI thread, where the store lives. A newer check or `cancel()`
/// drops a running one. A check that cannot read the clip's pictures, or runs
/// without a clip, gives no verdict: `failureMessage()` says why and `isClean()`
/// stays false.
class BroadcastSafeStore : public QObject {
    Q_OBJECT
public:
    explicit BroadcastSafeStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~BroadcastSafeStore() override;

    BroadcastStandard standard() const { return m_standard; }
    void setStandard(BroadcastStandard standard);
    bool isChecking() const { return m_isChecking; }
    double checkProgress() const { return m_progress; }
    const QList<BroadcastCheckResult>& issues() const { return m_issues; }
    /// The counts of the last check that measured anything, and the standard it used.
    const std::optional<BroadcastLevels>& levels() const { return m_levels; }
    BroadcastStandard checkedStandard() const { return m_checkedStandard; }
    bool hasChecked() const { return m_hasChecked; }
    /// A check ended with a verdict and found nothing.
    bool isClean() const { return m_hasChecked && !m_failure && m_issues.isEmpty(); }
    const std::optional<QString>& failureMessage() const { return m_failure; }

    bool isLimiterEnabled() const { return m_limiterEnabled; }
    void setLimiterEnabled(bool on);
    double limiterStrength() const { return m_strength; }
    void setLimiterStrength(double strength);
    bool isApplying() const { return m_isApplying; }
    void setApplying(bool applying);

    /// Checks `source` against the current standard.
    void check(const std::optional<ClipAnalysisSource>& source);
    void cancel();

    /// The message when a check runs without a clip.
    static QString noClipMessage();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<BroadcastLevels, QString>>> m_slot;
    BroadcastStandard m_standard = BroadcastStandard::rec709;
    bool m_isChecking = false;
    double m_progress = 0;
    QList<BroadcastCheckResult> m_issues;
    std::optional<BroadcastLevels> m_levels;
    BroadcastStandard m_checkedStandard = BroadcastStandard::rec709;
    bool m_hasChecked = false;
    std::optional<QString> m_failure;
    bool m_limiterEnabled = true;
    double m_strength = 1.0;
    bool m_isApplying = false;
};

} // namespace oryn
