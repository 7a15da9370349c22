/*
 * Holds the module list, the active key and an optional threshold override, and works out the
 * thresholds in force from them. Construction loads the bundled modules, then the active key, then
 * any stored override. Lookups go through the list by key, and resolveThresholds returns the
 * override or else the active module adapted by its seed events. The setters for key, override and
 * label update the member first, then emit their own signal followed by changed. The active key is
 * written to the defaults at once, whereas an override is stored when persistOverrideIfNeeded is
 * called.
 */
#include "Core/Learning/LearningModuleStore.h"

#include "Core/Learning/AdaptiveLearningEngine.h"
#include "Core/Learning/LearningSeed.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Project/Project.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcLearning, "oryn.learning")

namespace {

LearningModuleStore* g_substitute = nullptr;

// Matches the key of the first bundled module, so the first start and the fallback in activeModule
// agree.
const QString kDefaultModuleKey = QStringLiteral("vlog");

} // namespace

// The stored override is the thresholds' own JSON; "no override" is never written
// (clearing removes the stored value), but a null reads back as none.
static Json toJson(const std::optional<LearningThresholds>& thresholds)
{
    return thresholds ? toJson(*thresholds) : Json();
}

LearningModuleStore::LearningModuleStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
    , m_storedOverride(std::make_unique<PersistedValue<std::optional<LearningThresholds>>>(
          m_defaults, PersistedKeys::learningThresholdOverride(), std::nullopt, lcLearning()))
    , m_allModules(LearningSeed::bundled())
{
    // A stored key is read, not written back (a write flushes the whole settings
    // file to disk); the first start stores the default.
    const auto stored = m_defaults.stringValue(QString::fromLatin1(kActiveKeyDefaultsKey));
    m_activeModuleKey = stored.value_or(kDefaultModuleKey);
    if (!stored)
        m_defaults.setString(QString::fromLatin1(kActiveKeyDefaultsKey), m_activeModuleKey);
    loadStoredOverride();
}

LearningModuleStore& LearningModuleStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    // The store is a child of the application object and dies with it. QPointer then turns null,
    // so a later call, for example after a second application object is made, builds a new store
    // instead of using a dangling pointer.
    static QPointer<LearningModuleStore> store;
    if (!store)
        store = new LearningModuleStore(nullptr, QCoreApplication::instance());
    return *store;
}

void LearningModuleStore::setShared(LearningModuleStore* store)
{
    g_substitute = store;
}

LearningModuleStore::~LearningModuleStore() = default;

void LearningModuleStore::loadStoredOverride()
{
    // A stored value that does not read is logged and kept aside by the persisted value.
    const std::optional<LearningThresholds>& stored = m_storedOverride->value();
    if (!stored)
        return;
    // Goes through the setters, which change memory and emit signals but do not touch the
    // defaults, so restoring writes nothing back.
    setThresholdOverride(*stored);
    setThresholdOverrideLabel(
        m_defaults.stringValue(QString::fromLatin1(kOverrideLabelDefaultsKey)).value_or(QStringLiteral("Restored")));
}

void LearningModuleStore::setActiveModuleKey(const QString& key)
{
    // The member changes before the signals go out, so a slot that reads activeModuleKey or
    // resolveThresholds sees the new state.
    m_activeModuleKey = key;
    m_defaults.setString(QString::fromLatin1(kActiveKeyDefaultsKey), key);
    Q_EMIT activeModuleKeyChanged(m_activeModuleKey);
    Q_EMIT changed();
}

LearningModule LearningModuleStore::activeModule() const
{
    const auto found = std::find_if(m_allModules.cbegin(), m_allModules.cend(),
                                    [&](const LearningModule& module) { return module.key == m_activeModuleKey; });
    // The list is never empty: it starts as the bundled catalogue and only grows.
    return found != m_allModules.cend() ? *found : m_allModules.first();
}

void LearningModuleStore::setActive(const QString& key)
{
    const bool known = std::any_of(m_allModules.cbegin(), m_allModules.cend(),
                                   [&](const LearningModule& module) { return module.key == key; });
    if (known)
        setActiveModuleKey(key);
}

bool LearningModuleStore::addModule(const LearningModule& module)
{
    const bool listed = std::any_of(m_allModules.cbegin(), m_allModules.cend(),
                                    [&](const LearningModule& m) { return m.key == module.key; });
    if (listed)
        return false;
    m_allModules.append(module);
    Q_EMIT changed();
    return true;
}

void LearningModuleStore::setThresholdOverride(std::optional<LearningThresholds> thresholds)
{
    m_thresholdOverride = std::move(thresholds);
    Q_EMIT thresholdOverrideChanged();
    Q_EMIT changed();
}

void LearningModuleStore::setThresholdOverrideLabel(const QString& label)
{
    m_thresholdOverrideLabel = label;
    Q_EMIT thresholdOverrideLabelChanged(m_thresholdOverrideLabel);
    Q_EMIT changed();
}

std::optional<LearningModule> LearningModuleStore::moduleWithKey(const QString& key) const
{
    for (const LearningModule& module : m_allModules)
        if (module.key == key)
            return module;
    return std::nullopt;
}

LearningThresholds LearningModuleStore::resolveThresholds() const
{
    // An override is returned whole: the active module's seed events do not adjust it, and it is
    // not clamped here.
    if (m_thresholdOverride)
        return *m_thresholdOverride;
    const LearningModule module = activeModule();
    return AdaptiveLearningEngine::adapt(module.thresholds, module.seedEvents);
}

void LearningModuleStore::mergeThresholds(const LearningThresholds& thresholds, double weight, const QString& label)
{
    // With nothing to blend into, the weight is ignored and the new thresholds become the override
    // in full, even at weight 0.
    if (!m_thresholdOverride) {
        setThresholdOverride(thresholds);
        setThresholdOverrideLabel(label);
        return;
    }
    // std::clamp passes NaN through, since its comparisons with NaN are false, and a NaN weight
    // would spoil every blended field. It counts as 0 instead, which keeps the old numbers.
    const double w = std::isnan(weight) ? 0.0 : std::clamp(weight, 0.0, 1.0);
    // This refers into the optional itself, so the result is built in a copy and assigned after
    // the last read.
    const LearningThresholds& old = *m_thresholdOverride;
    LearningThresholds merged = old;
    auto blend = [&](double LearningThresholds::*field) {
        // A linear mix: 40 cuts a minute blended with 20 at weight 0.25 gives 40 * 0.75 + 20 *
        // 0.25 = 35.
        merged.*field = old.*field * (1 - w) + thresholds.*field * w;
    };
    // The numeric fields are listed by member pointer; one left out would keep its old value
    // whatever the weight.
    for (auto field : {&LearningThresholds::audioDenoiseFloorDB, &LearningThresholds::loudnessTargetDB,
                       &LearningThresholds::silenceDBThreshold, &LearningThresholds::speechDuckLevelDB,
                       &LearningThresholds::pacingTargetMultiplier, &LearningThresholds::cutsPerMinute,
                       &LearningThresholds::minClipLengthSecs, &LearningThresholds::hookDurationSecs,
                       &LearningThresholds::exposureBoostMax, &LearningThresholds::saturationBoostMax,
                       &LearningThresholds::skinToneDampening, &LearningThresholds::contrastUnderMotion,
                       &LearningThresholds::colorWarmthBias, &LearningThresholds::brollCoverageRatio,
                       &LearningThresholds::titleCardFrequency, &LearningThresholds::musicPresenceTarget,
                       &LearningThresholds::highlightMinConfidence})
        blend(field);
    if (w >= 0.5) {
        merged.preferredTransition = thresholds.preferredTransition;
        merged.captionStyle = thresholds.captionStyle;
    }
    setThresholdOverride(merged);
    setThresholdOverrideLabel(label);
}

void LearningModuleStore::clearThresholdOverride()
{
    setThresholdOverride(std::nullopt);
    setThresholdOverrideLabel(QString());
    // The setters above clear the copy in memory; this removes the stored one, without which the
    // override would come back at the next start.
    m_storedOverride->reset(std::nullopt);
}

void LearningModuleStore::persistOverrideIfNeeded()
{
    if (!m_thresholdOverride)
        return;
    m_storedOverride->set(m_thresholdOverride);
    m_defaults.setString(QString::fromLatin1(kOverrideLabelDefaultsKey), m_thresholdOverrideLabel);
}

std::optional<LearningModule> LearningModuleStore::suggestModuleFromName(const QString& projectName) const
{
    // The first matching row wins, so order decides overlaps: "Wedding Highlights" matches both
    // wedding and highlight and yields wedding. Patterns match anywhere in the name, and a dot
    // stands for any one character, so music.video finds "music-video" as well.
    static const std::pair<QRegularExpression, const char*> kPatterns[] = {
        {QRegularExpression(QStringLiteral("wedding|bride|bridal|matrimon")), "wedding"},
        {QRegularExpression(QStringLiteral("sport|game|match|championship|highlight|goals")), "sports"},
        {QRegularExpression(QStringLiteral("music.video|concert|artist|band|dj|rap|hip.hop")), "music_video"},
        {QRegularExpression(QStringLiteral("documentary|history|science|nature|wildlife|journalis")), "documentary"},
        {QRegularExpression(QStringLiteral("corporate|brand|product|company|promo|b2b|startup")), "corporate"},
        {QRegularExpression(QStringLiteral("cinema|short.film|narrative|director|filmma")), "cinematic"},
        {QRegularExpression(QStringLiteral("travel|vlog|daily|lifestyle|day.in|routine")), "vlog"},
    };
    const QString name = projectName.toLower();
    for (const auto& [pattern, key] : kPatterns)
        if (pattern.match(name).hasMatch())
            return moduleWithKey(QString::fromLatin1(key));
    return std::nullopt;
}

std::optional<LearningModule> LearningModuleStore::suggestModule(const Project* project) const
{
    if (!project)
        return std::nullopt;
    if (auto named = suggestModuleFromName(project->name))
        return named;

    const bool portrait = project->width < project->height;
    if (portrait)
        return moduleWithKey(QStringLiteral("vlog"));
    if (project->timelines.isEmpty())
        return std::nullopt;
    const double frames = static_cast<double>(project->timelines.first().durationFrames);
    // A frame rate below 1 could divide by zero or inflate the length, so the frame count itself
    // is used then. At 30 frames a second, 2400 frames are 80 seconds and suggest sports, while
    // 54000 are exactly 1800 seconds and suggest nothing.
    const double length = project->frameRate >= 1 ? frames / project->frameRate : frames;
    if (length > 1800)
        return moduleWithKey(QStringLiteral("documentary"));
    if (length > 0 && length < 90)
        return moduleWithKey(QStringLiteral("sports"));
    return std::nullopt;
}

QList<LearningModuleStore::ModuleMatchResult>
LearningModuleStore::rankModules(double pacingNorm, double loudnessNorm, double brollRatio, double warmthNorm) const
{
    QList<ModuleMatchResult> results;
    for (const LearningModule& module : m_allModules) {
        const LearningThresholds t = AdaptiveLearningEngine::adapt(module.thresholds, module.seedEvents);
        const double pacing = std::min(t.cutsPerMinute / 120.0, 1.0);
        // Quieter targets score higher: -8 maps to 0, -17 to 0.5 and -26 to 1, with values beyond
        // that clamped. The caller's loudnessNorm has to run in the same direction.
        const double loudness = std::clamp((-8.0 - t.loudnessTargetDB) / 18.0, 0.0, 1.0);
        const double broll = std::clamp(t.brollCoverageRatio, 0.0, 1.0);
        const double warmth = std::clamp((t.colorWarmthBias + 1.0) * 0.5, 0.0, 1.0);
        // The mean closeness over four equally weighted axes. Differences of 0.1, 0.2, 0 and 0.1
        // give 0.25 * (0.9 + 0.8 + 1 + 0.9) = 0.9.
        const double score = 0.25
            * ((1 - std::abs(pacingNorm - pacing)) + (1 - std::abs(loudnessNorm - loudness))
               + (1 - std::abs(brollRatio - broll)) + (1 - std::abs(warmthNorm - warmth)));
        results.append({module.key, module, score});
    }
    std::stable_sort(results.begin(), results.end(), [](const ModuleMatchResult& a, const ModuleMatchResult& b) {
        return a.matchScore > b.matchScore;
    });
    return results;
}

} // namespace oryn
