#include "Platform/Foundation/PersistedStore.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/JsonElementSalvage.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace oryn {

namespace {

/// Settings and small lists; anything larger is not one of ours.
constexpr qint64 kStoredValueCap = 64LL * 1024 * 1024;

} // namespace

PersistedStore::PersistedStore(UserDefaults& defaults, PersistedKey key, const QLoggingCategory& category,
                               QObject* parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_key(std::move(key))
    , m_category(category)
{
}

PersistedStore::PersistedStore(QString folder, PersistedKey key, const QLoggingCategory& category, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_key(std::move(key))
    , m_category(category)
{
}

PersistedStore::~PersistedStore() = default;

QString PersistedStore::prefix() const
{
    return QStringLiteral("ORYN/%1:").arg(m_key.component);
}

std::optional<QByteArray> PersistedStore::read(const QString& name) const
{
    if (m_defaults)
        return m_defaults->dataValue(name);
    const QString path = QDir(m_folder).filePath(name);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto bytes = RegularFile::read(path, kStoredValueCap, m_folder);
    if (!bytes) {
        qCCritical(m_category).noquote() << prefix() << "Failed to read" << path << "—" << bytes.error().message();
        // A file that is there but cannot be read is never replaced: this run
        // keeps its changes in memory only.
        m_unwritable = true;
        return QByteArray();
    }
    return *bytes;
}

bool PersistedStore::write(const QString& name, const QByteArray& bytes, PersistedForm form)
{
    if (m_defaults) {
        const bool written = form == PersistedForm::text ? m_defaults->setString(name, QString::fromUtf8(bytes))
                                                         : m_defaults->setData(name, bytes);
        if (!written)
            qCCritical(m_category).noquote() << prefix() << "Failed to save" << m_key.what;
        return written;
    }
    const QString path = QDir(m_folder).filePath(name);
    if (auto written = AtomicFile::write(path, bytes, AtomicFile::ParentFolder::create); !written) {
        qCCritical(m_category).noquote() << prefix() << "Failed to save" << m_key.what << "—"
                                         << written.error().message();
        return false;
    }
    return true;
}

void PersistedStore::setAside(const QString& suffix, const QByteArray& bytes, const QString& why,
                              const QString& consequence)
{
    // The first free name, or one that already holds these very bytes.
    QString name = m_key.name + suffix;
    for (int n = 2;; ++n) {
        const auto existing = read(name);
        if (!existing || *existing == bytes)
            break;
        name = m_key.name + suffix + QStringLiteral(".%1").arg(n);
    }
    m_aside = bytes;
    m_asideName = name;
    qCCritical(m_category).noquote() << prefix()
                                     << QStringLiteral("%1; the stored %2 are kept as they are, under %3 before the "
                                                       "next save, and %4")
                                            .arg(why, m_key.what, name, consequence);
}

std::optional<Json> PersistedStore::loadTree(bool elements)
{
    m_unreadable.clear();
    m_aside.reset();
    m_asideName.reset();
    const auto data = read(m_key.name);
    if (!data)
        return std::nullopt;
    if (m_key.maxStoredBytes > 0 && data->size() > m_key.maxStoredBytes) {
        setAside(QStringLiteral(".tooLarge"), *data,
                 QStringLiteral("Failed to decode %1 — the stored value is %2 bytes, more than %3")
                     .arg(m_key.what)
                     .arg(data->size())
                     .arg(m_key.maxStoredBytes));
        return std::nullopt;
    }

    int version = 1;
    if (const auto stored = read(m_key.versionName())) {
        bool ok = false;
        version = QString::fromUtf8(*stored).trimmed().toInt(&ok);
        if (!ok || version < 1) {
            setAside(
                QStringLiteral(".unreadable"), *data,
                QStringLiteral("The version of %1 is unreadable (%2)").arg(m_key.name, QString::fromUtf8(*stored)));
            return std::nullopt;
        }
    }
    if (version > m_key.version) {
        setAside(QStringLiteral(".fromVersion%1").arg(version), *data,
                 QStringLiteral("%1 was stored by a newer version (%2; this one reads up to %3)")
                     .arg(m_key.name)
                     .arg(version)
                     .arg(m_key.version));
        return std::nullopt;
    }

    auto tree = parseJson(*data);
    if (!tree && elements) {
        // One element the reader refuses must not cost the user every other one: the
        // elements that read alone are used (and saved), the whole text is kept aside.
        if (auto salvaged = JsonElementSalvage::salvage(*data, m_key.shape == PersistedShape::object)) {
            setAside(QStringLiteral(".unreadable"), *data,
                     QStringLiteral("Failed to decode %1 of the %2 — %3")
                         .arg(salvaged->leftOut)
                         .arg(m_key.what, tree.error().message()),
                     QStringLiteral("the %1 that read are used").arg(salvaged->tree.size()));
            tree = std::move(salvaged->tree);
        }
    }
    if (!tree) {
        setAside(QStringLiteral(".unreadable"), *data,
                 QStringLiteral("Failed to decode %1 — %2").arg(m_key.what, tree.error().message()));
        return std::nullopt;
    }
    Json value = std::move(*tree);
    for (int from = version; from < m_key.version; ++from) {
        const auto step = static_cast<qsizetype>(from - 1);
        QString failure;
        if (step >= m_key.upgrades.size() || !m_key.upgrades.at(step)) {
            failure = QStringLiteral("no upgrade step");
        } else {
            try {
                auto upgraded = m_key.upgrades.at(step)(value);
                if (upgraded)
                    value = std::move(*upgraded);
                else
                    failure = upgraded.error().message();
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            } catch (...) {
                failure = QStringLiteral("unknown exception");
            }
        }
        if (!failure.isEmpty()) {
            setAside(QStringLiteral(".fromVersion%1").arg(version), *data,
                     QStringLiteral("Failed to upgrade %1 from version %2 to %3 — %4")
                         .arg(m_key.name)
                         .arg(from)
                         .arg(from + 1)
                         .arg(failure));
            return std::nullopt;
        }
    }
    return value;
}

void PersistedStore::loadList(const std::function<JsonStatus(const Json&)>& read)
{
    auto tree = loadTree(true);
    if (!tree)
        return;
    const bool members = m_key.shape == PersistedShape::object;
    if (members ? !tree->is_object() : !tree->is_array()) {
        // Stored bytes, not the upgraded tree: what is kept aside is what was there.
        setAside(QStringLiteral(".unreadable"), this->read(m_key.name).value_or(QByteArray()),
                 QStringLiteral("Failed to decode %1 — not an %2")
                     .arg(m_key.what, members ? QStringLiteral("object") : QStringLiteral("array")));
        return;
    }
    qsizetype index = 0;
    for (auto it = tree->begin(); it != tree->end(); ++it) {
        Json element;
        if (members)
            element[it.key()] = it.value();
        else
            element = *it;
        if (auto status = read(element); !status) {
            const JsonError where = members ? status.error() : status.error().within(index);
            qCCritical(m_category).noquote()
                << prefix() << QStringLiteral("Failed to decode one of the %1, kept as stored —").arg(m_key.what)
                << where.message();
            // Re-encoding a parsed element cannot fail: the parser admits finite numbers only.
            m_unreadable.append(encodeJson(element).value_or(QByteArray("null")));
        }
        ++index;
    }
}

void PersistedStore::loadValue(const std::function<JsonStatus(const Json&)>& read)
{
    // A value kept as one member per entry is a list in all but name.
    auto tree = loadTree(m_key.shape == PersistedShape::object);
    if (!tree)
        return;
    if (auto status = read(*tree); !status)
        setAside(QStringLiteral(".unreadable"), this->read(m_key.name).value_or(QByteArray()),
                 QStringLiteral("Failed to decode %1 — %2").arg(m_key.what, status.error().message()));
}

bool PersistedStore::writeAsideCopy()
{
    if (!m_aside)
        return true;
    if (!write(*m_asideName, *m_aside, m_key.form))
        return false;
    if (const auto version = read(m_key.versionName()))
        write(*m_asideName + QStringLiteral(".version"), *version, PersistedForm::text);
    qCWarning(m_category).noquote()
        << prefix()
        << QStringLiteral("The stored %1 that could not be used are kept under %2").arg(m_key.what, *m_asideName);
    m_aside.reset();
    return true;
}

bool PersistedStore::store(const Json& tree)
{
    const auto data = encodeJson(tree, m_key.style);
    if (!data) {
        qCCritical(m_category).noquote() << prefix() << QStringLiteral("Failed to encode %1 —").arg(m_key.what)
                                         << data.error().message();
        return false;
    }
    if (m_unwritable) {
        qCCritical(m_category).noquote()
            << prefix() << QStringLiteral("The stored %1 could not be read; changes are not saved").arg(m_key.what);
        return false;
    }
    // Never replace a value that is not safely kept aside first.
    if (!writeAsideCopy())
        return false;
    if (!write(m_key.name, *data, m_key.form))
        return false;
    const bool hasVersion = read(m_key.versionName()).has_value();
    if (m_key.version > 1 || hasVersion)
        write(m_key.versionName(), QByteArray::number(m_key.version), PersistedForm::text);
    return true;
}

bool PersistedStore::saveList(qsizetype count, const std::function<Json(qsizetype)>& element)
{
    if (m_key.shape == PersistedShape::object) {
        // Members: a readable element saved under the name of a kept one replaces it.
        std::vector<std::pair<std::string, Json>> readable;
        std::set<std::string> names;
        for (qsizetype i = 0; i < count; ++i) {
            const Json one = element(i);
            for (auto it = one.begin(); it != one.end(); ++it) {
                names.insert(it.key());
                readable.emplace_back(it.key(), it.value());
            }
        }
        QList<QByteArray> kept;
        Json all = Json::object();
        for (const QByteArray& text : std::as_const(m_unreadable)) {
            const Json one = parseJson(text).value_or(Json::object());
            if (one.is_object() && one.size() == 1 && names.contains(one.begin().key()))
                continue;
            kept.append(text);
            for (auto it = one.begin(); it != one.end(); ++it)
                all[it.key()] = it.value();
        }
        for (auto& [name, value] : readable)
            all[name] = std::move(value);
        const bool stored = store(all);
        if (stored)
            m_unreadable = std::move(kept);
        return stored;
    }
    Json all = Json::array();
    for (const QByteArray& text : std::as_const(m_unreadable))
        all.push_back(parseJson(text).value_or(Json()));
    for (qsizetype i = 0; i < count; ++i)
        all.push_back(element(i));
    return store(all);
}

bool PersistedStore::saveValue(const std::function<Json()>& value)
{
    return store(value());
}

bool PersistedStore::removeStored()
{
    if (m_unwritable) {
        qCCritical(m_category).noquote()
            << prefix() << QStringLiteral("The stored %1 could not be read; it is not removed").arg(m_key.what);
        return false;
    }
    // What could not be used is still kept aside before the stored value goes.
    if (!writeAsideCopy())
        return false;
    if (m_defaults) {
        const bool removed = m_defaults->remove(m_key.name);
        return m_defaults->remove(m_key.versionName()) && removed;
    }
    const QDir folder(m_folder);
    for (const QString& name : {m_key.name, m_key.versionName()}) {
        if (QFileInfo::exists(folder.filePath(name)) && !QFile::remove(folder.filePath(name))) {
            qCCritical(m_category).noquote() << prefix() << "Failed to remove" << folder.filePath(name);
            return false;
        }
    }
    return true;
}

} // namespace oryn
