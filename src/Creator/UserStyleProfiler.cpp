/*
 * Turns accepted and rejected AI edits into a learning threshold override. An accept adds to the
 * running totals, nudges the override while the profiler is not ready, then rebuilds the profile,
 * which takes effect once enough accepts are in; a reject leaves the totals alone and only counts
 * and nudges. Both finish by storing the counts and totals, from which the constructor rebuilds
 * the profile at the next start. Nudges and the rebuilt profile write to the same override in the
 * module store, so the later write wins.
 */
#include "Creator/UserStyleProfiler.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/AdaptiveLearningEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <limits>

namespace oryn {

Q_LOGGING_CATEGORY(lcUserStyle, "oryn.creatorstyle.profiler")

namespace {

/// Counts come from stored data, so the largest one stays instead of overflowing.
void countOne(qint64& count)
{
    if (count < std::numeric_limits<qint64>::max())
        ++count;
}

const QString kLearningLabel = QStringLiteral("Learning\u2026");
const QString kYourStyleLabel = QStringLiteral("Your Style");

} // namespace

// Adds one accept's thresholds to sums that rebuildProfile() divides by the accept count, so each
// call must be paired with one increase of that count.
void UserStyleProfiler::AccumTotals::accumulate(const LearningThresholds& t)
{
    pacingMultiplier += t.pacingTargetMultiplier;
    // Cuts per minute become seconds per cut: 30 cuts give 60 / 30 = 2.0. A rate of zero or below
    // counts as 2.0 seconds, which also avoids a division by zero.
    avgCutLengthSecs += t.cutsPerMinute > 0 ? 60.0 / t.cutsPerMinute : 2.0;
    loudnessTargetDB += t.loudnessTargetDB;
    colorWarmthBias += t.colorWarmthBias;
    saturationBoostMax += t.saturationBoostMax;
    contrastUnderMotion += t.contrastUnderMotion;
    musicPresenceTarget += t.musicPresenceTarget;
    // Maps the threshold linearly: -60 dB gives 0, -30 dB gives 0.5 and 0 dB gives 1. Nothing is
    // clamped, so a threshold under -60 dB adds a negative amount.
    silenceRatio += (t.silenceDBThreshold + 60) / 60;
    brollCoverage += t.brollCoverageRatio;
    titleCardFreq += t.titleCardFrequency;
    countOne(transitionCounts[t.preferredTransition]);
}

// Ties each sum to its stored key. Reading needs every key, so renaming or adding one makes totals
// stored earlier unreadable, and the profiler then starts from zero.
constexpr auto recordFields(std::type_identity<UserStyleProfiler::AccumTotals>)
{
    return std::tuple{field("pacingMultiplier", &UserStyleProfiler::AccumTotals::pacingMultiplier),
                      field("avgCutLengthSecs", &UserStyleProfiler::AccumTotals::avgCutLengthSecs),
                      field("loudnessTargetDB", &UserStyleProfiler::AccumTotals::loudnessTargetDB),
                      field("colorWarmthBias", &UserStyleProfiler::AccumTotals::colorWarmthBias),
                      field("saturationBoostMax", &UserStyleProfiler::AccumTotals::saturationBoostMax),
                      field("contrastUnderMotion", &UserStyleProfiler::AccumTotals::contrastUnderMotion),
                      field("musicPresenceTarget", &UserStyleProfiler::AccumTotals::musicPresenceTarget),
                      field("silenceRatio", &UserStyleProfiler::AccumTotals::silenceRatio),
                      field("brollCoverage", &UserStyleProfiler::AccumTotals::brollCoverage),
                      field("titleCardFreq", &UserStyleProfiler::AccumTotals::titleCardFreq),
                      field("transitionCounts", &UserStyleProfiler::AccumTotals::transitionCounts)};
}

Json toJson(const UserStyleProfiler::AccumTotals& t)
{
    return RecordJson::write(t);
}

JsonStatus fromJson(const Json& j, UserStyleProfiler::AccumTotals& out)
{
    return RecordJson::read(j, out);
}

// The profile and the ready flag are left out because both follow from these values.
struct UserStyleProfiler::Snapshot {
    qint64 acceptedCount = 0;
    qint64 rejectedCount = 0;
    UserStyleProfiler::AccumTotals totals;
    bool operator==(const Snapshot&) const = default;
};

constexpr auto recordFields(std::type_identity<UserStyleProfiler::Snapshot>)
{
    using S = UserStyleProfiler::Snapshot;
    return std::tuple{field("acceptedCount", &S::acceptedCount), field("rejectedCount", &S::rejectedCount),
                      field("totals", &S::totals)};
}

Json toJson(const UserStyleProfiler::Snapshot& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, UserStyleProfiler::Snapshot& out)
{
    return RecordJson::read(j, out);
}

UserStyleProfiler::UserStyleProfiler(UserDefaults* defaults, LearningModuleStore* modules,
                                     LocalCreatorStyleLibrary* library, QObject* parent)
    : QObject(parent)
    , m_modules(modules)
    , m_library(library)
    , m_stored(std::make_unique<PersistedValue<UserStyleProfiler::Snapshot>>(
          defaults ? *defaults : UserDefaults::shared(), PersistedKeys::userStyleProfile(), Snapshot{}, lcUserStyle()))
{
    const Snapshot& snapshot = m_stored->value();
    m_acceptedCount = snapshot.acceptedCount;
    m_rejectedCount = snapshot.rejectedCount;
    m_totals = snapshot.totals;
    // With at least kReadyAccepts stored accepts this already sets the override and updates the
    // library during construction. Its signals reach nobody, since nothing can be connected yet.
    rebuildProfile();
}

UserStyleProfiler::~UserStyleProfiler() = default;

UserStyleProfiler& UserStyleProfiler::shared()
{
    // The application object, as parent, deletes the profiler with its other children. The
    // QPointer then turns null, so no dangling pointer is kept and a later call makes a new
    // profiler.
    static QPointer<UserStyleProfiler> profiler;
    if (!profiler)
        profiler = new UserStyleProfiler(nullptr, nullptr, nullptr, QCoreApplication::instance());
    return *profiler;
}

void UserStyleProfiler::recordAccept(const LearningThresholds& thresholds, const QString& operationTag)
{
    m_totals.accumulate(thresholds);
    countOne(m_acceptedCount);
    Q_EMIT acceptedCountChanged();
    // Once ready, the rebuild below replaces the override with the averages, so a nudge here would
    // be lost. On the tenth accept the flag is still false: the nudge runs and the rebuild then
    // overwrites it.
    if (!m_isReady)
        nudge(true, operationTag, thresholds, 0.04);
    rebuildProfile();
    persist();
}

void UserStyleProfiler::recordReject(const LearningThresholds& thresholds, const QString& operationTag)
{
    recordReject(thresholds, QStringList{operationTag});
}

void UserStyleProfiler::recordReject(const LearningThresholds& thresholds, const QStringList& operationTags)
{
    countOne(m_rejectedCount);
    Q_EMIT rejectedCountChanged();
    // A tag listed twice nudges twice, while an empty list still counts as one reject. Once ready,
    // these steps last until the next accept, whose rebuild sets the override from the averages
    // again.
    for (const QString& tag : operationTags)
        nudge(false, tag, thresholds, 0.03);
    persist();
}

std::optional<NudgeOperation> UserStyleProfiler::nudgeOperation(const QString& tag, const LearningThresholds& t)
{
    using K = NudgeOperation::Kind;
    // The member pointer names the threshold an operation carries, read from the caller's
    // thresholds at lookup: "trim" with a pacing multiplier of 1.2 gives a pacing nudge carrying
    // 1.2. A null pointer marks a kind without a threshold, and 0.0 goes in its place.
    struct Entry {
        const char* tag;
        K kind;
        double LearningThresholds::*value;
    };
    static const Entry kTable[] = {
        {"removeSilentPauses", K::silence, &LearningThresholds::silenceDBThreshold},
        {"removeFillersFromTranscript", K::silence, &LearningThresholds::silenceDBThreshold},
        {"trim", K::pacing, &LearningThresholds::pacingTargetMultiplier},
        {"blade", K::pacing, &LearningThresholds::pacingTargetMultiplier},
        {"trimToTargetDuration", K::pacing, &LearningThresholds::pacingTargetMultiplier},
        {"applyDraftTimeline", K::pacing, &LearningThresholds::pacingTargetMultiplier},
        {"resequence", K::pacing, &LearningThresholds::pacingTargetMultiplier},
        {"colorMatch", K::colorMatch, &LearningThresholds::colorWarmthBias},
        {"insertBRoll", K::bRoll, &LearningThresholds::brollCoverageRatio},
        {"audioClean", K::audioCleanup, &LearningThresholds::loudnessTargetDB},
        {"fixAudio", K::audioCleanup, &LearningThresholds::loudnessTargetDB},
        {"audioNormalize", K::audioCleanup, &LearningThresholds::loudnessTargetDB},
        // The agent's name for the same edit.
        {"normalizeAudio", K::audioCleanup, &LearningThresholds::loudnessTargetDB},
        {"addTitleCard", K::titleCard, &LearningThresholds::titleCardFrequency},
        {"autoTitleCard", K::titleCard, &LearningThresholds::titleCardFrequency},
        {"titleCard", K::titleCard, &LearningThresholds::titleCardFrequency},
        {"applyStrengthenHook", K::hook, &LearningThresholds::hookDurationSecs},
        {"strengthenHook", K::hook, &LearningThresholds::hookDurationSecs},
        {"audioSpeechDuck", K::speechDuck, nullptr},
        {"applyHighlightDetection", K::highlight, nullptr},
        {"findHighlights", K::highlight, nullptr},
        {"highlightDetection", K::highlight, nullptr},
    };
    for (const Entry& e : kTable)
        if (tag == QLatin1String(e.tag))
            return NudgeOperation{e.kind, e.value ? t.*(e.value) : 0.0};
    return std::nullopt;
}

void UserStyleProfiler::nudge(bool accepted, const QString& tag, const LearningThresholds& thresholds, double magnitude)
{
    const auto operation = nudgeOperation(tag, thresholds);
    if (!operation)
        return;
    // The step starts from the thresholds the store resolves now, not from those of the reported
    // operation, which only supply the operation's value.
    LearningModuleStore& modules = m_modules ? *m_modules : LearningModuleStore::shared();
    const LearningThresholds moved =
        AdaptiveLearningEngine::nudge(modules.resolveThresholds(), accepted, *operation, magnitude);
    modules.setThresholdOverride(moved);
    modules.setThresholdOverrideLabel(kLearningLabel);
    modules.persistOverrideIfNeeded();
}

void UserStyleProfiler::rebuildProfile()
{
    if (m_acceptedCount < kReadyAccepts) {
        if (m_isReady) {
            m_isReady = false;
            Q_EMIT isReadyChanged();
        }
        return;
    }
    const double n = static_cast<double>(m_acceptedCount);
    // The most used transition; equal counts go to the first id in text order.
    QString transition = QStringLiteral("cut");
    // Starting at -1 lets even a stored count of zero replace the default, so the default stays
    // only when the map is empty. The strict comparison keeps the earlier key: with cut 4 and
    // dissolve 4, cut wins.
    qint64 best = -1;
    for (auto it = m_totals.transitionCounts.cbegin(); it != m_totals.transitionCounts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            transition = it.key();
        }

    ChannelStyleProfile p;
    p.id = QString::fromLatin1(kProfileID);
    p.channelName = kYourStyleLabel;
    p.youtubeHandle = QString();
    p.niche = ChannelNiche::vlog;
    p.channelIcon = QStringLiteral("person.fill.checkmark");
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.clipCount = m_acceptedCount;
    p.lastAnalyzed = QDateTime::currentDateTimeUtc();
    // Averages over all accepts: a pacing sum of 12.0 after 10 accepts gives 1.2. The divisor is
    // at least kReadyAccepts here, so it cannot be zero.
    p.pacingMultiplier = m_totals.pacingMultiplier / n;
    p.avgCutLengthSecs = m_totals.avgCutLengthSecs / n;
    p.preferredTransition = transition;
    p.loudnessTargetDB = m_totals.loudnessTargetDB / n;
    p.colorWarmth = m_totals.colorWarmthBias / n;
    p.saturationBoost = m_totals.saturationBoostMax / n;
    p.contrastLevel = m_totals.contrastUnderMotion / n;
    p.musicPresence = m_totals.musicPresenceTarget / n;
    p.silenceRatio = m_totals.silenceRatio / n;
    p.bRollFrequency = m_totals.brollCoverage / n;
    p.subjectDensityTarget = 0.5;
    p.titleCardFrequency = m_totals.titleCardFreq / n;
    p.analysisCount = 1;
    p.confidenceScore = 0.3;

    // The profile is in place before either signal goes out, so a slot that reads profile() finds
    // the new one. When profileChanged() goes out for the first time, isReady() is still false.
    m_profile = p;
    Q_EMIT profileChanged();
    if (!m_isReady) {
        m_isReady = true;
        Q_EMIT isReadyChanged();
    }
    (m_library ? *m_library : LocalCreatorStyleLibrary::shared()).upsertProfile(p);
    LearningModuleStore& modules = m_modules ? *m_modules : LearningModuleStore::shared();
    modules.setThresholdOverride(p.asLearningThresholds());
    modules.setThresholdOverrideLabel(kYourStyleLabel);
}

void UserStyleProfiler::persist()
{
    m_stored->set(Snapshot{m_acceptedCount, m_rejectedCount, m_totals});
}

} // namespace oryn
