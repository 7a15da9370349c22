#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The camera log encodings, with the colour gamut the panel shows beside them.
enum class LogProfile { appleLog, arriLogC3, arriLogC4, sonyS3, redLog3G10, bmpccGen5, vLog, logC };
inline constexpr std::array<LogProfile, 8> kAllLogProfiles{
    LogProfile::appleLog,   LogProfile::arriLogC3, LogProfile::arriLogC4, LogProfile::sonyS3,
    LogProfile::redLog3G10, LogProfile::bmpccGen5, LogProfile::vLog,      LogProfile::logC};
QString logProfileName(LogProfile profile);
std::optional<LogProfile> logProfileFromName(const QString& name);
QString logProfileGamut(LogProfile profile);

/// The colour spaces to convert to.
enum class OutputColorspace { rec709, p3D65, rec2020 };
inline constexpr std::array<OutputColorspace, 3> kAllOutputColorspaces{
    OutputColorspace::rec709, OutputColorspace::p3D65, OutputColorspace::rec2020};
QString outputColorspaceName(OutputColorspace space);
std::optional<OutputColorspace> outputColorspaceFromName(const QString& name);

/// The log profile converter's settings, one instance for the process so they
/// survive closing the panel. No conversion runs from them and no clip reads them,
/// so Convert says so rather than claim a queued job. Main thread only; every
/// change emits `changed`.
class LogProfileModel : public QObject {
    Q_OBJECT
public:
    explicit LogProfileModel(QObject* parent = nullptr);
    static LogProfileModel& shared();

    LogProfile sourceProfile = LogProfile::appleLog;
    OutputColorspace outputColorspace = OutputColorspace::rec709;
    double exposureCompensation = 0;
    double highlightRecovery = 0;
    double shadowLift = 0;
    double saturationBoost = 0;
    bool applyToAll = false;
    bool useCustomLUT = false;
    QString customLUTName;

    const QString& status() const { return m_status; }
    bool converting() const { return false; }

    /// "<profile> → <colour space>: settings kept; no clip was changed", then
    /// ": " + why when given, and ".".
    void convert(const QString& why = {});
    /// The four adjustments to zero; "Reset to defaults".
    void reset();
    void touch() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);

    QString m_status;
};

} // namespace oryn
