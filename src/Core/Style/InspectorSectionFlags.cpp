/*
 * Stores whether inspector sections are expanded, under keys built from their titles, and
 * announces each write. Callers pass the result of key() to the read and write methods, which take
 * the key as it is.
 */
#include "Core/Style/InspectorSectionFlags.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

InspectorSectionFlags::InspectorSectionFlags(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

InspectorSectionFlags::~InspectorSectionFlags() = default;

InspectorSectionFlags& InspectorSectionFlags::shared()
{
    static InspectorSectionFlags instance;
    return instance;
}

QString InspectorSectionFlags::key(const QString& title)
{
    // QString::toLower uses the Unicode default case mapping, never the user's locale.
    QString lower = title.toLower();
    // "Video Effects" becomes "video_effects" before the prefix is added.
    lower.replace(u' ', u'_');
    return QLatin1String(PersistedKeys::kInspectorSectionPrefix) + lower;
}

UserDefaults& InspectorSectionFlags::userDefaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::shared();
}

bool InspectorSectionFlags::isExpanded(const QString& key) const
{
    return userDefaults().boolValue(key).value_or(true);
}

void InspectorSectionFlags::setExpanded(const QString& key, bool expanded)
{
    // Written before the signal, so a listener that reads the flag back gets the new value.
    userDefaults().setBool(key, expanded);
    Q_EMIT changed(key);
}

} // namespace oryn
