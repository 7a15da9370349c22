/*
 * Keeps one editable subtitle configuration with its last chosen preset, and writes the
 * configuration out as a stylesheet. setStyle() leaves the chosen preset as it is, so an edited
 * configuration is still exported under that preset's label.
 */
#include "Core/Store/Captions/SubtitleStylesStore.h"

#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/SubtitleScript.h"

namespace oryn {

SubtitleStylesStore::SubtitleStylesStore(QObject* parent)
    : QObject(parent)
{
}

QStringList SubtitleStylesStore::availableFonts()
{
    return {QStringLiteral("Inter"),   QStringLiteral("Geist"),        QStringLiteral("Arial"),
            QStringLiteral("Georgia"), QStringLiteral("Verdana"),      QStringLiteral("Courier New"),
            QStringLiteral("Impact"),  QStringLiteral("Trebuchet MS"), QStringLiteral("Avenir Next"),
            QStringLiteral("Futura")};
}

void SubtitleStylesStore::setStyle(const SubtitleStyleConfig& style)
{
    if (style == m_style)
        return;
    m_style = style;
    Q_EMIT changed();
}

void SubtitleStylesStore::setPreviewText(const QString& text)
{
    if (text == m_previewText)
        return;
    m_previewText = text;
    Q_EMIT changed();
}

void SubtitleStylesStore::applyPreset(SubtitlePresetStyle preset)
{
    // Both fields are set before the signal, so a listener never sees the new preset with the old
    // configuration.
    m_selected = preset;
    m_style = SubtitleStyleConfig::preset(preset);
    Q_EMIT changed();
}

QString SubtitleStylesStore::stylesheet(QSize frameSize) const
{
    Effect effect;
    effect.type = SubtitleClips::kSubtitleStyleEffect;
    // The configuration goes through JSON into effect parameters, the form lookOf() reads. If the
    // conversion fails or gives no object, the effect keeps its default parameters and a
    // stylesheet is still returned.
    CodableValue parameters;
    if (fromJson(toJson(m_style), parameters) && parameters.asObject())
        effect.parameters = *parameters.asObject();
    return SubtitleScript::stylesheet({SubtitleClips::lookOf(effect)}, {label(m_selected)}, frameSize);
}

} // namespace oryn
