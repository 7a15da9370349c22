#include "App/Editor/FloatingPanels/StemsExportHandler.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "Core/Models/Project.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn {
namespace {

struct StemsOutcome {
    qsizetype written = 0;
    qsizetype failed = 0;
};

} // namespace

QFuture<void> handleStemsExport(EditorSession& session, const QList<AudioStem>& stems, StemFormat format,
                                const QString& outputDir)
{
    QHash<QString, MediaAsset> assets;
    if (const auto& project = session.store().project()) {
        for (const MediaAsset& asset : project->mediaAssets)
            assets.insert(asset.id, asset);
    }
    const std::optional<Timeline> timeline = session.store().currentTimeline();
    if (!timeline)
        return QtFuture::makeReadyFuture();

    auto job = session.jobs().start([stems, format, outputDir, assets, t = *timeline](JobContext& context) {
        StemsOutcome outcome;
        const auto cancelled = context.cancelFlag();
        StemsExportControl control;
        control.cancelled = cancelled.get();
        // Strictly one stem after another; a failing stem does not stop the rest.
        for (const AudioStem& stem : stems) {
            if (ORYNStemsExporter::exportStem(stem, t, assets, outputDir, format, control))
                ++outcome.written;
            else
                ++outcome.failed;
        }
        return outcome;
    });
    QPointer<EditorSession> target = &session;
    const QString folder = QFileInfo(outputDir).fileName();
    return job.future().then(&session, [target, folder](StemsOutcome outcome) {
        if (!target)
            return;
        const QString n = QString::number(outcome.written);
        const QString noun = outcome.written == 1 ? QStringLiteral(" stem") : QStringLiteral(" stems");
        if (outcome.failed > 0)
            target->showStatus(QStringLiteral("Exported ") + n + noun + QStringLiteral("; ")
                                   + QString::number(outcome.failed) + QStringLiteral(" failed."),
                               WorkspaceActionTone::warning);
        else
            target->showStatus(QStringLiteral("Exported ") + n + noun + QStringLiteral(" to ") + folder
                                   + QStringLiteral("."),
                               WorkspaceActionTone::success);
        FloatingPanelFlags::setOpen(*target, QStringLiteral("showStemsExporter"), false, std::nullopt);
    });
}

} // namespace oryn
