/*
 * Maps HDR formats and tone-mapping curves to their labels and back, and builds the panel's status
 * text. preview() and apply() both end in setStatus(), which signals only a new text; neither
 * touches a clip. The settings are plain public fields, so code that writes one calls touch() to
 * send the signal.
 */
#include "Core/Store/Color/HDRTonemapModel.h"
#include "Core/Store/PanelKeptSettings.h"

#include <cmath>

namespace oryn {

using namespace Qt::Literals::StringLiterals;

QString hdrTonemapFormatName(HDRTonemapFormat format)
{
    switch (format) {
    case HDRTonemapFormat::dolbyVision: return u"Dolby Vision"_s;
    case HDRTonemapFormat::hdr10: return u"HDR10"_s;
    case HDRTonemapFormat::hlg: return u"HLG"_s;
    case HDRTonemapFormat::hdr10plus: return u"HDR10+"_s;
    }
    // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
    // about an unhandled format.
    return {};
}

// Compares with the output of hdrTonemapFormatName(), so the two directions cannot drift apart;
// the match is exact and case-sensitive.
std::optional<HDRTonemapFormat> hdrTonemapFormatFromName(const QString& name)
{
    for (HDRTonemapFormat f : kAllHDRTonemapFormats)
        if (hdrTonemapFormatName(f) == name)
            return f;
    return std::nullopt;
}

double hdrTonemapPeakNits(HDRTonemapFormat format)
{
    return format == HDRTonemapFormat::dolbyVision || format == HDRTonemapFormat::hdr10plus ? 4000 : 1000;
}

QString toneMapMethodName(ToneMapMethod method)
{
    switch (method) {
    case ToneMapMethod::maxrgb: return u"Max RGB"_s;
    case ToneMapMethod::hable: return u"Hable Filmic"_s;
    case ToneMapMethod::aces: return u"ACES"_s;
    case ToneMapMethod::reinhard: return u"Reinhard"_s;
    case ToneMapMethod::manual: return u"Manual"_s;
    }
    return {};
}

std::optional<ToneMapMethod> toneMapMethodFromName(const QString& name)
{
    for (ToneMapMethod m : kAllToneMapMethods)
        if (toneMapMethodName(m) == name)
            return m;
    return std::nullopt;
}

HDRTonemapModel::HDRTonemapModel(QObject* parent)
    : QObject(parent)
{
}

HDRTonemapModel& HDRTonemapModel::shared()
{
    // Never deleted, so the reference stays valid while static objects are destroyed at exit.
    static HDRTonemapModel* model = new HDRTonemapModel;
    return *model;
}

QString HDRTonemapModel::keptNotice()
{
    return PanelKeptSettings::status(u"Settings"_s);
}

QString HDRTonemapModel::summary() const
{
    // The target is cut to whole nits while the roll-off is rounded: 100.9 reads as 100 nits, 74.6
    // as 75%.
    const double nits = std::isfinite(targetNits) ? std::trunc(targetNits) : 0;
    QString out = hdrTonemapFormatName(sourceFormat) + u" \u2192 SDR "_s + QString::number(qint64(nits)) + u" nits"_s
        + u" via "_s + toneMapMethodName(method) + QString::asprintf(", %.0f%% roll-off", highlightRolloff);
    if (gamutCompress)
        out += u", gamut compressed"_s;
    if (preserveHDRMetadata)
        out += u" (HDR metadata preserved)"_s;
    out += applyToAll ? u" \u2014 all HDR clips"_s : u" \u2014 selected clip"_s;
    return out;
}

void HDRTonemapModel::preview()
{
    setStatus(u"No preview is drawn from these settings. "_s + keptNotice());
}

void HDRTonemapModel::apply()
{
    setStatus(summary() + u". "_s + keptNotice());
}

void HDRTonemapModel::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

} // namespace oryn
