#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The HDR formats a source can be in, with the peak brightness the panel shows.
enum class HDRTonemapFormat { dolbyVision, hdr10, hlg, hdr10plus };
inline constexpr std::array<HDRTonemapFormat, 4> kAllHDRTonemapFormats{
    HDRTonemapFormat::dolbyVision, HDRTonemapFormat::hdr10, HDRTonemapFormat::hlg, HDRTonemapFormat::hdr10plus};
QString hdrTonemapFormatName(HDRTonemapFormat format);
std::optional<HDRTonemapFormat> hdrTonemapFormatFromName(const QString& name);
/// 4000 nits for Dolby Vision and HDR10+, 1000 for HDR10 and HLG.
double hdrTonemapPeakNits(HDRTonemapFormat format);

/// The tone-mapping curves; the raw value is the label.
enum class ToneMapMethod { maxrgb, hable, aces, reinhard, manual };
inline constexpr std::array<ToneMapMethod, 5> kAllToneMapMethods{
    ToneMapMethod::maxrgb, ToneMapMethod::hable, ToneMapMethod::aces, ToneMapMethod::reinhard, ToneMapMethod::manual};
QString toneMapMethodName(ToneMapMethod method);
std::optional<ToneMapMethod> toneMapMethodFromName(const QString& name);

/// The HDR-to-SDR tone-mapping tool's settings, one instance for the process so
/// they survive closing the panel. The settings stay here: no clip, effect or
/// picture reads them, so Preview and Apply say so rather than claim a result.
/// Main thread only; every change emits `changed`.
class HDRTonemapModel : public QObject {
    Q_OBJECT
public:
    explicit HDRTonemapModel(QObject* parent = nullptr);
    static HDRTonemapModel& shared();

    HDRTonemapFormat sourceFormat = HDRTonemapFormat::hdr10;
    double targetNits = 100;
    ToneMapMethod method = ToneMapMethod::hable;
    double highlightRolloff = 75;
    double shadowDetail = 30;
    double saturationPreserve = 85;
    bool gamutCompress = true;
    bool preserveHDRMetadata = false;
    bool applyToAll = false;

    const QString& status() const { return m_status; }
    bool previewing() const { return false; }

    /// "HDR10 → SDR 100 nits via Hable Filmic, 75% roll-off, gamut compressed — selected clip".
    QString summary() const;
    /// Says that no preview picture is made: the settings reach no clip.
    void preview();
    /// The summary, then that the settings are kept and no clip was changed, and why.
    void apply();
    /// Announces a change of one of the plain fields.
    void touch() { Q_EMIT changed(); }

    static QString keptNotice();

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);

    QString m_status;
};

} // namespace oryn
