#pragma once

#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/TrainingPair.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

/// Bounds of the pairs file. When a write takes the file past either bound it is
/// cut back to its newest lines within `trimFraction` of both, so that cuts are rare
/// (the file is read whole only when it is cut).
struct TrainingPairLogLimits {
    qint64 maxLines = 50'000;
    qint64 maxBytes = 10'000'000;
    double trimFraction = 0.9;
    /// A longer line is never written, and is skipped when read.
    qint64 maxLineBytes = 1'000'000;
};

/// The consent-gated log of training pairs: "pairs.jsonl" in "ORYN/training" under
/// the application-support folder, one compact JSON object per line, oldest first.
///
/// `append` reads the consent on the caller's thread and hands the pair to the
/// serial queue "oryn.training.pairs"; the queued write reads the consent again, so
/// a pair accepted just before the user withdrew consent is not written. `purge`
/// deletes the file after every write queued before it (which then check consent
/// again). Reads run on the caller's thread and see what is on disk; lines that do
/// not read, blank lines and over-long lines are skipped.
class TrainingPairExporter {
public:
    /// The pairs file, with its folder created; none when there is nowhere to keep it.
    using Locator = std::function<std::optional<QString>()>;
    /// May be called on the queue's thread.
    using ConsentReader = std::function<AILearningConsentState()>;

    TrainingPairExporter(Locator locate, ConsentReader consent, TrainingPairLogLimits limits = {});
    ~TrainingPairExporter();
    TrainingPairExporter(const TrainingPairExporter&) = delete;
    TrainingPairExporter& operator=(const TrainingPairExporter&) = delete;

    /// The application's log, gated by the stored consent.
    static TrainingPairExporter& shared();
    static std::optional<QString> defaultFileLocation();

    void append(const TrainingPair& pair);
    /// Non-empty lines in the file, readable or not (over-long lines are skipped).
    qint64 count() const;
    qint64 count(const QString& featureKey) const;
    /// The newest `limit` pairs of the feature, in file order (oldest of them first).
    QList<TrainingPair> recent(const QString& featureKey, qint64 limit) const;
    void purge();
    /// Blocks until every queued write has run (tests and tools only).
    void waitForWrites();

private:
    struct State;
    Locator m_locate;
    ConsentReader m_consent;
    std::shared_ptr<State> m_state;
};

} // namespace oryn
