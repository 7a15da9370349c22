#pragma once

#include "AI/Learning/ModelGraduationContract.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The graduation contracts, one per AI feature, in registration order, kept under
/// "oryn.graduation.contracts.v1" as one compact JSON array. Seeded with the ten
/// built-in contracts when nothing readable is stored. A contract that does not
/// read is logged and kept as stored (so a later save never drops it); stored data
/// that is not a JSON array is set aside under "….unreadable" before the first save.
///
/// No operation moves a contract between stages by itself: a stage changes only
/// when a whole contract is registered again or when the user pins one.
/// Main thread only; every change emits changed().
class ModelGraduationRegistry : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kHindiHookFeatureKey = "hook-generator-hi";

    /// `now` is the clock of recorded evaluations (the system clock when empty).
    explicit ModelGraduationRegistry(UserDefaults& defaults, std::function<QDateTime()> now = {},
                                     QObject* parent = nullptr);
    ~ModelGraduationRegistry() override;

    /// The application's registry, on the application's defaults, made on first use.
    static ModelGraduationRegistry& shared();
    /// The ten contracts seeded on first start, in order.
    static QList<ModelGraduationContract> builtInContracts();

    const QList<ModelGraduationContract>& contracts() const;
    /// The first contract whose key equals `featureKey` exactly.
    std::optional<ModelGraduationContract> contract(const QString& featureKey) const;
    /// Replaces the first contract with the same key in place, or appends.
    void registerContract(const ModelGraduationContract& contract);
    /// Sets (or, with none, clears) the user's pin; nothing for an unknown key.
    void pin(const QString& featureKey, std::optional<GraduationStage> stage);
    /// Records the figures and the time of an evaluation; the stage is not touched.
    void recordEvaluation(const QString& featureKey, qint64 sampleCount, double agreement);

Q_SIGNALS:
    void changed();

private:
    template <class Change>
    void changeFirst(const QString& featureKey, Change change);

    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<ModelGraduationContract>> m_list;
};

} // namespace oryn
