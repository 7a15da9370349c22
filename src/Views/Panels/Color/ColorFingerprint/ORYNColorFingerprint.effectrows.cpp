#include "Views/Panels/Color/ColorFingerprint/ColorFingerprintEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Analysis/HueCircle.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

#include <QMap>

namespace oryn::ColorFingerprintEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const Json& fingerprints)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !EffectWriterShared::storable(context, fingerprints))
        return;
    using EffectWriterTexts::numberIn;
    using EffectWriterTexts::textIn;
    // Sums per group, so each clip of a group is matched to the same target; hues
    // are averaged around the circle, weighted by saturation.
    struct Sum {
        QList<double> hues, saturations;
        double saturation = 0, luminance = 0;
        int n = 0;
        void add(const Json& f)
        {
            hues.append(numberIn(f, u"avgHue"_s));
            saturations.append(numberIn(f, u"avgSaturation"_s));
            saturation += saturations.last();
            luminance += numberIn(f, u"avgLuminance"_s);
            ++n;
        }
    };
    QMap<QString, Sum> groups;
    for (const Json& f : fingerprints)
        if (const QString group = textIn(f, u"similarGroupID"_s); !group.isEmpty())
            groups[group].add(f);
    Timeline after = *before;
    for (const Json& f : fingerprints) {
        Clip* clip = EffectWriterShared::clipNamed(after, textIn(f, u"clipName"_s), true);
        if (!clip)
            continue;
        const QString group = textIn(f, u"similarGroupID"_s);
        Sum target;
        target.add(f);
        if (!group.isEmpty())
            target = groups.value(group);
        // A new match replaces the clip's earlier one.
        clip->editDetails().effects.removeIf(
            [](const Effect& e) { return e.type == EffectTypeName::fingerprintMatch; });
        PanelApply::append(*clip, EffectTypeName::fingerprintMatch,
                           {{u"groupID"_s, CodableValue(group)},
                            {u"targetHue"_s, CodableValue(HueCircle::mean(target.hues, target.saturations))},
                            {u"targetSaturation"_s, CodableValue(target.saturation / target.n)},
                            {u"targetLuminance"_s, CodableValue(target.luminance / target.n)}},
                           PanelApply::effectID({}, clip->id));
    }
    PanelApply::commitSnapshot(context, u"Color Match Group"_s, *before, after);
}

} // namespace oryn::ColorFingerprintEffectWriter

// No row: the result goes to the clip of each fingerprint, found by name, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNColorFingerprint)
{
    (void)registry;
}
