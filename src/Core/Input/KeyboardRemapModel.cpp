/*
 * Turns the shortcut table, the store's overrides and the binder's live keys into the rows, search
 * results and banner text of the remap panel. A key is assigned in two steps: startRecording()
 * remembers an id, then record() consumes it, looks for another holder of the key and writes the
 * override to the store. The recording id and the banner text are the state these steps share, and
 * nothing here holds a key itself. Keys are read again from the store or binder on each call, so a
 * view has to ask again after changed().
 */
#include "Core/Input/KeyboardRemapModel.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutStore.h"

namespace oryn {

namespace {

// Shown for an empty key string as well as for a command that has no live key.
const QString kNoKey = QStringLiteral("—");

// Rewrites a stored key string in this platform's notation. An empty string means "no key" and
// becomes the dash; a string that KeyGlyphs cannot read is shown as it stands, so the row still
// tells what is stored.
QString portable(const QString& keyString)
{
    if (keyString.isEmpty())
        return kNoKey;
    const auto combo = KeyGlyphs::toCombo(keyString);
    return combo ? combo->portableText() : keyString;
}

// Falls back to the id when the table has no such row, so a banner or a marked row still names
// something.
QString nameOf(const QString& id)
{
    for (const ShortcutEntry& entry : ShortcutEntry::catalog())
        if (entry.id == id)
            return entry.name;
    return id;
}

} // namespace

KeyboardRemapModel::KeyboardRemapModel(ShortcutStore& store, ShortcutBinder* binder, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_binder(binder)
{
    // The binder connected itself to the store in its own constructor, before this model was given
    // it. Qt calls direct slots in the order of connection, so by the time this relay runs the
    // binder has already applied the new overrides, and a view that reads shownKey() gets the new
    // live key.
    connect(&m_store, &ShortcutStore::changed, this, &KeyboardRemapModel::changed);
    // Needed besides the store's signal: the binder also applies again when the router's bindings
    // change, which can alter the live keys while the stored overrides stay the same.
    if (binder)
        connect(binder, &ShortcutBinder::applied, this, &KeyboardRemapModel::changed);
}

// A group whose rows are not adjacent is still listed once, at its first row: rows in Editing,
// Clips, Editing give Editing, Clips.
QStringList KeyboardRemapModel::categoriesInOrder()
{
    QStringList groups;
    for (const ShortcutEntry& entry : ShortcutEntry::catalog())
        if (!groups.contains(entry.category))
            groups.append(entry.category);
    return groups;
}

// The group must match exactly, including case; an unknown group gives an empty list.
QList<ShortcutEntry> KeyboardRemapModel::entries(const QString& category)
{
    QList<ShortcutEntry> rows;
    for (const ShortcutEntry& entry : ShortcutEntry::catalog())
        if (entry.category == category)
            rows.append(entry);
    return rows;
}

QList<ShortcutEntry> KeyboardRemapModel::filteredEntries() const
{
    // The text is not trimmed, so a single space counts as a search and finds the rows with a
    // space in their name, group or key.
    if (m_searchText.isEmpty())
        return ShortcutEntry::catalog();
    const QString q = m_searchText.toLower();
    QList<ShortcutEntry> rows;
    // The stored key is searched even where the row shows something else: a row that displays the
    // dash because nothing runs it now is still found by the key kept for it.
    for (const ShortcutEntry& entry : ShortcutEntry::catalog()) {
        // The key as shown and as its glyphs, so "ctrl+b" and "⌘B" both find it.
        if (entry.name.toLower().contains(q) || entry.category.toLower().contains(q)
            || shownKey(entry.id).toLower().contains(q) || m_store.currentKey(entry.id).toLower().contains(q))
            rows.append(entry);
    }
    return rows;
}

void KeyboardRemapModel::setSearchText(const QString& text)
{
    // Unchanged text sends no signal, so a search field that writes its text back on changed()
    // does not loop.
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

// Picks between the binder's answer and the stored key. m_binder is a QPointer and turns null when
// the binder is destroyed, after which the rows fall back to the stored keys. An overridden id
// asks the binder even if it is not bindable, so a stored key that was never applied is not shown
// as if it ran the command.
QString KeyboardRemapModel::shownKey(const QString& id) const
{
    if (!m_binder)
        return portable(m_store.currentKey(id));
    // A command shows the key that runs it now, and none when no key does: the
    // table's default may name a key that runs something else in this window.
    if (m_store.hasOverride(id) || m_binder->isBindable(id)) {
        // An override with an empty key string is applied as a combo with Qt::Key_unknown, which
        // liveKey() reports as no key, so a command whose key was taken away shows the dash here.
        const auto live = m_binder->liveKey(id);
        return live ? live->portableText() : kNoKey;
    }
    // No command of the window: the table's key, for reference.
    return portable(m_store.currentKey(id));
}

bool KeyboardRemapModel::isCustom(const QString& id) const
{
    return m_store.hasOverride(id);
}

bool KeyboardRemapModel::isBindable(const QString& id) const
{
    return !m_binder || m_binder->isBindable(id);
}

// The binder names a winner only if that command has an override, so two rows that merely share a
// default key stay unmarked.
QString KeyboardRemapModel::shadowedByName(const QString& id) const
{
    if (!m_binder)
        return {};
    const QString other = m_binder->shadowedBy(id);
    return other.isEmpty() ? QString() : nameOf(other);
}

// Uses the table's default, not the current key, and a row without a default reads "Reset to
// default (—)".
QString KeyboardRemapModel::resetToolTip(const ShortcutEntry& entry)
{
    return QStringLiteral("Reset to default (%1)").arg(portable(entry.defaultKey));
}

// Counts what the store holds, including overrides that the binder could not apply.
int KeyboardRemapModel::overrideCount() const
{
    return int(m_store.overrides().size());
}

// One command records at a time: starting on a second row moves the recording there. Whether the
// command can take a key is not checked until record().
void KeyboardRemapModel::startRecording(const QString& id)
{
    m_conflict.reset();
    m_recording = id;
    Q_EMIT changed();
}

// Sends no signal when nothing is recording, so it may be called freely, for instance whenever the
// panel loses focus.
void KeyboardRemapModel::cancelRecording()
{
    if (!m_recording)
        return;
    m_recording.reset();
    Q_EMIT changed();
}

// Finishes the recording with a key. An empty key string is ignored and leaves the recording
// running; any other one ends it, whether the key is then stored or refused.
void KeyboardRemapModel::record(const QString& key)
{
    if (!m_recording || key.isEmpty())
        return;
    // Copied because the next line destroys the string inside the optional. The recording is ended
    // before the store is touched, so a changed() relayed from m_store.set() already finds no row
    // recording.
    const QString id = *m_recording;
    m_recording.reset();
    // Refused before the store is written, so an override the command already has stays as it was.
    if (!isBindable(id)) {
        m_conflict =
            QStringLiteral("\"%1\" cannot take a key: nothing in this version of ORYN runs it.").arg(nameOf(id));
        Q_EMIT changed();
        return;
    }
    // Both lookups for another holder must come before m_store.set(): once the key is stored, the
    // binder may have given it to this command, and the former holder could no longer be told from
    // the live keys.
    std::optional<QString> taken = m_store.conflict(key, id);
    // The key may run a command whose menu or hidden button installs it, whatever
    // the table says.
    const auto combo = KeyGlyphs::toCombo(key);
    // The test of combo is essential. liveKey() returns an optional, and two empty optionals
    // compare equal, so a key string that names no key would otherwise "clash" with the first row
    // that has no live key. The first match in table order gives the name for the banner.
    if (!taken && m_binder && combo)
        for (const ShortcutEntry& entry : ShortcutEntry::catalog())
            if (entry.id != id && m_binder->liveKey(entry.id) == combo) {
                taken = entry.name;
                break;
            }
    // Both texts go into one arg() call, which replaces the placeholders in a single pass, so a
    // percent sign in the key or the name is not taken for another placeholder.
    if (taken)
        m_conflict = QStringLiteral("\"%1\" is already used by \"%2\".").arg(portable(key), *taken);
    else
        m_conflict.reset();
    // Stored despite a clash. The binder applies overrides in assignment order and lets the later
    // one take the key, and the row that lost it can then be marked through shadowedByName().
    m_store.set(id, key);
    // Sent here as well as through the store's relay, because the end of the recording and the new
    // banner are this model's own state.
    Q_EMIT changed();
}

// Leaves a running recording alone and emits nothing itself; changed() is relayed when the store
// reports its change.
void KeyboardRemapModel::reset(const QString& id)
{
    m_conflict.reset();
    m_store.reset(id);
}

void KeyboardRemapModel::resetAll()
{
    // Ended first, so a key that arrives after the reset is ignored by record() and does not
    // create a new override.
    m_recording.reset();
    m_store.resetAll();
}

// Serves the clash warning and the refusal alike, since both are kept in m_conflict. Without a
// banner it does nothing and sends no signal.
void KeyboardRemapModel::dismissBanner()
{
    if (!m_conflict)
        return;
    m_conflict.reset();
    Q_EMIT changed();
}

} // namespace oryn
