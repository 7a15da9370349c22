/*
 * Gives log profiles and colour spaces their display names, finds them by name, and reports what
 * the converter panel holds. Profiles take name and gamut from one table, colour spaces from a
 * switch. convert() only composes a status from the current choices, and setStatus() signals it
 * when the text differs.
 */
#include "Core/Store/Color/LogProfileModel.h"

namespace oryn {

using namespace Qt::Literals::StringLiterals;

namespace {

struct ProfileRow {
    LogProfile profile;
    const char* name;
    const char* gamut;
};
// Rows are found by their profile value and not by position, so their order is free. A profile
// without a row would get an empty name and gamut and could not be found by name.
constexpr ProfileRow kProfiles[] = {
    {LogProfile::appleLog, "Apple Log", "Apple Wide Color"},
    {LogProfile::arriLogC3, "ARRI LogC3", "ARRI Wide Gamut 3"},
    {LogProfile::arriLogC4, "ARRI LogC4", "ARRI Wide Gamut 4"},
    {LogProfile::sonyS3, "Sony S-Log3", "S-Gamut3.Cine"},
    {LogProfile::redLog3G10, "RED Log3G10", "REDWideGamutRGB"},
    {LogProfile::bmpccGen5, "BM Film Gen5", "Blackmagic Wide Gamut"},
    {LogProfile::vLog, "Panasonic V-Log", "V-Gamut"},
    {LogProfile::logC, "Fujifilm F-Log", "F-Gamut"},
};

} // namespace

QString logProfileName(LogProfile profile)
{
    for (const ProfileRow& r : kProfiles)
        if (r.profile == profile)
            return QString::fromLatin1(r.name);
    return {};
}

std::optional<LogProfile> logProfileFromName(const QString& name)
{
    for (const ProfileRow& r : kProfiles)
        if (name == QLatin1String(r.name))
            return r.profile;
    return std::nullopt;
}

QString logProfileGamut(LogProfile profile)
{
    for (const ProfileRow& r : kProfiles)
        if (r.profile == profile)
            return QString::fromLatin1(r.gamut);
    return {};
}

QString outputColorspaceName(OutputColorspace space)
{
    switch (space) {
    case OutputColorspace::rec709: return u"Rec. 709"_s;
    case OutputColorspace::p3D65: return u"P3-D65"_s;
    case OutputColorspace::rec2020: return u"Rec. 2020"_s;
    }
    return {};
}

std::optional<OutputColorspace> outputColorspaceFromName(const QString& name)
{
    for (OutputColorspace s : kAllOutputColorspaces)
        if (outputColorspaceName(s) == name)
            return s;
    return std::nullopt;
}

LogProfileModel::LogProfileModel(QObject* parent)
    : QObject(parent)
{
}

LogProfileModel& LogProfileModel::shared()
{
    // Created on first use and never deleted, so no QObject is torn down during static
    // destruction.
    static LogProfileModel* model = new LogProfileModel;
    return *model;
}

void LogProfileModel::convert(const QString& why)
{
    // The reason, when given, follows a second colon; without one the sentence closes right after
    // "changed".
    setStatus(logProfileName(sourceProfile) + u" \u2192 "_s + outputColorspaceName(outputColorspace)
              + u": settings kept; no clip was changed"_s + (why.isEmpty() ? QString() : QString(u": "_s + why))
              + u'.');
}

void LogProfileModel::reset()
{
    exposureCompensation = 0;
    highlightRecovery = 0;
    shadowLift = 0;
    saturationBoost = 0;
    // Sent on its own because setStatus() stays silent when the status already reads "Reset to
    // defaults", as on a second reset.
    Q_EMIT changed();
    setStatus(u"Reset to defaults"_s);
}

void LogProfileModel::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

} // namespace oryn
