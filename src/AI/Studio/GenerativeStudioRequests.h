#pragma once

#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"

namespace oryn {

struct AudioGenerationRequest;

/// How the generative studio turns a request into the service's request record.
/// Durations come from bounded controls; a duration that is not a number takes the
/// floor (5 s for music, 0.5 s for effects) and one beyond a million seconds is
/// cut there, so nothing sent is ever non-finite.
namespace GenerativeStudioRequests {

/// Music and ambience beds: mood in lower case ("cinematic" without one), genre
/// "electronic", whole seconds of at least 5, 120 bpm, energy 0.5, WAV at 48 kHz.
MusicGenerationRequest music(const AudioGenerationRequest& request);
/// The voice-over text when it is given and not empty, else the prompt, read by
/// "narrator_warm" in "en-IN".
MediaVoiceoverRequest voiceover(const AudioGenerationRequest& request);
/// The first 60 user-perceived characters of the prompt ("generic" when empty),
/// at least 0.5 s, intensity 0.5.
SFXGenerationRequest soundEffect(const AudioGenerationRequest& request);

} // namespace GenerativeStudioRequests

} // namespace oryn
