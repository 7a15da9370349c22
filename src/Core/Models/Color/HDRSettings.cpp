/*
 * Supplies the labels, warnings and JSON form of a clip's HDR settings. One table holds the texts
 * of every output format, and a switch holds those of the tone mapping methods; the reverse
 * lookups search the same texts. The JSON field table stores both choices through an adapter built
 * on these lookups, so a label is at once what the code returns as a name and what a stored record
 * contains.
 */
#include "Core/Models/Color/HDRSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <QStringList>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;
using Method = HDRSettings::ToneMappingMethod;

struct FormatRow {
    HDRFormat format;
    const char* name;
    const char* space;
    const char* transfer;
};
// The second column is also the stored form of the format, so changing a name there makes settings
// saved under the old one unreadable. The texts are read as Latin-1, one byte per character.
constexpr FormatRow kFormats[] = {
    {HDRFormat::sdr, "SDR (Rec.709)", "Rec.709", "BT.1886 Gamma"},
    {HDRFormat::hdr10, "HDR10", "Rec.2020", "PQ (SMPTE ST.2084)"},
    {HDRFormat::hlg, "HLG (Hybrid Log-Gamma)", "Rec.2100", "HLG"},
    {HDRFormat::dolbyVisionProfile5, "Dolby Vision P5", "Rec.2020", "PQ (Dolby)"},
    {HDRFormat::dolbyVisionProfile8, "Dolby Vision P8", "Rec.2020", "PQ (Dolby)"},
    {HDRFormat::p3d65, "Display P3 (D65)", "DCI-P3", "BT.1886 Gamma"},
};

const FormatRow& rowOf(HDRFormat format)
{
    for (const FormatRow& r : kFormats)
        if (r.format == format)
            return r;
    // A value without a row is described as SDR, which therefore has to stay the first row.
    return kFormats[0];
}

} // namespace

QString hdrFormatName(HDRFormat format)
{
    return QString::fromLatin1(rowOf(format).name);
}

std::optional<HDRFormat> hdrFormatFromName(const QString& name)
{
    for (const FormatRow& r : kFormats)
        if (name == QLatin1String(r.name))
            return r.format;
    return std::nullopt;
}

QString hdrFormatColorSpace(HDRFormat format)
{
    return QString::fromLatin1(rowOf(format).space);
}

QString hdrFormatTransfer(HDRFormat format)
{
    return QString::fromLatin1(rowOf(format).transfer);
}

QString HDRSettings::methodName(ToneMappingMethod method)
{
    switch (method) {
    case Method::reinhard: return u"Reinhard"_s;
    case Method::hable: return u"Filmic (Hable)"_s;
    case Method::aces: return u"ACES"_s;
    case Method::linear: return u"Linear Clip"_s;
    case Method::hlgOotf: return u"HLG OOTF"_s;
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

// Compares against the name of each method in `kAllMethods`, so a new method needs an entry there
// as well as a case in `methodName`; otherwise its label could be written but not read back.
std::optional<HDRSettings::ToneMappingMethod> HDRSettings::methodFromName(const QString& name)
{
    for (Method m : kAllMethods)
        if (methodName(m) == name)
            return m;
    return std::nullopt;
}

QStringList HDRSettings::warnings() const
{
    QStringList out;
    // Equal values do not warn: the defaults have 1000 for both. Raising maxCLL to 1200 with the
    // peak left at 1000 adds the warning, unless the format is SDR.
    if (format != HDRFormat::sdr && masteringPeakLuminance < maxCLL)
        out << u"MaxCLL exceeds mastering peak \u2014 clipping may occur"_s;
    if (format == HDRFormat::dolbyVisionProfile5 || format == HDRFormat::dolbyVisionProfile8)
        out << u"Dolby Vision requires certified encoder \u2014 uses metadata only"_s;
    // Unlike the first test this one applies to SDR too.
    if (maxFALL > maxCLL)
        out << u"MaxFALL should not exceed MaxCLL"_s;
    return out;
}

namespace {

/// Field adapter for a choice stored as its label; a label that names none fails.
template <class E, QString (*name)(E), std::optional<E> (*fromName)(const QString&)>
struct LabelOf {
    static QString write(E value) { return name(value); }
    static JsonStatus read(const Json& j, E& out)
    {
        QString label;
        // A value that cannot be read as a string returns that error unchanged, before any label
        // lookup.
        if (auto status = fromJson(j, label); !status)
            return status;
        const auto value = fromName(label);
        if (!value)
            return std::unexpected(jsonError(u"unknown label \u201c"_s + label + u"\u201d"_s));
        // Assigned only after the label is recognised, so a failed read leaves `out` as it was.
        out = *value;
        return {};
    }
    static int hashKey(E value) { return static_cast<int>(value); }
};

} // namespace

// The two enumerations go through `LabelOf`, and the remaining fields are stored directly as
// numbers or flags.
constexpr auto recordFields(std::type_identity<HDRSettings>)
{
    using S = HDRSettings;
    using FormatLabel = LabelOf<HDRFormat, hdrFormatName, hdrFormatFromName>;
    using MethodLabel = LabelOf<Method, HDRSettings::methodName, HDRSettings::methodFromName>;
    return std::tuple{fieldAs<FormatLabel>("format", &S::format),
                      field("maxCLL", &S::maxCLL),
                      field("maxFALL", &S::maxFALL),
                      field("masteringPeakLuminance", &S::masteringPeakLuminance),
                      field("masteringMinLuminance", &S::masteringMinLuminance),
                      fieldAs<MethodLabel>("toneMappingMethod", &S::toneMappingMethod),
                      field("sdrFallbackGamma", &S::sdrFallbackGamma),
                      field("sdrFallbackSaturation", &S::sdrFallbackSaturation),
                      field("showHDRClipping", &S::showHDRClipping),
                      field("hdrMonitorCal", &S::hdrMonitorCal)};
}

Json toJson(const HDRSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, HDRSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
