/*
 * Turns a studio request into the record for music, voice-over or a sound effect. The functions
 * share no state: they read the request, fill a new record, mostly with fixed defaults, and return
 * it. Both records that carry a duration take it through `atLeast`, so its bounds hold for each.
 */
#include "AI/Studio/GenerativeStudioRequests.h"

#include "Core/Models/Generative/AudioGenerationRequest.h"
#include "Platform/Foundation/GraphemeText.h"

#include <cmath>

namespace oryn::GenerativeStudioRequests {

namespace {

constexpr double kLongestSeconds = 1'000'000;

double atLeast(double seconds, double floor)
{
    // Tested first because ordering comparisons with NaN are false, so `std::max` and `std::min`
    // would pass it on. With a floor of 5, 3 becomes 5 and infinity becomes 1,000,000.
    if (std::isnan(seconds))
        return floor;
    return std::min(std::max(seconds, floor), kLongestSeconds);
}

} // namespace

MusicGenerationRequest music(const AudioGenerationRequest& request)
{
    MusicGenerationRequest music;
    music.mood = request.mood ? rawValue(*request.mood).toLower() : QStringLiteral("cinematic");
    music.genre = QStringLiteral("electronic");
    // Bounded before the cast, so the value fits a qint64; 7.9 s is sent as 7, and 4.9 s as 5.
    music.durationSeconds = qint64(std::trunc(atLeast(request.durationSeconds, 5)));
    music.bpm = 120;
    music.energyLevel = 0.5;
    music.prompt = request.prompt;
    music.format = QStringLiteral("wav");
    music.sampleRate = 48000;
    return music;
}

MediaVoiceoverRequest voiceover(const AudioGenerationRequest& request)
{
    MediaVoiceoverRequest voice;
    voice.script = request.voiceoverText && !request.voiceoverText->isEmpty() ? *request.voiceoverText : request.prompt;
    voice.voiceStyle = QStringLiteral("narrator_warm");
    voice.language = QStringLiteral("en-IN");
    voice.speakingRate = 1.0;
    voice.pitch = 0.0;
    voice.emphasisLevel = 0.5;
    voice.format = QStringLiteral("wav");
    voice.sampleRate = 48000;
    return voice;
}

SFXGenerationRequest soundEffect(const AudioGenerationRequest& request)
{
    SFXGenerationRequest sfx;
    sfx.category = request.prompt.isEmpty() ? QStringLiteral("generic") : GraphemeText::left(request.prompt, 60);
    sfx.durationSeconds = atLeast(request.durationSeconds, 0.5);
    sfx.intensity = 0.5;
    sfx.format = QStringLiteral("wav");
    return sfx;
}

} // namespace oryn::GenerativeStudioRequests
