#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>

class QLoggingCategory;
class QSettings;
class QVariant;

namespace oryn {

class UserDefaults;
class PersistedStore;
namespace OversizedStoredValue {
bool keepAside(UserDefaults& defaults, const QString& key, qsizetype cap, const QLoggingCategory& category);
}

/// Small settings and stores kept across launches, under keys such as
/// "oryn.export.lastPreset.v1".
///
/// Values live in one INI file. Every write is flushed to disk before the setter
/// returns (through a temporary file renamed over the old one), so a flag set just
/// before a crash is there at the next launch. Values are stored as text: "true",
/// "42", "1.5", the string itself, a JSON array for a string list; raw bytes (JSON
/// documents of the stores) are kept as bytes.
///
/// A getter gives none when the key is missing or its value does not read as the
/// asked type (a hand-edited file, an older version), so callers choose the
/// fallback: `defaults.boolValue(key).value_or(false)`.
///
/// The overlay holds values given at launch (for instance a key preceded by a
/// hyphen and its value on the command line). An overlay value wins on read and is
/// never written; remove() leaves it in place.
///
/// The background setters are for the few writes on a path that must not wait for
/// the disk (opening a project): the value reads back at once, and a worker writes
/// the file moments later, always before flush() returns or the store goes away. A
/// reader never waits for that write.
///
/// All members are safe to call from any thread.
class UserDefaults {
public:
    /// Values in the INI file at `path`; the file and its folder appear on the first write.
    explicit UserDefaults(const QString& path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString path() const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> int64Value(const QString& key) const;
    /// Finite numbers only.
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;

    // Each setter is true once the value is on disk; false (logged) when the file
    // could not be written or the value was refused, so a caller never reports a
    // setting as saved that the next launch will not see.
    bool setBool(const QString& key, bool value);
    bool setInt64(const QString& key, qint64 value);
    /// A NaN or infinite value is refused (logged) and the stored value is kept.
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);

    bool remove(const QString& key);
    /// Sets each key paired with a string and removes each key paired with none,
    /// all in one write of the file: true once every change is on disk.
    bool setOrRemoveStrings(const QList<std::pair<QString, std::optional<QString>>>& changes);
    /// setBool and setOrRemoveStrings without waiting for the disk: the values read
    /// back at once and a worker writes them (with every other unwritten value) in
    /// the order given; a failure is logged and the next write or flush() tries again.
    void setBoolInBackground(const QString& key, bool value);
    void setOrRemoveStringsInBackground(const QList<std::pair<QString, std::optional<QString>>>& changes);
    /// Waits until the values set in the background are on disk (writing them here
    /// when the worker could not): true once they are. Blocks; for quitting and tests.
    bool flush();

    /// True when the key has a stored or an overlay value.
    bool contains(const QString& key) const;

    /// Sets an overlay value, written as the text a user would type: "true", "42",
    /// "1.5", a plain string, a JSON array of strings, or a JSON document for dataValue().
    void setOverlayValue(const QString& key, const QString& text);
    void clearOverlay();

    /// The process-wide defaults: one object for the whole run, which reads and
    /// writes the substitute while one is set, otherwise the file at defaultPath().
    /// A store made while a substitute was set therefore never holds on to it once
    /// it is gone: it follows whatever is shared at the time of each call.
    static UserDefaults& shared();
    /// Substitutes `defaults` (not owned) for the file behind the shared instance,
    /// for tests and launch code; nullptr restores the default file. A substitute
    /// that is destroyed while set is unset with it.
    static void setShared(UserDefaults* defaults);
    /// Whether `defaults` is the shared instance or the substitute behind it now.
    static bool isShared(const UserDefaults* defaults);
    /// $XDG_CONFIG_HOME/ORYN/defaults.ini (~/.config/ORYN/defaults.ini).
    static QString defaultPath();

    /// Copies the values of an older settings file that this store does not have yet,
    /// once. Earlier versions kept the account, overlay and look settings in a second
    /// file; after the copy the key kLegacyMigratedKey records it, and later calls
    /// copy nothing even when that file changes. Values this store already has win.
    /// Nothing is written when the old file does not exist. Returns the keys copied.
    QStringList migrateOnce(const QString& legacyPath);
    /// The second file of earlier versions: $XDG_CONFIG_HOME/ORYN/ORYN.conf.
    static QString legacyPath();
    static constexpr const char* kLegacyMigratedKey = "oryn.defaults.legacyMigrated.v1";

#ifndef ORYN_TEST_DEFAULTS_DATA
private:
    // Lists and documents are kept through PersistedValue and PersistedList, which
    // keep aside what they cannot read so that the next save never writes over it:
    // the stored data itself is theirs alone. Test programs (which plant stored
    // documents, broken ones included) are built with ORYN_TEST_DEFAULTS_DATA.
    friend class PersistedStore;
    friend bool OversizedStoredValue::keepAside(UserDefaults&, const QString&, qsizetype, const QLoggingCategory&);
#endif
    std::optional<QStringList> stringListValue(const QString& key) const;
    /// Raw bytes, usually an encoded JSON document; an overlay value gives its UTF-8 text.
    std::optional<QByteArray> dataValue(const QString& key) const;
    bool setStringList(const QString& key, const QStringList& value);
    bool setData(const QString& key, const QByteArray& value);

private:
    /// The substitute this object stands for: set only on the shared instance, while
    /// a substitute is set.
    UserDefaults* redirected() const;
    std::optional<QVariant> lookUp(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    bool write(const QString& key, const QVariant& value);
    /// Sets each valid value and removes each key with an invalid one, then
    /// writes the file once.
    bool writeAll(const QList<std::pair<QString, QVariant>>& changes);
    /// Sets or removes each key in memory; call with m_mutex held.
    void applyLocked(const QList<std::pair<QString, QVariant>>& changes);
    /// Writes the file from memory; call with m_mutex held.
    bool syncLocked();
    void writeInBackground(const QList<std::pair<QString, QVariant>>& changes);
    /// The worker's write: the values in memory to a file beside the store, then
    /// renamed over it, so a reader never waits for the disk.
    void writePendingValues();

    struct Background;
    std::unique_ptr<Background> m_background;
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_overlay;
};

} // namespace oryn
