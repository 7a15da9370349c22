#pragma once

#include "Core/Learning/LearningModule.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/PersistedKeys.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
struct Project;
template <class T>
class PersistedValue;

/// The one store the AI features take their tuning from: the learning modules
/// (the built-in catalogue), which one is active, and an optional threshold
/// override that stands in for the active module's thresholds while set, with a
/// label saying where it came from (a channel name, for instance).
///
/// The active key is kept in the user defaults and written on every assignment,
/// the first one at start included, so after one launch the key is always stored.
/// The override is read back at start when one was stored (under
/// PersistedKeys::learningThresholdOverride(); a stored value this build cannot
/// read is kept aside, never overwritten); assigning it here does not store it.
///
/// Main thread only; every setter publishes, even with an unchanged value.
class LearningModuleStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kActiveKeyDefaultsKey = PersistedKeys::kLearningModuleActiveKey;
    /// The name of PersistedKeys::learningThresholdOverride().
    static constexpr const char* kOverrideDefaultsKey = PersistedKeys::kLearningThresholdOverride;
    static constexpr const char* kOverrideLabelDefaultsKey = PersistedKeys::kLearningThresholdOverrideLabel;

    /// Reads its state from `defaults` (the shared defaults when null; not owned).
    explicit LearningModuleStore(UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~LearningModuleStore() override;

    /// The process-wide store: the substitute when one is set, otherwise one made
    /// on first use over the shared user defaults.
    static LearningModuleStore& shared();
    /// Substitutes `store` (not owned; it must outlive its use) for the shared
    /// instance, for tests; nullptr restores the default one.
    static void setShared(LearningModuleStore* store);

    /// The modules to choose from: the catalogue, then the modules added since start
    /// (imported or derived), in memory only.
    const QList<LearningModule>& allModules() const { return m_allModules; }
    /// Appends `module` unless a module with its key is listed already (that one is
    /// then left as it is). True when it was added; publishes only then.
    bool addModule(const LearningModule& module);

    const QString& activeModuleKey() const { return m_activeModuleKey; }
    /// Takes any key, also one that names no module, and stores it.
    void setActiveModuleKey(const QString& key);
    /// The module whose key is the active one; the first module when none is.
    LearningModule activeModule() const;
    /// Makes the module with `key` active; a key that names no module changes nothing.
    void setActive(const QString& key);

    /// How well a module fits measured style values; 1 is a perfect match.
    struct ModuleMatchResult {
        QString id;
        LearningModule module;
        double matchScore = 0;
        bool operator==(const ModuleMatchResult&) const = default;
    };

    /// The effective thresholds: the override as it is when set, otherwise the
    /// active module's thresholds adapted by its seed events.
    LearningThresholds resolveThresholds() const;
    /// Blends `thresholds` into the override (they become it when there is none)
    /// with `weight` limited to 0…1; the text fields follow the newer side from
    /// weight 0.5. Sets the label; stores nothing.
    void mergeThresholds(const LearningThresholds& thresholds, double weight, const QString& label);
    /// Removes the override, empties the label and forgets the stored override.
    void clearThresholdOverride();
    /// Stores the override and its label when one is set; otherwise leaves the stored values.
    void persistOverrideIfNeeded();
    /// A module suiting the project's name or, failing that, its shape; none when nothing fits.
    std::optional<LearningModule> suggestModule(const Project* project) const;
    /// The module the project's name points to (a wedding, a match, a vlog…); none
    /// when the name says nothing of the content.
    std::optional<LearningModule> suggestModuleFromName(const QString& projectName) const;
    /// Every module scored against the four measured axes (0…1 each), best first;
    /// equal scores keep catalogue order.
    QList<ModuleMatchResult> rankModules(double pacingNorm, double loudnessNorm, double brollRatio,
                                         double warmthNorm) const;

    const std::optional<LearningThresholds>& thresholdOverride() const { return m_thresholdOverride; }
    void setThresholdOverride(std::optional<LearningThresholds> thresholds);
    const QString& thresholdOverrideLabel() const { return m_thresholdOverrideLabel; }
    void setThresholdOverrideLabel(const QString& label);

    /// How many AI decisions the learning log holds, as last counted after one was logged.
    qsizetype liveEventCount() const { return m_liveEventCount; }
    void setLiveEventCount(qsizetype count)
    {
        if (count == m_liveEventCount)
            return;
        m_liveEventCount = count;
        Q_EMIT changed();
    }

Q_SIGNALS:
    /// Any published field was set.
    void changed();
    void activeModuleKeyChanged(const QString& key);
    void thresholdOverrideChanged();
    void thresholdOverrideLabelChanged(const QString& label);

private:
    void loadStoredOverride();
    std::optional<LearningModule> moduleWithKey(const QString& key) const;

    UserDefaults& m_defaults;
    /// The override as last stored; none when nothing is.
    std::unique_ptr<PersistedValue<std::optional<LearningThresholds>>> m_storedOverride;
    QList<LearningModule> m_allModules;
    QString m_activeModuleKey;
    std::optional<LearningThresholds> m_thresholdOverride;
    QString m_thresholdOverrideLabel;
    qsizetype m_liveEventCount = 0;
};

} // namespace oryn
