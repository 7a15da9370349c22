#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

#include <QFuture>

namespace oryn {

/// Runs AI edit intents against the open timeline: the timeline agent is the real
/// one. Each run is one AI-marked undo step, rolled back when it fails; the result
/// arrives on the main thread.
class IntentRunner {
public:
    virtual ~IntentRunner() = default;
    virtual QFuture<AIEditResult> run(const AIEditIntent& intent) = 0;
};

} // namespace oryn
