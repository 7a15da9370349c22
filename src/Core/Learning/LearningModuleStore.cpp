#include "Core/Learning/LearningModuleStore.h"

#include "Core/Learning/LearningSeed.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcLearning, "oryn.learning")

namespace {

LearningModuleStore* g_substitute = nullptr;

const QString kDefaultModuleKey = QStringLiteral("vlog");

} // namespace

LearningModuleStore::LearningModuleStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
    , m_allModules(LearningSeed::bundled())
{
    setActiveModuleKey(m_defaults.stringValue(QString::fromLatin1(kActiveKeyDefaultsKey)).value_or(kDefaultModuleKey));
    loadStoredOverride();
}

LearningModuleStore& LearningModuleStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    static QPointer<LearningModuleStore> store;
    if (!store)
        store = new LearningModuleStore(nullptr, QCoreApplication::instance());
    return *store;
}

void LearningModuleStore::setShared(LearningModuleStore* store)
{
    g_substitute = store;
}

void LearningModuleStore::loadStoredOverride()
{
    const auto data = m_defaults.dataValue(QString::fromLatin1(kOverrideDefaultsKey));
    if (!data)
        return;
    auto thresholds = decodeValue<LearningThresholds>(*data);
    if (!thresholds) {
        // The stored data stays where it is: a later save replaces it.
        qCCritical(lcLearning).noquote() << "ORYN/LearningModuleStore: Failed to decode threshold override —"
                                         << thresholds.error().message();
        return;
    }
    setThresholdOverride(std::move(*thresholds));
    setThresholdOverrideLabel(
        m_defaults.stringValue(QString::fromLatin1(kOverrideLabelDefaultsKey)).value_or(QStringLiteral("Restored")));
}

void LearningModuleStore::setActiveModuleKey(const QString& key)
{
    m_activeModuleKey = key;
    m_defaults.setString(QString::fromLatin1(kActiveKeyDefaultsKey), key);
    Q_EMIT activeModuleKeyChanged(m_activeModuleKey);
    Q_EMIT changed();
}

LearningModule LearningModuleStore::activeModule() const
{
    const auto found = std::find_if(m_allModules.cbegin(), m_allModules.cend(),
                                    [&](const LearningModule& module) { return module.key == m_activeModuleKey; });
    // The catalogue is never empty: it is the bundled one, fixed at start.
    return found != m_allModules.cend() ? *found : m_allModules.first();
}

void LearningModuleStore::setActive(const QString& key)
{
    const bool known = std::any_of(m_allModules.cbegin(), m_allModules.cend(),
                                   [&](const LearningModule& module) { return module.key == key; });
    if (known)
        setActiveModuleKey(key);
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

} // namespace oryn
