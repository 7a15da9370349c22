#include "Core/Models/Color/HDRSettings.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>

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
    return kFormats[0];
}

JsonStatus fail(const char* key)
{
    return std::unexpected(jsonError(u"“"_s + QString::fromLatin1(key) + u"” is missing or not readable"_s));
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
    return {};
}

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
    if (format != HDRFormat::sdr && masteringPeakLuminance < maxCLL)
        out << u"MaxCLL exceeds mastering peak \u2014 clipping may occur"_s;
    if (format == HDRFormat::dolbyVisionProfile5 || format == HDRFormat::dolbyVisionProfile8)
        out << u"Dolby Vision requires certified encoder \u2014 uses metadata only"_s;
    if (maxFALL > maxCLL)
        out << u"MaxFALL should not exceed MaxCLL"_s;
    return out;
}

Json toJson(const HDRSettings& s)
{
    Json out = Json::object();
    out["format"] = hdrFormatName(s.format).toStdString();
    out["maxCLL"] = s.maxCLL;
    out["maxFALL"] = s.maxFALL;
    out["masteringPeakLuminance"] = s.masteringPeakLuminance;
    out["masteringMinLuminance"] = s.masteringMinLuminance;
    out["toneMappingMethod"] = HDRSettings::methodName(s.toneMappingMethod).toStdString();
    out["sdrFallbackGamma"] = s.sdrFallbackGamma;
    out["sdrFallbackSaturation"] = s.sdrFallbackSaturation;
    out["showHDRClipping"] = s.showHDRClipping;
    out["hdrMonitorCal"] = s.hdrMonitorCal;
    return out;
}

JsonStatus fromJson(const Json& j, HDRSettings& out)
{
    if (!j.is_object())
        return std::unexpected(jsonError(u"expected an object"_s));
    HDRSettings s;
    const auto text = [&](const char* key) -> std::optional<QString> {
        if (!j.contains(key) || !j[key].is_string())
            return std::nullopt;
        return QString::fromStdString(j[key].get<std::string>());
    };
    const auto format = text("format");
    const auto f = format ? hdrFormatFromName(*format) : std::nullopt;
    if (!f)
        return fail("format");
    s.format = *f;
    const auto method = text("toneMappingMethod");
    const auto m = method ? HDRSettings::methodFromName(*method) : std::nullopt;
    if (!m)
        return fail("toneMappingMethod");
    s.toneMappingMethod = *m;
    const std::pair<const char*, qint64*> integers[] = {{"maxCLL", &s.maxCLL},
                                                        {"maxFALL", &s.maxFALL},
                                                        {"masteringPeakLuminance", &s.masteringPeakLuminance},
                                                        {"hdrMonitorCal", &s.hdrMonitorCal}};
    for (const auto& [key, field] : integers) {
        if (!j.contains(key) || !j[key].is_number_integer())
            return fail(key);
        *field = j[key].get<qint64>();
    }
    const std::pair<const char*, double*> doubles[] = {{"masteringMinLuminance", &s.masteringMinLuminance},
                                                       {"sdrFallbackGamma", &s.sdrFallbackGamma},
                                                       {"sdrFallbackSaturation", &s.sdrFallbackSaturation}};
    for (const auto& [key, field] : doubles) {
        if (!j.contains(key) || !j[key].is_number() || !std::isfinite(j[key].get<double>()))
            return fail(key);
        *field = j[key].get<double>();
    }
    if (!j.contains("showHDRClipping") || !j["showHDRClipping"].is_boolean())
        return fail("showHDRClipping");
    s.showHDRClipping = j["showHDRClipping"].get<bool>();
    out = s;
    return {};
}

} // namespace oryn
