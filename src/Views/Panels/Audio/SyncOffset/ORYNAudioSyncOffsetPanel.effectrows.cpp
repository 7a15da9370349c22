/*
 * Describes how the sync offset panel's arguments become an audioSyncOffset effect: which values
 * are stored, how the undo step is named and when the settings change nothing. The arguments are
 * the JSON object that the panel's factory assembles, so its keys, offsetMs and channelDelays,
 * must stay the same on both sides.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

#include <cmath>

ORYN_EFFECT_WRITER_ROWS(ORYNAudioSyncOffsetPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{
        .name = u"audioSyncOffset"_s,
        .showFlag = u"showAudioSyncOffsetPanel"_s,
        .effectType = EffectTypeName::audioSyncOffset,
        .parameters = of({number(u"offsetMs"_s, u"offsetMs"_s), jsonText(u"channelDelaysJSON"_s, u"channelDelays"_s)}),
        .undoName = [](const Json& a) -> QString {
            // Rounds to whole milliseconds for the name only: -42.6 gives "Audio Sync Offset
            // -43ms".
            return u"Audio Sync Offset "_s + QString::number(numberIn(a, u"offsetMs"_s), 'f', 0) + u"ms"_s;
        },
        .message = says(u"Audio sync offset applied."_s),
        .close = Row::Close::afterCommit,
        // No offset and no channel delayed: the clip sounds as it did.
        .neutral = [](const Json& a) -> QString {
            // An empty string means the settings do something; the 1e-9 margin treats
            // floating-point residue as zero.
            if (std::abs(numberIn(a, u"offsetMs"_s)) > 1e-9)
                return {};
            if (const Json* delays = memberOf(a, u"channelDelays"_s); delays && delays->is_array()) {
                for (const Json& delay : *delays) {
                    // A disabled channel is skipped whatever its delay, so a disabled 20 ms entry
                    // still counts as neutral.
                    if (!delay.is_object() || !delay.value("isEnabled", true))
                        continue;
                    // Read as Json rather than double, because get<double>() throws on text; a
                    // value that isn't a number counts as a change.
                    const Json ms = delay.value("delayMs", Json(0));
                    if (!ms.is_number() || std::abs(ms.get<double>()) > 1e-9)
                        return {};
                }
            }
            return u"the offset and every channel's delay are 0 ms"_s;
        }});
}
