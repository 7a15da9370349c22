#include "Core/Store/Audio/AudioAnalysisEdits.h"

#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"

#include <memory>

namespace oryn {
namespace {

bool executeIfChanged(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after)
{
    if (after == before)
        return false;
    store.execute(std::make_shared<TimelineSnapshotCommand>(name, before, after, false));
    return true;
}

} // namespace

int executeNormalization(EditorStore& store, const QList<ClipLoudnessResult>& rows)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return 0;
    int applied = 0;
    const Timeline after = applyNormalizationGains(*before, rows, &applied);
    executeIfChanged(store, QString::fromLatin1(kNormalizeAudioCommandName), *before, after);
    return applied;
}

bool executeGainStaging(EditorStore& store, const QMap<QString, double>& gains)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return false;
    return executeIfChanged(
        store, gainStagingCommandName(int(gains.size())), *before, applyGainStaging(*before, gains));
}

} // namespace oryn
