#include "Core/Input/KeyboardCustomizerStore.h"

#include "Core/Input/ShortcutStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcCustomizer, "oryn.keyboardCustomizer")

namespace {

struct Row {
    const char16_t* action;
    const char16_t* category;
    const char16_t* displayName;
    const char16_t* defaultKey;
    const char16_t* modifiers; ///< comma-separated
};

// clang-format off
constexpr Row kRows[] = {
    {u"playPause", u"Playback", u"Play / Pause", u"Space", u""},
    {u"playReverse", u"Playback", u"Play Reverse", u"j", u""},
    {u"stepForward", u"Playback", u"Step Forward", u"Right", u""},
    {u"stepBackward", u"Playback", u"Step Back", u"Left", u""},
    {u"goToStart", u"Playback", u"Go to Start", u"Home", u""},
    {u"goToEnd", u"Playback", u"Go to End", u"End", u""},
    {u"playFullscreen", u"Playback", u"Play Fullscreen", u"F", u"shift"},
    {u"blade", u"Editing", u"Blade (Cut)", u"b", u""},
    {u"select", u"Editing", u"Select Tool", u"a", u""},
    {u"trim", u"Editing", u"Trim Tool", u"t", u""},
    {u"rippleDelete", u"Editing", u"Ripple Delete", u"Delete", u"cmd"},
    {u"insertGap", u"Editing", u"Insert Gap", u"F", u""},
    {u"setInPoint", u"Editing", u"Set In Point", u"i", u""},
    {u"setOutPoint", u"Editing", u"Set Out Point", u"o", u""},
    {u"undo", u"Editing", u"Undo", u"z", u"cmd"},
    {u"redo", u"Editing", u"Redo", u"z", u"cmd,shift"},
    {u"nudgeLeft", u"Editing", u"Nudge Left 1 Frame", u"Left", u"opt"},
    {u"nudgeRight", u"Editing", u"Nudge Right 1 Frame", u"Right", u"opt"},
    {u"zoomIn", u"View", u"Zoom In Timeline", u"=", u"cmd"},
    {u"zoomOut", u"View", u"Zoom Out Timeline", u"-", u"cmd"},
    {u"zoomToFit", u"View", u"Zoom to Fit", u"z", u"shift"},
    {u"showVideoScopes", u"View", u"Show Video Scopes", u"y", u""},
    {u"toggleInspector", u"View", u"Toggle Inspector", u"i", u"cmd"},
    {u"toggleBrowser", u"View", u"Toggle Browser", u"b", u"cmd"},
    {u"comparisonViewer", u"View", u"Comparison Viewer", u"6", u"cmd,ctrl"},
    {u"addMarker", u"Markers", u"Add Marker", u"m", u""},
    {u"addChapter", u"Markers", u"Add Chapter Marker", u"m", u"shift"},
    {u"nextMarker", u"Markers", u"Go to Next Marker", u"n", u"ctrl"},
    {u"prevMarker", u"Markers", u"Go to Previous Marker", u"p", u"ctrl"},
    {u"aiRemoveSilence", u"AI", u"Remove Silences", u"1", u"cmd,opt"},
    {u"aiColorGrade", u"AI", u"Auto Color Grade", u"2", u"cmd,opt"},
    {u"aiBRoll", u"AI", u"Insert B-Roll", u"3", u"cmd,opt"},
    {u"aiBeatSync", u"AI", u"Beat Sync", u"4", u"cmd,opt"},
    {u"aiExportCheck", u"AI", u"Export Readiness Check", u"5", u"cmd,opt"},
};
// clang-format on

// The recorder's key names as this list writes keys.
QString keyName(const QString& recorded)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("←"), QStringLiteral("Left")},      {QStringLiteral("→"), QStringLiteral("Right")},
        {QStringLiteral("↑"), QStringLiteral("Up")},        {QStringLiteral("↓"), QStringLiteral("Down")},
        {QStringLiteral("↖"), QStringLiteral("Home")},      {QStringLiteral("↘"), QStringLiteral("End")},
        {QStringLiteral("⌫"), QStringLiteral("Delete")},    {QStringLiteral("⌦"), QStringLiteral("Forward Delete")},
        {QStringLiteral("↩"), QStringLiteral("Return")},    {QStringLiteral("↵"), QStringLiteral("Enter")},
        {QStringLiteral("⇥"), QStringLiteral("Tab")},       {QStringLiteral("⇞"), QStringLiteral("Page Up")},
        {QStringLiteral("⇟"), QStringLiteral("Page Down")},
    };
    return names.value(recorded, recorded);
}

/// A key string as modifier names in this list's order and a key; none without a key.
std::optional<std::pair<QString, QStringList>> binding(const QString& keyString)
{
    static const std::pair<QChar, const char*> kOrder[] = {
        {QChar(0x2318), "cmd"}, {QChar(0x2325), "opt"}, {QChar(0x21E7), "shift"}, {QChar(0x2303), "ctrl"}};
    qsizetype at = 0;
    QSet<QString> held;
    while (at < keyString.size()) {
        const auto glyph =
            std::find_if(std::begin(kOrder), std::end(kOrder), [&](const auto& m) { return m.first == keyString[at]; });
        if (glyph == std::end(kOrder))
            break;
        held.insert(QLatin1String(glyph->second));
        ++at;
    }
    const QString key = keyString.mid(at);
    if (key.isEmpty())
        return std::nullopt;
    QStringList modifiers;
    for (const auto& [glyph, name] : kOrder)
        if (held.contains(QLatin1String(name)))
            modifiers.append(QLatin1String(name));
    return std::pair{keyName(key), modifiers};
}

} // namespace

const QStringList& KeyboardCustomizerStore::sharedActions()
{
    static const QStringList actions{
        QStringLiteral("playPause"), QStringLiteral("goToStart"),  QStringLiteral("goToEnd"),
        QStringLiteral("insertGap"), QStringLiteral("setInPoint"), QStringLiteral("setOutPoint"),
        QStringLiteral("undo"),      QStringLiteral("redo"),       QStringLiteral("toggleInspector"),
        QStringLiteral("addMarker"), QStringLiteral("nextMarker"),
    };
    return actions;
}

KeyboardCustomizerStore::KeyboardCustomizerStore(UserDefaults& defaults, ShortcutStore* shortcuts, QObject* parent)
    : QObject(parent)
    , m_stored(defaults, PersistedKeys::keyboardCustomizer(), lcCustomizer())
    , m_shortcutStore(shortcuts)
{
    for (const Row& row : kRows) {
        KeyboardShortcut2 entry;
        entry.id = newUuidString();
        entry.action = QString::fromUtf16(row.action);
        entry.category = QString::fromUtf16(row.category);
        entry.displayName = QString::fromUtf16(row.displayName);
        entry.defaultKey = QString::fromUtf16(row.defaultKey);
        entry.defaultModifiers = QString::fromUtf16(row.modifiers).split(u',', Qt::SkipEmptyParts);
        m_shortcuts.append(entry);
    }
    load();
    detectConflicts();
}

constexpr auto recordFields(std::type_identity<KeyboardCustomBinding>)
{
    using B = KeyboardCustomBinding;
    return std::tuple{field("customKey", &B::customKey), field("customModifiers", &B::customModifiers)};
}

JsonStatus fromJson(const Json& j, KeyboardCustomBinding& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const KeyboardCustomBinding& binding)
{
    return RecordJson::write(binding);
}

void KeyboardCustomizerStore::load()
{
    for (KeyboardShortcut2& entry : m_shortcuts) {
        for (const auto& member : m_stored.items()) {
            if (member.name == entry.action) {
                entry.customKey = member.value.customKey;
                entry.customModifiers = member.value.customModifiers;
            }
        }
    }
}

void KeyboardCustomizerStore::save()
{
    // Bindings of actions this build does not list stay as they are.
    QList<PersistedMember<KeyboardCustomBinding>> next;
    for (const auto& member : m_stored.items()) {
        const bool listed = std::any_of(m_shortcuts.cbegin(), m_shortcuts.cend(),
                                        [&](const KeyboardShortcut2& entry) { return entry.action == member.name; });
        if (!listed)
            next.append(member);
    }
    for (const KeyboardShortcut2& entry : std::as_const(m_shortcuts))
        if (entry.customKey)
            next.append({entry.action, {*entry.customKey, entry.customModifiers.value_or(entry.defaultModifiers)}});
    if (next.isEmpty())
        m_stored.clear();
    else
        m_stored.set(std::move(next));
}

KeyboardShortcut2* KeyboardCustomizerStore::find(const QString& id)
{
    for (KeyboardShortcut2& entry : m_shortcuts)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void KeyboardCustomizerStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void KeyboardCustomizerStore::setCategoryFilter(const QString& category)
{
    if (category == m_categoryFilter)
        return;
    m_categoryFilter = category;
    Q_EMIT changed();
}

QStringList KeyboardCustomizerStore::categories() const
{
    QStringList groups;
    for (const KeyboardShortcut2& entry : m_shortcuts)
        if (!groups.contains(entry.category))
            groups.append(entry.category);
    std::sort(groups.begin(), groups.end());
    groups.prepend(QStringLiteral("All"));
    return groups;
}

QList<KeyboardShortcut2> KeyboardCustomizerStore::filteredShortcuts() const
{
    QList<KeyboardShortcut2> shown;
    for (const KeyboardShortcut2& entry : m_shortcuts) {
        if (m_categoryFilter != u"All" && entry.category != m_categoryFilter)
            continue;
        if (!m_searchText.isEmpty() && !entry.displayName.contains(m_searchText, Qt::CaseInsensitive)
            && !entry.displayBinding().contains(m_searchText, Qt::CaseInsensitive))
            continue;
        shown.append(entry);
    }
    return shown;
}

qsizetype KeyboardCustomizerStore::customisedCount() const
{
    return std::count_if(m_shortcuts.cbegin(), m_shortcuts.cend(),
                         [](const KeyboardShortcut2& e) { return e.isCustomised(); });
}

bool KeyboardCustomizerStore::setCustomBinding(const QString& id, const QString& keyString)
{
    KeyboardShortcut2* entry = find(id);
    const auto parsed = binding(keyString);
    if (!entry || !parsed)
        return false;
    entry->customKey = parsed->first;
    entry->customModifiers = parsed->second;
    if (m_shortcutStore && isSharedAction(entry->action))
        m_shortcutStore->set(entry->action, keyString);
    save();
    detectConflicts();
    return true;
}

void KeyboardCustomizerStore::resetShortcut(const QString& id)
{
    KeyboardShortcut2* entry = find(id);
    if (!entry)
        return;
    const bool wasCustom = entry->customKey.has_value();
    entry->customKey.reset();
    entry->customModifiers.reset();
    if (wasCustom && m_shortcutStore && isSharedAction(entry->action))
        m_shortcutStore->reset(entry->action);
    save();
    detectConflicts();
}

void KeyboardCustomizerStore::resetAll()
{
    for (KeyboardShortcut2& entry : m_shortcuts) {
        if (entry.customKey && m_shortcutStore && isSharedAction(entry.action))
            m_shortcutStore->reset(entry.action);
        entry.customKey.reset();
        entry.customModifiers.reset();
    }
    // Every binding goes, those of actions this build does not list too.
    m_stored.clear();
    detectConflicts();
}

void KeyboardCustomizerStore::detectConflicts()
{
    QSet<QString> found;
    QHash<QString, QString> first;
    for (const KeyboardShortcut2& entry : std::as_const(m_shortcuts)) {
        if (!entry.isEnabled)
            continue;
        const QString text = entry.displayBinding();
        const auto it = first.constFind(text);
        if (it != first.cend()) {
            found.insert(entry.id);
            found.insert(*it);
        } else {
            first.insert(text, entry.id);
        }
    }
    m_conflicts = std::move(found);
    Q_EMIT changed();
}

QString KeyboardCustomizerStore::exportJSON() const
{
    Json array = Json::array();
    for (const KeyboardShortcut2& entry : m_shortcuts)
        if (entry.isCustomised())
            array.push_back(toJson(entry));
    const auto bytes = encodeJson(array);
    if (!bytes)
        return QStringLiteral("[]");
    return QString::fromUtf8(*bytes);
}

std::expected<void, QString> KeyboardCustomizerStore::exportToFile(const QString& path) const
{
    const QByteArray bytes = exportJSON().toUtf8();
    if (auto written = AtomicFile::write(path, bytes); !written)
        return std::unexpected(written.error().message());
    return {};
}

} // namespace oryn
