/*
 * Turns a template's name into a title style, that style into a timeline clip, and that clip into
 * a still picture. Small builder functions each fill one style, and style() picks among them by
 * name. clip() puts text and style on the base set up by connectedClip(). preview() sends the
 * result of that same clip() through a one-clip timeline, the render graph builder and the
 * renderer, so a change to a builder shows in both the added clip and its picture. Nothing but the
 * constant name table is kept between calls.
 */
#include "Media/Browser/TitleTemplateLook.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/ClipPreviewPictures.h"

#include <QHash>

#include <memory>

namespace oryn::TitleTemplateLook {

namespace {

// Sizes are project pixels of a 1080-line picture. A left-set title is laid across
// the whole width from `posX - 0.5`, so posX 0.56 starts it 6 % in from the left.
TitleStyle lowerThird()
{
    TitleStyle s;
    s.fontSize = 56;
    s.bold = true;
    s.alignment = QStringLiteral("left");
    s.posX = 0.56;
    s.posY = 0.78;
    s.backgroundStyle = QStringLiteral("solid");
    s.backgroundOpacity = 0.6;
    return s;
}

// Fields not set here keep the TitleStyle defaults, so changing those defaults changes this look
// too; the same holds for the other builders.
TitleStyle centered()
{
    TitleStyle s;
    s.fontSize = 110;
    s.bold = true;
    s.posY = 0.5;
    return s;
}

TitleStyle overBlack()
{
    TitleStyle s;
    s.fontSize = 84;
    s.posY = 0.5;
    s.tracking = 120;
    s.allCaps = true;
    return s;
}

TitleStyle fadeIn()
{
    TitleStyle s;
    s.fontSize = 96;
    s.posY = 0.46;
    s.colorHex = QStringLiteral("#F2E6C8");
    s.shadowEnabled = true;
    s.shadowBlur = 18;
    // With no offset, the blurred shadow surrounds the letters instead of falling to one side.
    s.shadowDistance = 0;
    s.buildIn = QStringLiteral("fade");
    return s;
}

TitleStyle typewriter()
{
    TitleStyle s;
    s.fontName = QStringLiteral("Liberation Mono");
    s.fontSize = 72;
    s.alignment = QStringLiteral("left");
    s.posX = 0.56;
    s.posY = 0.5;
    s.colorHex = QStringLiteral("#C8F0C8");
    return s;
}

TitleStyle creditRoll()
{
    TitleStyle s;
    s.fontSize = 60;
    s.posY = 0.3;
    s.italic = true;
    s.lineSpacing = 24;
    return s;
}

TitleStyle subtitleBar()
{
    TitleStyle s;
    s.fontSize = 50;
    s.posY = 0.88;
    s.backgroundStyle = QStringLiteral("solid");
    s.backgroundOpacity = 0.8;
    return s;
}

TitleStyle chapter()
{
    TitleStyle s;
    s.fontSize = 104;
    s.bold = true;
    s.allCaps = true;
    s.alignment = QStringLiteral("left");
    s.posX = 0.56;
    s.posY = 0.42;
    s.colorHex = QStringLiteral("#FFD166");
    return s;
}

TitleStyle nameAndTitle()
{
    TitleStyle s;
    s.fontSize = 64;
    s.bold = true;
    s.underline = true;
    s.alignment = QStringLiteral("left");
    s.posX = 0.56;
    s.posY = 0.7;
    s.shadowEnabled = true;
    return s;
}

TitleStyle broadcastLowerThird()
{
    TitleStyle s;
    s.fontSize = 52;
    s.bold = true;
    s.allCaps = true;
    s.alignment = QStringLiteral("left");
    // By the left-edge rule above, 0.58 - 0.5 starts the text 8 % in, a little further than the 6
    // % of the other left-set looks.
    s.posX = 0.58;
    s.posY = 0.85;
    s.backgroundStyle = QStringLiteral("solid");
    s.backgroundOpacity = 0.9;
    s.colorHex = QStringLiteral("#8FD3FF");
    return s;
}

TitleStyle minimalLabel()
{
    TitleStyle s;
    s.fontSize = 40;
    s.alignment = QStringLiteral("left");
    s.posX = 0.56;
    s.posY = 0.1;
    s.tracking = 200;
    s.allCaps = true;
    s.colorHex = QStringLiteral("#D9D9D9");
    return s;
}

TitleStyle reveal()
{
    TitleStyle s;
    s.fontSize = 120;
    s.bold = true;
    s.posY = 0.5;
    s.outlineEnabled = true;
    s.outlineColor = QStringLiteral("#7C5CFF");
    s.outlineWidth = 4;
    return s;
}

} // namespace

TitleStyle style(const QString& name)
{
    using Make = TitleStyle (*)();
    // Built once, on first use; C++ makes that initialization thread-safe, which matters because
    // preview() is meant for worker threads. Keys match exactly, case included, so "lower third"
    // finds nothing and gets the default style. The table holds functions rather than styles, so
    // each call returns a fresh value.
    static const QHash<QString, Make> looks{
        {QStringLiteral("Lower Third"), lowerThird},     {QStringLiteral("Centered Title"), centered},
        {QStringLiteral("Title Over Black"), overBlack}, {QStringLiteral("Fade In Title"), fadeIn},
        {QStringLiteral("Typewriter"), typewriter},      {QStringLiteral("Credit Roll"), creditRoll},
        {QStringLiteral("Subtitle Bar"), subtitleBar},   {QStringLiteral("Chapter Title"), chapter},
        {QStringLiteral("Name + Title"), nameAndTitle},  {QStringLiteral("Broadcast Lower Third"), broadcastLowerThird},
        {QStringLiteral("Minimal Label"), minimalLabel}, {QStringLiteral("Animated Reveal"), reveal},
    };
    const Make make = looks.value(name, nullptr);
    return make ? make() : TitleStyle{};
}

Clip connectedClip(const ORYNBrowserTemplate& browserTemplate, NLEClipType type, int layer, const QString& role,
                   qint64 startFrame, qint64 lengthFrames)
{
    Clip clip;
    clip.type = type;
    clip.name = browserTemplate.name;
    clip.timelineStartFrame = startFrame;
    clip.durationFrames = lengthFrames;
    // Source out follows the requested length: 150 frames give both a duration and a source out of
    // 150.
    clip.sourceOutFrame = lengthFrames;
    clip.layerIndex = layer;
    // The clip is attached at its own first frame, so a start of 90 also gives a connection frame
    // of 90.
    clip.connectionFrame = startFrame;
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    clip.editDetails().semanticRole = role;
    return clip;
}

Clip clip(const ORYNBrowserTemplate& browserTemplate, qint64 startFrame, qint64 lengthFrames)
{
    Clip clip =
        connectedClip(browserTemplate, NLEClipType::title, 2, QStringLiteral("title"), startFrame, lengthFrames);
    clip.editDetails().titleText = browserTemplate.defaultText;
    style(browserTemplate.name).writeTo(clip);
    return clip;
}

QImage preview(const ORYNBrowserTemplate& browserTemplate, QSize size)
{
    // QSize counts as empty when either side is zero or negative, so 0 x 90 returns here before
    // any graph is built.
    if (size.isEmpty())
        return {};
    constexpr double kRate = 30;
    constexpr qint64 kLength = 150;
    Clip title = clip(browserTemplate, 0, kLength);
    // clip() leaves the id empty; a fixed one is enough here because this timeline holds no other
    // clip.
    title.id = QStringLiteral("title-preview");
    const Timeline timeline = ClipPreviewPictures::timelineOf(title, kRate);
    RenderGraphBuilder::Request request;
    // Composing at the project size keeps the style's pixel values in proportion: at 192 x 108, a
    // font size of 110 comes out about 11 pixels high.
    request.projectSize = kPreviewProjectSize;
    auto graph =
        std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{}, request));
    RenderGraphRenderer renderer(graph, size);
    // Frame 75 of 150, which is 2.5 seconds in at 30 fps, so a look with a build-in is not
    // pictured on its first frame.
    return renderer.draw(renderer.prepare(kLength / 2));
}

} // namespace oryn::TitleTemplateLook
