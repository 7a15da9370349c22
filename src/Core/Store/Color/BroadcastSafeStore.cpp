/*
 * Keeps the state of a levels check and the limiter settings, and emits `changed` when one of them
 * moves. A check clears the last outcome, starts a job in the slot and returns at once; the worker
 * lambda measures the file, and the completion lambda stores either levels with issues or a
 * failure text. The slot's progress handler feeds the bar in between. `m_isChecking` ties these
 * paths together: `check` raises it, and completion or `cancel` lowers it.
 */
#include "Core/Store/Color/BroadcastSafeStore.h"

#include "Core/Engine/Analysis/BroadcastSafeCheck.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

BroadcastSafeStore::BroadcastSafeStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<BroadcastLevels, QString>>>(jobs))
{
    m_slot->setProgressHandler([this](float fraction) {
        // The measurement is the span from 0.05 to 0.95 of the bar.
        const double shown = 0.05 + 0.9 * double(fraction);
        // Fractions that arrive while no check is marked as running are dropped. A fraction of 0.5
        // shows as 0.05 + 0.45 = 0.5, and a full 1.0 as 0.95, so 1.0 is left for the completion
        // callback.
        if (m_isChecking && shown != m_progress) {
            m_progress = shown;
            Q_EMIT changed();
        }
    });
}

// Defaulted here because the header only forward-declares JobSlot, and `unique_ptr` needs the
// complete type to delete it.
BroadcastSafeStore::~BroadcastSafeStore() = default;

QString BroadcastSafeStore::noClipMessage()
{
    return QStringLiteral("Select a clip to check its levels.");
}

void BroadcastSafeStore::setStandard(BroadcastStandard standard)
{
    if (standard == m_standard)
        return;
    m_standard = standard;
    Q_EMIT changed();
}

void BroadcastSafeStore::setLimiterEnabled(bool on)
{
    if (on == m_limiterEnabled)
        return;
    m_limiterEnabled = on;
    Q_EMIT changed();
}

void BroadcastSafeStore::setLimiterStrength(double strength)
{
    // `std::clamp` would let NaN through, so a value that is not finite keeps the current strength
    // and ends at the comparison below.
    const double v = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : m_strength;
    if (v == m_strength)
        return;
    m_strength = v;
    Q_EMIT changed();
}

void BroadcastSafeStore::setApplying(bool applying)
{
    if (applying == m_isApplying)
        return;
    m_isApplying = applying;
    Q_EMIT changed();
}

void BroadcastSafeStore::check(const std::optional<ClipAnalysisSource>& source)
{
    m_issues.clear();
    m_levels.reset();
    m_failure.reset();
    m_hasChecked = false;
    if (!source) {
        // Stops an earlier measurement, whose result would otherwise replace the no-clip message.
        m_slot->cancel();
        m_isChecking = false;
        m_hasChecked = true;
        m_failure = noClipMessage();
        Q_EMIT changed();
        return;
    }
    m_isChecking = true;
    m_progress = 0.05;
    Q_EMIT changed();
    // Both lambdas hold their own copy of the standard, so `setStandard` during the run cannot
    // split measurement and issues between two standards.
    m_slot->start(
        [s = *source, standard = m_standard](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return BroadcastSafeCheck::run(
                s.filePath, s.startSeconds, s.durationSeconds, standard, [&](double f) { job.setProgress(float(f)); },
                cancel.get());
        },
        [this, standard = m_standard](std::expected<BroadcastLevels, QString> measured) {
            if (measured) {
                // The issues have to be computed before the next line moves the levels out of
                // `measured`.
                m_issues = BroadcastSafeCheck::issues(*measured, standard);
                m_levels = std::move(*measured);
                m_checkedStandard = standard;
            } else {
                m_failure = measured.error();
            }
            m_progress = 1.0;
            m_hasChecked = true;
            m_isChecking = false;
            Q_EMIT changed();
        });
}

void BroadcastSafeStore::cancel()
{
    m_slot->cancel();
    if (m_isChecking) {
        m_isChecking = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
