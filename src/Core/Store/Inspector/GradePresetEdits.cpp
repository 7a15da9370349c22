/*
 * Moves colour grades between a timeline clip and the preset store, and answers with the text for
 * the status line. Both directions find the clip by id in the store's current timeline and pass
 * its grade through VideoGradeValues. Saving reads that form into GradeParams and stores it;
 * applying checks the preset, lays it over the clip's stored values and hands the result to the
 * inspector's colour grade callback. Nothing is kept here between calls.
 */
#include "Core/Store/Inspector/GradePresetEdits.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"

#include <algorithm>

#include <cmath>

namespace oryn {

namespace {

// Null stands for no current timeline, an empty id or an id the lookup does not find, so callers
// need one test for all three.
const Clip* clipOf(const EditorStore& store, const QString& clipID)
{
    const auto& timeline = store.currentTimeline();
    if (!timeline || clipID.isEmpty())
        return nullptr;
    return findClip(*timeline, clipID);
}

} // namespace

std::optional<GradeParams> GradePresetEdits::currentGrade(const EditorStore& store, const QString& clipID)
{
    const Clip* clip = clipOf(store, clipID);
    if (!clip)
        return std::nullopt;
    const auto& effects = clip->details().effects;
    // The stored values come back without any sign of whether a grade exists, so this test decides
    // it first. A clip whose only "color_grade" effect is switched off counts as having no grade,
    // and save() then stores nothing.
    if (std::none_of(effects.cbegin(), effects.cend(),
                     [](const Effect& e) { return e.enabled && e.type == EffectTypeName::colorGrade; }))
        return std::nullopt;
    const VideoGradeValues v = VideoGradeValues::stored(*clip);
    using C = VideoGradeControl;
    GradeParams g;
    g.exposure = v[C::exposure];
    g.contrast = v[C::contrast];
    g.brightness = v[C::brightness];
    g.highlights = v[C::highlights];
    g.shadows = v[C::shadows];
    g.saturation = v[C::saturation];
    g.temperature = v[C::temperature];
    g.tint = v[C::tint];
    return g;
}

std::optional<GradePresetStatus> GradePresetEdits::save(const EditorStore& store, ColorGradePresetStore& presets,
                                                        const QString& clipID, const QString& name)
{
    const std::optional<GradeParams> grade = currentGrade(store, clipID);
    if (!grade)
        return std::nullopt;
    presets.save(name, *grade);
    return GradePresetStatus{QStringLiteral("Grade preset '") + name + QStringLiteral("' saved."), false};
}

GradePresetStatus GradePresetEdits::apply(EditorStore& store, const QString& clipID, const ColorGradePreset& preset)
{
    const Clip* clip = clipOf(store, clipID);
    if (!clip)
        return GradePresetStatus{QStringLiteral("Select a clip to apply a grade preset."), true};
    // Tested before anything is written, so one bad field refuses the whole preset and the clip
    // keeps its grade. The clip is looked up first, so without one the message asks for a
    // selection, whatever the preset holds.
    if (!isFinite(preset.grade))
        return GradePresetStatus{QStringLiteral("That grade preset holds a value that is not a number."), true};
    // Starts from the clip's stored values rather than fresh ones, since the callback takes the
    // full set and the hue has to survive.
    InspectorStoreActions::video(store, clipID)
        .onColorGradeChange(withGrade(VideoGradeValues::stored(*clip), preset.grade), {});
    return GradePresetStatus{QStringLiteral("Grade preset '") + preset.name + QStringLiteral("' applied."), false};
}

// Infinities fail here as well as NaN.
bool GradePresetEdits::isFinite(const GradeParams& g)
{
    for (const double value :
         {g.exposure, g.contrast, g.brightness, g.highlights, g.shadows, g.saturation, g.temperature, g.tint})
        if (!std::isfinite(value))
            return false;
    return true;
}

VideoGradeValues GradePresetEdits::withGrade(VideoGradeValues v, const GradeParams& g)
{
    using C = VideoGradeControl;
    // The first element names std::pair so that the type of the braced list can be deduced; the
    // rest follow it. A value added to GradeParams has to be listed here, in isFinite() and in
    // currentGrade().
    for (const auto& [control, value] : {std::pair{C::exposure, g.exposure},
                                         {C::contrast, g.contrast},
                                         {C::brightness, g.brightness},
                                         {C::highlights, g.highlights},
                                         {C::shadows, g.shadows},
                                         {C::saturation, g.saturation},
                                         {C::temperature, g.temperature},
                                         {C::tint, g.tint}})
        v[control] = value;
    return v;
}

} // namespace oryn
