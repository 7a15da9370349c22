#include "Views/Panels/Audio/SubmixBoard/MixerPanelBinding.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Store/Audio/AudioMixStore.h"

namespace oryn {

MixerPanelBinding MixerPanelBinding::forStore(EditorStore& store)
{
    AudioMixStore* mixers = &AudioMixStore::of(store);
    return MixerPanelBinding{
        [mixers] { return mixers->mixer(); },
        [mixers](const QString& stepName, const AudioPostModel& next, const QString& mergeKey) {
            mixers->edit(
                stepName,
                [&next](AudioPostModel& model) {
                    model = next;
                    return true;
                },
                mergeKey);
        },
        [](const QString& busID) -> AudioMeterTap* {
            const std::shared_ptr<MixMeterTaps>& taps = MixMeterTaps::shared();
            return busID == QLatin1String("master") ? &taps->master() : &taps->bus(busID);
        },
    };
}

} // namespace oryn
