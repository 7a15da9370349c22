/*
 * Stores settings as text or bytes in an INI file through QSettings, with typed readers that parse
 * the text and give none when it does not fit. Reads look in an in-memory overlay first, then in
 * the settings. Writes change the settings in memory and then either sync at once or leave the
 * file to a serial background job; the counters in Background tell both paths what is still
 * unsaved. Calls on the shared instance are first forwarded to a substitute if one is set. m_mutex
 * guards the settings, the overlay and the counters.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Logging.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>

namespace oryn {
namespace {

// Not owned: the store set here clears the pointer in its own destructor.
std::atomic<UserDefaults*> g_substitute{nullptr};
/// The shared instance, once made.
std::atomic<const UserDefaults*> g_standard{nullptr};

/// QSettings writes changed values from the event loop of its thread by itself. This
/// store decides when the file is written (at once, or by the background worker), so
/// that write, which would land on the GUI thread, is dropped.
class NoWriteFromEventLoop : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

} // namespace

struct UserDefaults::Background {
    NoWriteFromEventLoop filter;
    /// Background changes made, and how many of them are on disk.
    quint64 changed = 0;
    // Equal to `changed` when nothing is pending; with changed at 3 and written at 2, the third
    // change is not yet on disk.
    quint64 written = 0;
    /// Writes of the whole file from memory: one since a worker's snapshot makes
    /// that snapshot stale.
    quint64 syncs = 0;
    // True from the queuing of a job until that job takes its snapshot; changes made in between
    // share the job.
    bool queued = false;
    // The job queued last, kept so that flush() can wait for it.
    std::optional<Job<void>> job;
};

UserDefaults::UserDefaults(const QString& path)
    : m_background(std::make_unique<Background>())
    , m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    m_settings->installEventFilter(&m_background->filter);
}

UserDefaults::~UserDefaults()
{
    // A failed exchange writes the current value into its first argument, hence the local copy.
    // Another store standing in is left in place.
    UserDefaults* self = this;
    g_substitute.compare_exchange_strong(self, nullptr);
    flush();
}

// Forwarding is one step at most: just the shared instance forwards, and setShared() never makes
// it its own substitute. Methods call this before locking, so the two stores' mutexes are not held
// together.
UserDefaults* UserDefaults::redirected() const
{
    if (g_standard.load() != this)
        return nullptr;
    UserDefaults* substitute = g_substitute.load();
    return substitute != this ? substitute : nullptr;
}

QString UserDefaults::path() const
{
    if (UserDefaults* to = redirected())
        return to->path();
    const QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}

std::optional<QVariant> UserDefaults::lookUp(const QString& key) const
{
    if (UserDefaults* to = redirected())
        return to->lookUp(key);
    const QMutexLocker lock(&m_mutex);
    if (const auto it = m_overlay.constFind(key); it != m_overlay.constEnd())
        return QVariant(*it);
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key);
}

// Values of another type give none instead of being converted. A hand-edited line such as a=1,2
// without quotes is read by QSettings as a list, so it gives none here.
std::optional<QString> UserDefaults::text(const QString& key) const
{
    const auto value = lookUp(key);
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto value = text(key);
    // An empty optional compares unequal to both words, so a missing key falls through to none, as
    // do "yes" and "TRUE".
    if (value == u"true" || value == u"1")
        return true;
    if (value == u"false" || value == u"0")
        return false;
    return std::nullopt;
}

std::optional<qint64> UserDefaults::int64Value(const QString& key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    // Tried as an integer first because a double is exact only up to 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    const qint64 number = value->toLongLong(&ok);
    if (ok)
        return number;
    // A whole number written as a real ("3.0") still reads as an integer.
    const double real = value->toDouble(&ok);
    return ok ? exactInt64(real) : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return text(key);
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    const auto json = parseJson(value->toUtf8());
    if (!json || !json->is_array())
        return std::nullopt;
    QStringList list;
    list.reserve(static_cast<qsizetype>(json->size()));
    for (const auto& element : *json) {
        // One element of another type voids the whole list: ["a", 1] gives none, not a list
        // holding just "a".
        if (!element.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const auto value = lookUp(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::QByteArray)
        return value->toByteArray();
    // Overlay values are text, so bytes can be supplied through the overlay as UTF-8.
    if (value->typeId() == QMetaType::QString)
        return value->toString().toUtf8();
    return std::nullopt;
}

bool UserDefaults::write(const QString& key, const QVariant& value)
{
    return writeAll({{key, value}});
}

// The batch is applied under one lock and saved with one sync, so no reader sees half of it. After
// a false result the new values are still in memory and are what reads return.
bool UserDefaults::writeAll(const QList<std::pair<QString, QVariant>>& changes)
{
    if (UserDefaults* to = redirected())
        return to->writeAll(changes);
    const QMutexLocker lock(&m_mutex);
    applyLocked(changes);
    return syncLocked();
}

// The caller must hold m_mutex.
void UserDefaults::applyLocked(const QList<std::pair<QString, QVariant>>& changes)
{
    // An invalid value removes its key.
    for (const auto& [key, value] : changes) {
        if (value.isValid())
            m_settings->setValue(key, value);
        else
            m_settings->remove(key);
    }
}

// The caller must hold m_mutex, and keeps it during the disk write.
bool UserDefaults::syncLocked()
{
    // Everything in memory is written, the background changes too.
    m_settings->sync();
    ++m_background->syncs;
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcFoundation) << "could not save the defaults to" << m_settings->fileName();
        return false;
    }
    // Skipped after a failed sync, so pending background changes still count as pending and
    // flush() tries them again.
    m_background->written = m_background->changed;
    return true;
}

// The new values are visible to reads on return; only the file lags behind.
void UserDefaults::writeInBackground(const QList<std::pair<QString, QVariant>>& changes)
{
    if (UserDefaults* to = redirected())
        return to->writeInBackground(changes);
    const QMutexLocker lock(&m_mutex);
    applyLocked(changes);
    ++m_background->changed;
    // The waiting job has not taken its snapshot yet and will pick up this change too, so a burst
    // of calls costs one write.
    if (m_background->queued)
        return;
    m_background->queued = true;
    // One queue for every store: writes land in the order they were asked for. A job
    // cancelled by the application's shutdown still writes.
    m_background->job =
        JobRegistry::serial(QStringLiteral("oryn.defaults.write")).start([this](JobContext&) { writePendingValues(); });
}

// Runs on the job's thread. The lock is held to copy the values and again to put the file in
// place, but not while the side file is written, so readers do not wait for that.
void UserDefaults::writePendingValues()
{
    QList<std::pair<QString, QVariant>> values;
    QString path;
    quint64 changed = 0, syncs = 0;
    {
        const QMutexLocker lock(&m_mutex);
        // Cleared under the same lock as the snapshot: a change made after it finds no queued job
        // and starts a new one, so none is missed.
        m_background->queued = false;
        // A direct write or a flush has already saved everything.
        if (m_background->written == m_background->changed)
            return;
        changed = m_background->changed;
        syncs = m_background->syncs;
        path = m_settings->fileName();
        const QStringList keys = m_settings->allKeys();
        values.reserve(keys.size());
        for (const QString& key : keys)
            values.append({key, m_settings->value(key)});
    }
    // Written beside the store first (flushed, through a temporary file), then renamed
    // over it: a crash leaves the old file or the new one, never half of one.
    const QString beside = path + QStringLiteral(".pending");
    bool written = false;
    if (values.isEmpty()) {
        // The settings write no file for an empty store: the last key removed would
        // stay on disk.
        QFile out(beside);
        written = QDir().mkpath(QFileInfo(path).absolutePath()) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        QSettings out(beside, QSettings::IniFormat);
        // A side file left by an interrupted run would otherwise add its old keys to the new ones.
        out.clear();
        for (const auto& [key, value] : values)
            out.setValue(key, value);
        out.sync();
        written = out.status() == QSettings::NoError;
    }
    // Held from the check through the rename, so no sync can slip in between and have its newer
    // file replaced by this older snapshot.
    const QMutexLocker lock(&m_mutex);
    if (m_background->syncs != syncs) {
        // The whole file was written from memory meanwhile, these values with it.
        QFile::remove(beside);
        return;
    }
    if (!written || std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) != 0) {
        qCWarning(lcFoundation) << "could not save the defaults to" << path;
        QFile::remove(beside);
        return;
    }
    // The count from the snapshot, not the current one: if the snapshot was taken at 5 and a
    // change has since made it 6, that change stays pending.
    m_background->written = changed;
}

void UserDefaults::setBoolInBackground(const QString& key, bool value)
{
    writeInBackground({{key, value ? QStringLiteral("true") : QStringLiteral("false")}});
}

// No value removes the key, while an empty string is stored as a value.
void UserDefaults::setOrRemoveStringsInBackground(const QList<std::pair<QString, std::optional<QString>>>& changes)
{
    QList<std::pair<QString, QVariant>> values;
    values.reserve(changes.size());
    for (const auto& [key, value] : changes)
        values.append({key, value ? QVariant(*value) : QVariant()});
    writeInBackground(values);
}

// Returns true when no background change is left unsaved, either because the job wrote it or
// because the sync here did.
bool UserDefaults::flush()
{
    if (UserDefaults* to = redirected())
        return to->flush();
    std::optional<Job<void>> job;
    {
        const QMutexLocker lock(&m_mutex);
        // Copied out so that the wait happens without the lock: the job takes m_mutex itself, and
        // waiting with it held would deadlock.
        job = m_background->job;
    }
    // The queue is serial: once the last job queued has returned, every earlier one has.
    if (job)
        job->waitForFinished();
    const QMutexLocker lock(&m_mutex);
    if (m_background->written == m_background->changed)
        return true;
    // Still behind when the job's write failed or a change arrived after the wait, so the file is
    // written here on the calling thread.
    return syncLocked();
}

bool UserDefaults::setBool(const QString& key, bool value)
{
    return write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool UserDefaults::setInt64(const QString& key, qint64 value)
{
    return write(key, QString::number(value));
}

bool UserDefaults::setDouble(const QString& key, double value)
{
    if (!std::isfinite(value)) {
        qCWarning(lcFoundation) << "refused to store a non-finite number under" << key;
        return false;
    }
    // The shortest text that reads back as the same double: 0.1 is stored as "0.1", not with 17
    // digits.
    return write(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool UserDefaults::setString(const QString& key, const QString& value)
{
    return write(key, value);
}

// The list becomes one JSON text, the form stringListValue() parses, so elements may contain
// commas or quotes.
bool UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    Json array = Json::array();
    for (const QString& element : value)
        array.push_back(element.toStdString());
    // Strings always encode; only non-finite numbers can fail.
    return write(key, QString::fromUtf8(encodeJson(array, JsonStyle{.escapeSlashes = false}).value_or("[]")));
}

// Kept as a byte array, so dataValue() returns it but stringValue() gives none.
bool UserDefaults::setData(const QString& key, const QByteArray& value)
{
    return write(key, value);
}

bool UserDefaults::remove(const QString& key)
{
    return write(key, QVariant());
}

bool UserDefaults::setOrRemoveStrings(const QList<std::pair<QString, std::optional<QString>>>& changes)
{
    QList<std::pair<QString, QVariant>> values;
    values.reserve(changes.size());
    for (const auto& [key, value] : changes)
        values.append({key, value ? QVariant(*value) : QVariant()});
    return writeAll(values);
}

// An overlay value counts as present, so a key can still be found after remove().
bool UserDefaults::contains(const QString& key) const
{
    if (UserDefaults* to = redirected())
        return to->contains(key);
    const QMutexLocker lock(&m_mutex);
    return m_overlay.contains(key) || m_settings->contains(key);
}

// Overlay values live in memory and are never written to the file. They win over stored ones:
// after setBool() on the same key, reads still give the overlay's text until clearOverlay().
void UserDefaults::setOverlayValue(const QString& key, const QString& text)
{
    if (UserDefaults* to = redirected())
        return to->setOverlayValue(key, text);
    const QMutexLocker lock(&m_mutex);
    m_overlay.insert(key, text);
}

void UserDefaults::clearOverlay()
{
    if (UserDefaults* to = redirected())
        return to->clearOverlay();
    const QMutexLocker lock(&m_mutex);
    m_overlay.clear();
}

UserDefaults& UserDefaults::shared()
{
    static UserDefaults standard(defaultPath());
    // The initialiser runs once, after `standard` is built, and records its address; redirected()
    // needs that to recognise the shared instance.
    static const bool noted = (g_standard.store(&standard), true);
    (void)noted;
    return standard;
}

// Null or the shared instance itself ends the substitution. The caller keeps ownership of
// `defaults`.
void UserDefaults::setShared(UserDefaults* defaults)
{
    // The shared instance exists before anything can stand in for it.
    g_standard.store(&shared());
    g_substitute.store(defaults == g_standard.load() ? nullptr : defaults);
}

bool UserDefaults::isShared(const UserDefaults* defaults)
{
    // True for the shared instance even while a substitute stands in for it, and for the
    // substitute as well.
    return defaults && (defaults == &shared() || defaults == g_substitute.load());
}

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ORYN/defaults.ini");
}

QString UserDefaults::legacyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ORYN/ORYN.conf");
}

// Returns the keys copied. Without an old file no marker is set, so a later call looks again.
QStringList UserDefaults::migrateOnce(const QString& legacyPath)
{
    if (UserDefaults* to = redirected())
        return to->migrateOnce(legacyPath);
    const QString marker = QString::fromLatin1(kLegacyMigratedKey);
    // contains() takes the lock itself, so this check comes before the lock below.
    if (contains(marker) || !QFileInfo(legacyPath).isFile())
        return {};
    QSettings legacy(legacyPath, QSettings::IniFormat);
    if (legacy.status() != QSettings::NoError) {
        qCWarning(lcFoundation) << "could not read the old settings file" << legacyPath;
        return {};
    }
    QStringList copied;
    const QMutexLocker lock(&m_mutex);
    for (const QString& key : legacy.allKeys()) {
        // A value already in this store wins over the old one.
        if (m_settings->contains(key))
            continue;
        // The old file was written through QSettings' own types; this store keeps text
        // (see the class comment), bytes, or a JSON array for a list.
        const QVariant value = legacy.value(key);
        switch (value.typeId()) {
        case QMetaType::QByteArray: m_settings->setValue(key, value.toByteArray()); break;
        case QMetaType::QStringList: {
            Json array = Json::array();
            for (const QString& element : value.toStringList())
                array.push_back(element.toStdString());
            m_settings->setValue(
                key, QString::fromUtf8(encodeJson(array, JsonStyle{.escapeSlashes = false}).value_or("[]")));
            break;
        }
        // Text is what the typed readers expect: a Bool becomes "true" or "false", the Int 5
        // becomes "5".
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double: m_settings->setValue(key, value.toString()); break;
        // This continue belongs to the for loop, so the key is not reported as copied.
        default: qCWarning(lcFoundation) << "left an old setting of an unknown kind behind:" << key; continue;
        }
        copied.append(key);
    }
    // Set even when nothing was copied, and saved in the same sync as the copied values.
    m_settings->setValue(marker, QStringLiteral("true"));
    syncLocked();
    return copied;
}

} // namespace oryn
