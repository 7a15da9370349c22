/*
 * Defines the JSON conversions for the records exchanged with the media-generation service. One
 * macro generates the same pair of functions for each record, and both pass the work to
 * RecordJson, so the key names stay with the record types and not here.
 */
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaGenHealth.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Type must be a complete record type that RecordJson can handle. The status of a read is returned
// unchanged.
#define ORYN_MEDIA_GEN_RECORD(Type)                                                                                    \
    Json toJson(const Type& value)                                                                                     \
    {                                                                                                                  \
        return RecordJson::write(value);                                                                               \
    }                                                                                                                  \
    JsonStatus fromJson(const Json& j, Type& out)                                                                      \
    {                                                                                                                  \
        return RecordJson::read(j, out);                                                                               \
    }

// Each line expands to two full function definitions, hence no semicolon. A further record needs
// its header included above and a line here; if it only declares the functions, calls to them will
// not link.
ORYN_MEDIA_GEN_RECORD(MusicGenerationRequest)
ORYN_MEDIA_GEN_RECORD(MediaVoiceoverRequest)
ORYN_MEDIA_GEN_RECORD(SFXGenerationRequest)
ORYN_MEDIA_GEN_RECORD(MediaJobResponse)
ORYN_MEDIA_GEN_RECORD(CuratedTrackInfo)
ORYN_MEDIA_GEN_RECORD(MediaGenHealth)

#undef ORYN_MEDIA_GEN_RECORD

} // namespace oryn
