#include "Actions/Handlers/TrimRenameHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>

namespace oryn {

TrimRenameHandlers::WaveformTrimInputs TrimRenameHandlers::waveformTrimInputs(const PanelApplyContext& context)
{
    WaveformTrimInputs inputs;
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (!timeline)
        return inputs;
    inputs.frameRate = timeline->frameRate;
    const Clip* clip =
        context.selectedClipID.isEmpty() ? nullptr : PanelApply::findClip(*timeline, context.selectedClipID);
    if (clip && inputs.frameRate > 0) {
        inputs.initialIn = double(clip->sourceInFrame) / inputs.frameRate;
        inputs.initialOut = double(clip->sourceOutFrame) / inputs.frameRate;
    }
    return inputs;
}

void TrimRenameHandlers::waveformTrim(const PanelApplyContext& context, double inSeconds, double outSeconds,
                                      double frameRate)
{
    if (context.selectedClipID.isEmpty() || !context.store.currentTimeline())
        return;
    const std::optional<qint64> in = frames::fromSeconds(inSeconds, frameRate);
    const std::optional<qint64> out = frames::fromSeconds(outSeconds, frameRate);
    if (!in || !out) {
        if (context.showStatus)
            context.showStatus(QStringLiteral("The trim points are not usable times."), WorkspaceActionTone::blocked);
        return;
    }
    PanelApply::ClipEdit edit;
    edit.undoName = QStringLiteral("Waveform Trim");
    edit.change = [&](Clip& clip) {
        clip.sourceInFrame = frames::notNegative(*in);
        clip.sourceOutFrame = std::max(*out, frames::plus(clip.sourceInFrame, 1));
        clip.durationFrames = clip.sourceOutFrame - clip.sourceInFrame;
    };
    edit.message = QStringLiteral("Waveform trim applied.");
    edit.closeFlag = QStringLiteral("showWaveformTrimmerPanel");
    PanelApply::editClips(context, edit);
}

void TrimRenameHandlers::batchRename(const PanelApplyContext& context, const QList<std::pair<QString, QString>>& names)
{
    if (context.store.project()) {
        QHash<QString, QString> first;
        for (const auto& [id, name] : names) {
            if (!first.contains(id))
                first.insert(id, name);
        }
        context.store.commitProjectChange([&](Project& project) {
            QSet<QString> renamed;
            for (MediaAsset& asset : project.mediaAssets) {
                const auto it = first.constFind(asset.id);
                if (it == first.constEnd() || it->isEmpty() || renamed.contains(asset.id))
                    continue;
                renamed.insert(asset.id); // the first asset with the id, as everywhere
                asset.name = *it;
            }
        });
    }
    const qsizetype n = names.size();
    if (context.showStatus)
        context.showStatus(QStringLiteral("Renamed ") + CountText::of(n, u"asset") + u'.',
                           WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showBatchRenamePanel"));
}

} // namespace oryn
