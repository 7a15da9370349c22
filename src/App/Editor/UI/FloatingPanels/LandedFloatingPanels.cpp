#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/HostedPanelCallbacks.h"
#include "App/Editor/FloatingPanels/PanelApply.h"
#include "App/Editor/FloatingPanels/PanelApplyContext.h"
#include "App/Editor/FloatingPanels/StemsExportHandler.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/CountdownLeaderSettings.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Core/Store/Audio/BeatGridStore.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Audio/ORYNAudioMeterPanel.h"
#include "Views/Panels/Audio/ORYNAudioNormalizerPanel.h"
#include "Views/Panels/Audio/ORYNAudioPhaseMeter.h"
#include "Views/Panels/Audio/ORYNAudioSpectrogramPanel.h"
#include "Views/Panels/Audio/ORYNBeatGridPanel.h"
#include "Views/Panels/Audio/ORYNGainStagingPanel.h"
#include "Views/Panels/Audio/ORYNTempoMapPanel.h"
#include "Views/Panels/Captions/ORYNTimecodeGeneratorPanel.h"
#include "Views/Panels/Captions/ORYNTimecodePanel.h"
#include "Views/Panels/Export/ORYNStemsExportPanel.h"
#include "Views/Panels/Export/ORYNThumbnailExporter.h"

namespace oryn {

void registerLandedFloatingPanels(FloatingPanelRegistry& registry)
{
    registry.registerPanel(QStringLiteral("showThumbnailExporterPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        return new ORYNThumbnailExporter(&b.session.store());
    });
    registry.registerPanel(QStringLiteral("showStemsExporter"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        auto* panel = new ORYNStemsExportPanel(
            b.session.store().currentTimeline(), b.close,
            [session](const QList<AudioStem>& stems, StemFormat format, const QString& outputDir) {
                handleStemsExport(*session, stems, format, outputDir);
            });
        // The panel follows the timeline the editor shows.
        const auto follow = [panel, session] { panel->setTimeline(session->store().currentTimeline()); };
        QObject::connect(&b.session.store(), &EditorStore::selectedTimelineIDChanged, panel, follow);
        QObject::connect(&b.session.store(), &EditorStore::timelineChanged, panel, follow);
        return panel;
    });
    registry.registerPanel(QStringLiteral("showTimecodePanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        return new ORYNTimecodePanel(
            &b.session.store(),
            [session](const TimecodeBurnInSettings& settings) {
                const PanelApplyContext context = PanelApplyContext::forSession(*session);
                PanelApply::forwardThenClose(context, QStringLiteral("showTimecodePanel"), [&] {
                    HostedPanelCallbacks::handleApplyTimecodeBurnIn(context, settings);
                });
            },
            [session](const CountdownLeaderSettings& settings) {
                HostedPanelCallbacks::insertCountdownLeader(PanelApplyContext::forSession(*session), settings);
            });
    });
    registry.registerPanel(QStringLiteral("showAudioNormalizerPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        return new ORYNAudioNormalizerPanel(b.session.store(), [session](const QList<ClipLoudnessResult>& rows) {
            const PanelApplyContext context = PanelApplyContext::forSession(*session);
            PanelApply::forwardThenClose(context, QStringLiteral("showAudioNormalizerPanel"),
                                         [&] { HostedPanelCallbacks::handleApplyNormalization(context, rows); });
        });
    });
    registry.registerPanel(QStringLiteral("showTempoMapPanel"),
                           [](const FloatingPanelBuild&) -> QWidget* { return new ORYNTempoMapPanel; });
    registry.registerPanel(QStringLiteral("showAudioSpectrogramPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        return new ORYNAudioSpectrogramPanel(b.session.store());
    });
    registry.registerPanel(QStringLiteral("showAudioMeterPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        return new ORYNAudioMeterPanel(AudioMeterTap::shared(), b.session.scheduler());
    });
    registry.registerPanel(QStringLiteral("showAudioPhaseMeterPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        return new ORYNAudioPhaseMeter(b.session.store(), AudioMeterTap::shared(), b.session.scheduler());
    });
    registry.registerPanel(QStringLiteral("showBeatGridPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        return new ORYNBeatGridPanel(
            BeatGridStore::shared(), b.session.store(),
            [session](const QList<qint64>& frames) {
                HostedPanelCallbacks::importBeatGrid(PanelApplyContext::forSession(*session), frames);
            },
            b.session.scheduler());
    });
    registry.registerPanel(QStringLiteral("showGainStagingPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        return new ORYNGainStagingPanel(b.session.store(), [session](const QMap<QString, double>& gains) {
            HostedPanelCallbacks::applyGainStaging(PanelApplyContext::forSession(*session), gains);
        });
    });
    registry.registerPanel(QStringLiteral("showTimecodeGenPanel"), [](const FloatingPanelBuild& b) -> QWidget* {
        EditorSession* session = &b.session;
        return new ORYNTimecodeGeneratorPanel(&b.session.store(), [session](const TimecodeOverlayConfig& config) {
            HostedPanelCallbacks::applyTimecodeOverlay(PanelApplyContext::forSession(*session), config);
        });
    });
}

} // namespace oryn
