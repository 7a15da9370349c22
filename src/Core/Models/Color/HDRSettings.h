#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The output formats of a clip's HDR settings; the raw value is the label.
enum class HDRFormat { sdr, hdr10, hlg, dolbyVisionProfile5, dolbyVisionProfile8, p3d65 };
inline constexpr std::array<HDRFormat, 6> kAllHDRFormats{
    HDRFormat::sdr,  HDRFormat::hdr10, HDRFormat::hlg, HDRFormat::dolbyVisionProfile5, HDRFormat::dolbyVisionProfile8,
    HDRFormat::p3d65};
QString hdrFormatName(HDRFormat format);
std::optional<HDRFormat> hdrFormatFromName(const QString& name);
/// The colour space and transfer function the panel shows for a format.
QString hdrFormatColorSpace(HDRFormat format);
QString hdrFormatTransfer(HDRFormat format);

/// A clip's HDR output settings, as its "hdr" effect keeps them: the output
/// format, the static metadata (light levels in nits), the SDR fallback's tone
/// map, gamma and saturation, the grading monitor's peak and whether clipped
/// highlights are marked in the viewer. Nothing is clamped here.
struct HDRSettings {
    enum class ToneMappingMethod { reinhard, hable, aces, linear, hlgOotf };
    static constexpr std::array<ToneMappingMethod, 5> kAllMethods{ToneMappingMethod::reinhard, ToneMappingMethod::hable,
                                                                  ToneMappingMethod::aces, ToneMappingMethod::linear,
                                                                  ToneMappingMethod::hlgOotf};
    static QString methodName(ToneMappingMethod method);
    static std::optional<ToneMappingMethod> methodFromName(const QString& name);

    HDRFormat format = HDRFormat::sdr;
    qint64 maxCLL = 1000;
    qint64 maxFALL = 400;
    qint64 masteringPeakLuminance = 1000;
    double masteringMinLuminance = 0.005;
    ToneMappingMethod toneMappingMethod = ToneMappingMethod::reinhard;
    double sdrFallbackGamma = 2.2;
    double sdrFallbackSaturation = 1.0;
    bool showHDRClipping = false;
    qint64 hdrMonitorCal = 400;

    /// In order: MaxCLL above the mastering peak (not for SDR), Dolby Vision's
    /// metadata-only note, MaxFALL above MaxCLL.
    QStringList warnings() const;

    bool operator==(const HDRSettings&) const = default;
};

/// All ten keys, named as the fields; the enumerations as their labels.
Json toJson(const HDRSettings& settings);
/// Every key required in its form, the labels exactly; nothing falls back.
JsonStatus fromJson(const Json& j, HDRSettings& out);

} // namespace oryn
