/*
 * Keeps the user's own role names in a persisted list and refuses blanks, built-in names and
 * duplicates. Names are normalised before they are compared and stored, so the checks work on the
 * stored form.
 */
#include "Core/Store/CustomRoleStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/SharedPerDefaults.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

QString CustomRoleStore::trimmedSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Text made only of blanks ends with begin equal to end and gives an empty string.
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

CustomRoleStore::CustomRoleStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_roles(defaults, PersistedKeys::customRoles(), lcEditorStore())
{
    // The list's own signal is passed on, so add() and remove() emit nothing themselves.
    connect(&m_roles, &PersistedStore::changed, this, &CustomRoleStore::changed);
}

std::shared_ptr<CustomRoleStore> CustomRoleStore::forDefaults(UserDefaults& defaults)
{
    return SharedPerDefaults::of<CustomRoleStore>(defaults);
}

const QStringList& CustomRoleStore::builtInRoles()
{
    static const QStringList roles{QStringLiteral("dialogue"), QStringLiteral("broll"), QStringLiteral("music"),
                                   QStringLiteral("sfx"), QStringLiteral("title")};
    return roles;
}

void CustomRoleStore::add(const QString& name)
{
    // " SFX" becomes "sfx" and is refused as built in.
    const QString role = trimmedSpacesAndTabs(name.toLower());
    if (role.isEmpty() || builtInRoles().contains(role) || roles().contains(role))
        return;
    m_roles.append(role);
}

void CustomRoleStore::remove(const QString& role)
{
    // Compares exactly, without normalising: "Foley" does not remove "foley".
    m_roles.removeIf([&](const QString& r) { return r == role; });
}

} // namespace oryn
