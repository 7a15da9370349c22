#include "Core/Store/Settings/SettingsSectionRules.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ProductVersion.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {

QString orDash(const std::optional<QString>& value)
{
    return value ? *value : u"—"_s;
}

// The undo log is trimmed to its newest thousand lines; a file far past that is not ours to read whole.
constexpr qint64 kMaxUndoLogBytes = 64LL * 1024 * 1024;

} // namespace

QString SettingsSectionRules::capitalisedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool start = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            out.append(c);
            start = true;
            continue;
        }
        out.append(start ? c.toUpper() : c.toLower());
        start = false;
    }
    return out;
}

QList<SettingsRowText> SettingsSectionRules::accountRows(const MacAccountSession& session)
{
    return {
        {u"Display name"_s, orDash(session.displayName), false},
        {u"Email"_s, orDash(session.email), false},
        {u"User ID"_s, orDash(session.userId), true},
        {u"Sync state"_s, capitalisedWords(rawValue(session.syncState)), false},
        {u"Linked at"_s, orDash(session.linkedAt), true},
    };
}

AppPerformanceMode SettingsSectionRules::selectedPerformanceMode(const UserDefaults& defaults)
{
    return AppPerformancePreferences::loadMode(defaults);
}

ThemeMode SettingsSectionRules::currentThemeMode(const UserDefaults& defaults)
{
    const QString stored = defaults.stringValue(QString::fromLatin1(PersistedKeys::kThemeMode)).value_or(u"system"_s);
    return enumFromRaw<ThemeMode>(QStringView(stored)).value_or(ThemeMode::system);
}

QString SettingsSectionRules::themeModeLabel(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::dark: return u"Dark"_s;
    case ThemeMode::light: return u"Bright"_s;
    case ThemeMode::system: return u"System"_s;
    }
    return {};
}

QString SettingsSectionRules::storedWorkspacePreset(const UserDefaults& defaults)
{
    return defaults.stringValue(QString::fromLatin1(PersistedKeys::kWorkspacePreset)).value_or(u"editing"_s);
}

WorkspacePreset SettingsSectionRules::workspacePresetShown(const QString& stored)
{
    return emphasisedWorkspacePreset(stored).value_or(WorkspacePreset::editing);
}

std::optional<WorkspacePreset> SettingsSectionRules::emphasisedWorkspacePreset(const QString& stored)
{
    return enumFromRaw<WorkspacePreset>(QStringView(stored));
}

qint64 SettingsSectionRules::undoLogEntryCount(const std::optional<QString>& path)
{
    if (!path)
        return 0;
    const QFileInfo info(*path);
    if (!info.isFile() || info.size() > kMaxUndoLogBytes)
        return 0;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    // Text that is not UTF-8 does not come back unchanged from a decode.
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        return 0;
    qint64 count = 0;
    for (const QByteArray& piece : bytes.split('\n'))
        if (!piece.isEmpty())
            ++count;
    return count;
}

QString SettingsSectionRules::undoLogEntryText(qint64 count)
{
    return CountText::of(count, u"entry");
}

QString SettingsSectionRules::versionText()
{
    return ProductVersion::text() + u" — Closed Vave"_s;
}

QString SettingsSectionRules::buildText(const QDateTime& nowUtc)
{
    return nowUtc.toUTC().toString(Qt::ISODate).left(10);
}

} // namespace oryn
