#pragma once

#include "AI/Studio/HindiHinglishAIEngine.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The Hindi/Hinglish engine's newest kMaxResponses answers, newest first, under
/// "oryn.hindi.responses.v1", and whether the feature has an in-house model. A
/// longer stored history is trimmed on load; an answer that does not read is logged
/// and kept as stored. Main thread only; every change emits changed().
class HindiHinglishEngineStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxResponses = 50;

    HindiHinglishEngineStore(UserDefaults& defaults, const ModelGraduationRegistry& registry,
                             TrainingPairExporter& pairs, std::function<QDateTime()> now = {},
                             QObject* parent = nullptr);
    ~HindiHinglishEngineStore() override;

    static HindiHinglishEngineStore& shared();

    const QList<HindiHinglishResponse>& recentResponses() const;
    bool isModelTrained() const { return m_isModelTrained; }
    HindiHinglishResponse process(const HindiHinglishRequest& request);
    void refreshModelStatus();

Q_SIGNALS:
    void changed();

private:
    const ModelGraduationRegistry& m_registry;
    TrainingPairExporter& m_pairs;
    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<HindiHinglishResponse>> m_history;
    bool m_isModelTrained = false;
};

} // namespace oryn
