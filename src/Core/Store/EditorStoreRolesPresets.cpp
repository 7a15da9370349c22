// The user's custom roles and colour grade presets, kept in the user defaults.

#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

QString trimmedSpacesAndTabs(const QString& text)
{
    // [begin, end) is the part kept. For text that is all blanks, begin reaches end and the result
    // is empty, which addCustomRole relies on to reject it. Blanks inside the text and line breaks
    // stay.
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

const QStringList& EditorStore::builtInRoles()
{
    static const QStringList roles{QStringLiteral("dialogue"), QStringLiteral("broll"), QStringLiteral("music"),
                                   QStringLiteral("sfx"), QStringLiteral("title")};
    return roles;
}

void EditorStore::loadCustomRoles()
{
    m_customRoles = m_defaults.stringListValue(QString::fromLatin1(kCustomRolesKey)).value_or(QStringList{});
}

// Appends to the preset lists without clearing them, so it expects to run on empty ones; a second
// call would double each preset.
void EditorStore::loadColorGradePresets()
{
    const auto data = m_defaults.dataValue(QString::fromLatin1(kColorGradePresetsKey));
    if (!data)
        return;
    const auto tree = parseJson(*data);
    if (!tree || !tree->is_array()) {
        const QString reason = tree ? QStringLiteral("expected an array") : tree.error().message();
        qCWarning(lcEditorStore).noquote() << "ORYN/EditorStore: Failed to decode colorGradePresets —" << reason;
        return;
    }
    // One unreadable preset costs only itself: it is skipped here and its stored
    // text is written back unchanged by the next save, so nothing is lost.
    qsizetype index = 0;
    for (const Json& element : *tree) {
        ColorGradePreset preset;
        if (auto status = fromJson(element, preset)) {
            m_colorGradePresets.append(std::move(preset));
        } else {
            qCWarning(lcEditorStore).noquote()
                << "ORYN/EditorStore: Failed to decode colorGradePresets —" << status.error().within(index).message();
            if (auto raw = encodeJson(element))
                m_undecodedPresets.append(*raw);
        }
        // Counts readable and unreadable elements alike, so a logged index is the zero-based
        // position in the stored array.
        ++index;
    }
}

void EditorStore::addCustomRole(const QString& name)
{
    // Lower-cased and trimmed before the checks, so " Music " is recognised as the built-in
    // "music" and " Foley" is stored as "foley".
    const QString role = trimmedSpacesAndTabs(name.toLower());
    if (role.isEmpty() || builtInRoles().contains(role) || m_customRoles.contains(role))
        return;
    m_customRoles.append(role);
    Q_EMIT libraryChanged();
    m_defaults.setStringList(QString::fromLatin1(kCustomRolesKey), m_customRoles);
}

void EditorStore::removeCustomRole(const QString& role)
{
    // Matches the role exactly as given, with no trimming or change of case. The list is written
    // back even when nothing was removed.
    if (m_customRoles.removeAll(role) > 0)
        Q_EMIT libraryChanged();
    m_defaults.setStringList(QString::fromLatin1(kCustomRolesKey), m_customRoles);
}

// Does not call persistColorGradePresets, unlike saveColorGradePreset.
void EditorStore::setColorGradePresets(QList<ColorGradePreset> presets)
{
    publish(m_colorGradePresets, std::move(presets), &EditorStore::libraryChanged);
}

void EditorStore::saveColorGradePreset(const QString& name, const GradeParams& grade)
{
    // The new id keeps presets apart, so saving twice under one name gives two presets and
    // replaces none.
    m_colorGradePresets.append({newUuidString(), name, grade, QDateTime::currentDateTimeUtc()});
    Q_EMIT libraryChanged();
    persistColorGradePresets();
}

void EditorStore::persistColorGradePresets()
{
    Json array = Json::array();
    for (const ColorGradePreset& preset : m_colorGradePresets)
        array.push_back(toJson(preset));
    // Unreadable presets are written after the readable ones: stored as A, bad, B, they come back
    // as A, B, bad.
    for (const QByteArray& raw : m_undecodedPresets) {
        if (auto tree = parseJson(raw))
            array.push_back(std::move(*tree));
    }
    auto encoded = encodeJson(array, JsonStyle::compact());
    // On failure the stored value is left as it was, and the new presets exist in memory only.
    if (!encoded) {
        qCWarning(lcEditorStore).noquote()
            << "ORYN/EditorStore: Failed to encode colorGradePresets —" << encoded.error().message();
        return;
    }
    m_defaults.setData(QString::fromLatin1(kColorGradePresetsKey), *encoded);
}

} // namespace oryn
