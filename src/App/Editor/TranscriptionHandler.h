#pragma once

namespace oryn {

class EditorSession;

/// The editor's "Transcribe" action of the Info inspector.
namespace TranscriptionHandler {

/// Opens the transcript panel; when the window has no transcript yet and a
/// timeline is open, starts transcribing its storyline and connected clips with the
/// project's media (a job with progress and cancel in that panel). With words
/// already there the panel just shows them. Main thread only.
void handleTranscribe(EditorSession& session);

} // namespace TranscriptionHandler

} // namespace oryn
