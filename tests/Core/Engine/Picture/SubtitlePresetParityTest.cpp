// Every preset of the subtitle and caption style models, drawn by the subtitle
// renderer, matches ffmpeg's `ass` filter on the same script.
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Captions/CaptionBurnStore.h"
#include "Core/Store/Captions/SubtitleStyleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/SubtitleCue.h"
#include "support/StoredEffectType.h"
#include "support/SubtitleParity.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Takes a preset the whole way round: its JSON record becomes effect parameters through the
// handler, and the look is read back from that effect, so a setting lost in the conversion would
// show as a difference from ffmpeg.
SubtitleLook lookOf(const char* type, const Json& record)
{
    Effect effect;
    effect.type = test::storedEffectType(QString::fromLatin1(type));
    // When the handler returns no value, the effect keeps the parameters it was built with.
    effect.parameters = SubtitleStyleHandler::recordParameters(record).value_or(effect.parameters);
    return SubtitleClips::lookOf(effect);
}

class SubtitlePresetParity : public StoreTest { };

TEST_F(SubtitlePresetParity, EverySubtitleStylePresetMatchesFfmpeg)
{
    const SubtitleStyleStore store(*m_defaults);
    for (const SubtitlePreset& preset : store.presets()) {
        SubtitleLook look = lookOf("subtitle_style", toJson(preset.style));
        expectMatchesFfmpeg({u"Subtitles in the %1 look"_s.arg(preset.name), 0, 5000, look}, preset.name);
    }
}

TEST_F(SubtitlePresetParity, EveryCaptionBurnPresetMatchesFfmpeg)
{
    // begin() and end() come from separate calls, so the loop relies on formatPresets() handing
    // back the same container each time. The key goes into the drawn text, the value into the
    // look.
    for (auto it = CaptionBurnStore::formatPresets().begin(); it != CaptionBurnStore::formatPresets().end(); ++it)
        expectMatchesFfmpeg({u"Captions in the %1 format, long enough to wrap onto a second line"_s.arg(it.key()), 0,
                             5000, lookOf("caption_burn", toJson(*it))},
                            it.key());
}

} // namespace
} // namespace oryn::test
