#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class LearningModuleStore;
class LocalCreatorStyleLibrary;
class UserDefaults;
template <class T>
class PersistedValue;
struct LearningThresholds;
struct NudgeOperation;

/// Learns the user's own editing style from the AI operations they accept and the
/// drafts they reject.
///
/// Every accept adds the thresholds in force to running totals. Until the profiler
/// is ready, each report of a known operation nudges the learning threshold
/// override one small step (towards the operation on an accept, away on a reject)
/// and labels it "Learning…". From the kReadyAccepts-th accept on it is ready: the
/// averages become the "Your Style" profile, which is published, folded into the
/// creator style library and made the override, labelled "Your Style". A reject
/// still nudges while ready, one step per known operation of the rejected draft.
///
/// Counts and totals are kept under PersistedKeys::userStyleProfile(); a stored value
/// that does not read is logged, copied aside before it is replaced, and the
/// profiler starts from zero.
///
/// Main thread only.
class UserStyleProfiler : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kReadyAccepts = 10;
    static constexpr const char* kProfileID = "user_your_style";

    /// Running sums over the accepted operations' thresholds; every JSON key is required.
    struct AccumTotals {
        double pacingMultiplier = 0;
        double avgCutLengthSecs = 0;
        double loudnessTargetDB = 0;
        double colorWarmthBias = 0;
        double saturationBoostMax = 0;
        double contrastUnderMotion = 0;
        double musicPresenceTarget = 0;
        double silenceRatio = 0;
        double brollCoverage = 0;
        double titleCardFreq = 0;
        /// Accepts per preferred transition id.
        QMap<QString, qint64> transitionCounts;

        void accumulate(const LearningThresholds& thresholds);
        bool operator==(const AccumTotals&) const = default;
    };

    /// Reads the stored counts from `defaults` and works on `modules` and `library`
    /// (the shared ones when null; none is owned). With enough stored accepts the
    /// profile is rebuilt at once.
    explicit UserStyleProfiler(UserDefaults* defaults = nullptr, LearningModuleStore* modules = nullptr,
                               LocalCreatorStyleLibrary* library = nullptr, QObject* parent = nullptr);
    ~UserStyleProfiler() override;

    static UserStyleProfiler& shared();

    qint64 acceptedCount() const { return m_acceptedCount; }
    qint64 rejectedCount() const { return m_rejectedCount; }
    bool isReady() const { return m_isReady; }
    const std::optional<ChannelStyleProfile>& profile() const { return m_profile; }
    const AccumTotals& totals() const { return m_totals; }

    void recordAccept(const LearningThresholds& thresholds, const QString& operationTag);
    void recordReject(const LearningThresholds& thresholds, const QString& operationTag);
    /// One rejected draft made of operations with these tags: counted once, and
    /// nudged one step away from each operation whose tag names a known kind.
    void recordReject(const LearningThresholds& thresholds, const QStringList& operationTags);

    /// The nudge a tag stands for, carrying the matching value of `thresholds`; none
    /// for a tag outside the known set (matched exactly).
    static std::optional<NudgeOperation> nudgeOperation(const QString& tag, const LearningThresholds& thresholds);

    /// What is stored: the counts and the totals.
    struct Snapshot;

Q_SIGNALS:
    void acceptedCountChanged();
    void rejectedCountChanged();
    void isReadyChanged();
    void profileChanged();

private:
    void nudge(bool accepted, const QString& tag, const LearningThresholds& thresholds, double magnitude);
    void rebuildProfile();
    void persist();

    LearningModuleStore* m_modules;
    LocalCreatorStyleLibrary* m_library;
    qint64 m_acceptedCount = 0;
    qint64 m_rejectedCount = 0;
    bool m_isReady = false;
    std::optional<ChannelStyleProfile> m_profile;
    AccumTotals m_totals;
    std::unique_ptr<PersistedValue<Snapshot>> m_stored;
};

Json toJson(const UserStyleProfiler::AccumTotals& totals);
JsonStatus fromJson(const Json& j, UserStyleProfiler::AccumTotals& out);

} // namespace oryn
