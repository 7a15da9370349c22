/*
 * Turns a motion template into timeline content, with applyTemplate() choosing the builder by
 * category. Titles and lower thirds become title clips, infographics, callouts and end screens
 * become graphic clips, backgrounds become generator clips, and transitions change a clip that is
 * already there. The name tables link template names to title animations, transition ids and
 * generators by exact text, so renaming a template means changing its table entry too. Each branch
 * edits a copy of the timeline, and one commit at the end records it; a branch that returns early
 * leaves no undo step.
 */
#include "Actions/Handlers/MotionTemplateHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/MotionGraphicNode.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Animation/MotionTemplate.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/HexColor.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Titles/TitleAnimationPreset.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn {

namespace {

using C = MotionTemplate::TemplateCategory;
using K = TemplateParam::ParamKind;

/// Longer template texts are cut here: a frame shows far less.
constexpr qsizetype kMaxTextCharacters = 1000;

using EffectWriterShared::say;

// Compares names exactly, including case, and returns the first match, or an empty string when the
// name is not in the table.
QString lookup(const QString& name, std::initializer_list<std::pair<const char*, const char*>> table)
{
    for (const auto& [key, value] : table)
        if (name == QLatin1String(key))
            return QString::fromLatin1(value);
    return {};
}

QString lookup(const QString& name, std::initializer_list<std::pair<const char*, EffectType>> table)
{
    for (const auto& [key, value] : table)
        if (name == QLatin1String(key))
            return value.name();
    return {};
}

QList<TemplateParam> ofKind(const MotionTemplate& value, K kind)
{
    QList<TemplateParam> out;
    for (const TemplateParam& p : value.parameters)
        if (p.kind == kind)
            out.append(p);
    return out;
}

// Only the first colour parameter counts. If it is invalid the fallback is used, even when a later
// colour parameter is valid.
QColor colourOf(const MotionTemplate& value, const QColor& fallback)
{
    const QList<TemplateParam> colours = ofKind(value, K::color);
    return colours.isEmpty() || !colours.first().colorValue.isValid() ? fallback : colours.first().colorValue;
}

/// Connected at the playhead, to the storyline clip under it when there is one.
Clip connectedAtPlayhead(NLEClipType type, const MotionTemplate& value, const Timeline& timeline, qint64 playhead,
                         qint64 length)
{
    Clip clip = PanelClipDefaults::make(type, value.name, playhead, length, 1);
    clip.connectionFrame = playhead;
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    // The end is exclusive, so at a cut the playhead belongs to the incoming clip: with clips over
    // frames 0–99 and 100–199, playhead 100 picks the second. Over a gap or past the end no parent
    // is set.
    for (const Clip& parent : timeline.primaryStoryline)
        if (parent.timelineStartFrame <= playhead && playhead < frames::endOf(parent)) {
            clip.parentClipId = parent.id;
            break;
        }
    return clip;
}

Clip titleClip(const MotionTemplate& value, const Timeline& timeline, qint64 playhead, qint64 length)
{
    Clip clip = connectedAtPlayhead(NLEClipType::title, value, timeline, playhead, length);
    const QList<TemplateParam> texts = ofKind(value, K::text);
    // Empty texts are left out before joining, so a template with a title but no subtitle gets no
    // blank second line. The length limit applies to each text on its own, not to the joined
    // result.
    QStringList lines;
    for (const TemplateParam& p : texts)
        if (!p.stringValue.isEmpty())
            lines.append(p.stringValue.left(kMaxTextCharacters));
    ClipDetails& details = clip.editDetails();
    details.semanticRole = QStringLiteral("title");
    details.titleText = lines.join(QLatin1Char('\n'));
    TitleStyle style;
    style.colorHex = HexColor::hexFromColor(colourOf(value, Qt::white));
    // Position and plate are set here only for lower thirds; full titles set just the vertical
    // position and leave the other style fields at their defaults.
    if (value.category == C::lowerThirds) {
        style.fontSize = 56;
        style.alignment = QStringLiteral("left");
        style.posX = 0.3;
        style.posY = 0.84;
        style.backgroundStyle = QStringLiteral("solid");
        style.backgroundOpacity = 0.6;
    } else {
        style.fontSize = 96;
        style.bold = value.name == u"Cinematic Title";
        style.posY = 0.5;
    }
    details.effects.append(style.toEffect());
    // A template without a matching preset still gives a complete title clip, just without the
    // animation effect.
    if (const std::optional<TitleAnimationPreset> preset = MotionTemplateHandlers::titleAnimation(value.name)) {
        TitleAnimationSettings settings;
        settings.presetID = preset->id;
        settings.duration = preset->duration;
        settings.easing = preset->easing;
        settings.stagger = preset->stagger;
        settings.direction = preset->direction;
        settings.trigger = preset->trigger;
        Effect motion;
        motion.id = newUuidString();
        motion.type = EffectTypeName::titleAnimation;
        motion.enabled = true;
        // The settings travel as JSON text inside a single effect parameter, so a reader of this
        // effect has to parse that string rather than look for separate parameters.
        motion.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(PanelApply::jsonText(toJson(settings))));
        details.effects.append(motion);
    }
    return clip;
}

// Builds the clip whose look is carried entirely by one effect: the template's name, first text,
// accent colour and timing all go into that effect's parameters.
Clip graphicClip(const MotionTemplate& value, const Timeline& timeline, qint64 playhead, qint64 length)
{
    Clip clip = connectedAtPlayhead(NLEClipType::generated, value, timeline, playhead, length);
    clip.editDetails().semanticRole = QStringLiteral("graphics");
    const QList<TemplateParam> texts = ofKind(value, K::text);
    const QList<TemplateParam> numbers = ofKind(value, K::number);
    const QColor accent = colourOf(value, QColor(0, 122, 255));
    Effect graphic;
    graphic.id = newUuidString();
    graphic.type = MotionGraphicNode::kType;
    graphic.enabled = true;
    // The text parameter is written even when the template has no text, as an empty string. For
    // the build-in, a 2.4 second template gives 0.8 seconds, a 6 second one is held at 1.0, and a
    // very short one still gets 0.1.
    graphic.parameters = {
        {QStringLiteral("template"), CodableValue(value.name)},
        {QStringLiteral("text"),
         CodableValue(texts.isEmpty() ? QString() : texts.first().stringValue.left(kMaxTextCharacters))},
        {QStringLiteral("accentRed"), CodableValue(double(accent.redF()))},
        {QStringLiteral("accentGreen"), CodableValue(double(accent.greenF()))},
        {QStringLiteral("accentBlue"), CodableValue(double(accent.blueF()))},
        // A third of the template's length, at most a second.
        {QStringLiteral("buildIn"), CodableValue(std::clamp(value.duration / 3.0, 0.1, 1.0))},
    };
    // The value is written only for infographics with a finite first number, and is held within 0
    // to 100, so 140 becomes 100. In other cases the parameter is absent, not zero.
    if (value.category == C::infographics && !numbers.isEmpty() && std::isfinite(numbers.first().doubleValue))
        graphic.parameters.insert(QStringLiteral("value"),
                                  CodableValue(std::clamp(numbers.first().doubleValue, 0.0, 100.0)));
    clip.editDetails().effects.append(graphic);
    return clip;
}

} // namespace

std::optional<TitleAnimationPreset> MotionTemplateHandlers::titleAnimation(const QString& templateName)
{
    const QString preset = lookup(templateName,
                                  {{"Cinematic Title", "Blur Focus In"},
                                   {"Minimal Fade", "Fade In"},
                                   {"Glitch Reveal", "Glitch In"},
                                   {"Typewriter", "Typewriter"},
                                   {"Split Reveal", "Slide Up In"},
                                   {"News Lower Third", "Slide Left"},
                                   {"Social Handle", "Pop Scale"},
                                   {"Stripe Slide", "Slide Right"},
                                   {"YouTube Name Tag", "Bounce In"}});
    // The table yields a preset's display name, and the catalogue is searched by that name. Both
    // spellings must agree, or the result is nullopt and the title does not move.
    for (const TitleAnimationPreset& p : TitleAnimationPreset::catalogue())
        if (p.name == preset)
            return p;
    return std::nullopt;
}

QString MotionTemplateHandlers::transitionID(const QString& templateName)
{
    return lookup(templateName,
                  {{"Light Leak", "light_leak"},
                   {"Zoom Blur", "zoom_blur"},
                   {"Spin Warp", "spin_blur"},
                   {"Film Burn", "film_burn"}});
}

QString MotionTemplateHandlers::backgroundGenerator(const QString& templateName)
{
    return lookup(templateName,
                  {{"Particle Field", EffectTypeName::genCellular},
                   {"Gradient Loop", EffectTypeName::genGradient},
                   {"Dark Grid", EffectTypeName::genGrid},
                   {"Light Bokeh", EffectTypeName::genClouds}});
}

void MotionTemplateHandlers::applyTemplate(const PanelApplyContext& context, const MotionTemplate& value)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // A zero, negative or non-finite rate would make the length below meaningless, so 30 stands in
    // for it.
    const double rate = before->frameRate > 0 && std::isfinite(before->frameRate) ? before->frameRate : 30.0;
    // A duration that gives no frame number counts as one frame, and so does one that comes to
    // zero frames; 2.5 seconds at 24 fps gives 60.
    const qint64 length = std::max<qint64>(1, frames::fromSeconds(value.duration, rate).value_or(1));
    const qint64 playhead = std::max<qint64>(0, context.store.playheadFrame());
    const QString step = QStringLiteral("Apply Template: ") + value.name;
    Timeline after = *before;
    // Holds the id of the clip a branch creates. It stays empty for transitions, which create
    // none.
    QString placed;
    switch (value.category) {
    case C::titles:
    case C::lowerThirds: {
        const Clip clip = titleClip(value, *before, playhead, length);
        placed = clip.id;
        after.connectedClips.append(clip);
        break;
    }
    case C::infographics:
    case C::callouts:
    case C::endScreens: {
        const Clip clip = graphicClip(value, *before, playhead, length);
        placed = clip.id;
        after.connectedClips.append(clip);
        break;
    }
    case C::backgrounds: {
        const QString id = backgroundGenerator(value.name);
        const QList<GeneratorClipTemplate>& generators = GeneratorCatalog::catalog();
        // The catalogue is searched by generator id, not by template name. Without a match the
        // method ends before the commit, leaving timeline and selection as they were.
        const auto it = std::find_if(generators.cbegin(), generators.cend(),
                                     [&](const GeneratorClipTemplate& g) { return g.id == id; });
        if (it == generators.cend())
            return;
        Clip clip = ClipInsertHandlers::generatorClip(*it, playhead, length);
        clip.name = value.name;
        placed = clip.id;
        // Unlike the connected clips, which are simply appended, this clip goes through the add
        // command, and the command's result replaces the whole working copy.
        after = AddClipCommand(*before, clip, true).after();
        break;
    }
    case C::transitions: {
        const std::optional<QStringList> ids = PanelApply::target(context, PanelApply::Target::selectionElseInspector);
        if (!ids)
            return;
        // The pointer leads into `after`, so the transition set through it becomes part of the
        // committed state while `before` keeps the old one. Only the first target is changed, even
        // when several clips are selected.
        Clip* clip = PanelApply::findClip(after, ids->first());
        const QString type = transitionID(value.name);
        if (!clip || type.isEmpty()) {
            say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
            return;
        }
        TransitionEffect out;
        out.type = type;
        out.durationFrames = length;
        out.parameters.insert(QStringLiteral("template"), CodableValue(value.name));
        clip->editDetails().transitionOut = out;
        break;
    }
    }
    // Has to follow the branches and precede the commit: a clip added near the end can make the
    // timeline longer, and the snapshot must carry the matching duration.
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, step, *before, after);
    // Selecting waits until the commit has put the new clip on the timeline. After a transition
    // the user's selection stays as it was.
    if (!placed.isEmpty())
        context.store.setSelectedClipIDs({placed});
    say(context, QStringLiteral("Applied ") + value.name + QLatin1Char('.'), WorkspaceActionTone::success);
}

} // namespace oryn
