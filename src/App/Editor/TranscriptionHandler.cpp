/*
 * Flags the transcript panel in the window state first, then starts a transcription through the
 * store's TranscriptStore only if a timeline is open and no transcript words exist yet.
 */
#include "App/Editor/TranscriptionHandler.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Models/Project.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Store/EditorStore.h"

namespace oryn::TranscriptionHandler {

void handleTranscribe(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) { w.setFlag(QStringLiteral("showTranscriptPanel"), true); });
    EditorStore& store = session.store();
    const auto timeline = store.currentTimeline();
    // The panel flag is already set here, so leaving early still shows the panel, and existing
    // words are not transcribed over.
    if (!timeline || !store.analysis().transcriptWords().isEmpty())
        return;
    QList<Clip> clips(timeline->primaryStoryline);
    clips.append(QList<Clip>(timeline->connectedClips));
    // Without a project the asset list is empty and the call still goes ahead.
    const QList<MediaAsset> assets = store.project() ? store.project()->mediaAssets : QList<MediaAsset>{};
    TranscriptStore::of(store).transcribe(clips, assets, timeline->frameRate);
}

} // namespace oryn::TranscriptionHandler
