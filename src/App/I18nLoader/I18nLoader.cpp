/*
 * Holds two key-to-text tables in memory, the active locale's and the fallback's, and answers
 * lookups from them. The constructor reads both; a switch replaces only the active one, stores the
 * name and then emits changed(). A stored or requested locale name must pass the same character
 * check before it becomes part of a path. One reader serves every table and turns a failure into
 * an empty one, so lookups then fall through to the next step.
 */
#include "App/I18nLoader/I18nLoader.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace, so this function stands before oryn opens.
static void initI18nTables()
{
    Q_INIT_RESOURCE(I18nTables);
}

namespace oryn {

I18nLoader::I18nLoader(UserDefaults& defaults, QString tablesFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(tablesFolder))
    , m_locale(std::make_unique<PersistedValue<QString>>(defaults, PersistedKeys::i18n(),
                                                         QString::fromLatin1(kFallbackLocale), lcHubFeatures()))
{
    // Has to run before the first readTable, which may open a ":/" path from these resources.
    initI18nTables();
    m_fallbackStrings = readTable(QString::fromLatin1(kFallbackLocale));
    if (!isValidLocaleName(activeLocale())) {
        qCWarning(lcHubFeatures).noquote() << "ORYN/I18nLoader: Ignored the stored locale" << activeLocale();
        m_locale->reset(QString::fromLatin1(kFallbackLocale));
    }
    m_strings = readTable(activeLocale());
}

I18nLoader::~I18nLoader() = default;

const QString& I18nLoader::activeLocale() const
{
    return m_locale->value();
}

bool I18nLoader::setActiveLocale(const QString& locale)
{
    if (!isValidLocaleName(locale))
        return false;
    if (locale == activeLocale())
        return true;
    // The texts are swapped before changed() goes out, so a slot calling text() already gets the
    // new ones. The signal follows even when saving fails; only the return value tells.
    m_strings = readTable(locale);
    const bool saved = m_locale->set(locale);
    Q_EMIT changed();
    return saved;
}

QString I18nLoader::text(const QString& key) const
{
    if (auto found = m_strings.constFind(key); found != m_strings.constEnd())
        return *found;
    if (auto found = m_fallbackStrings.constFind(key); found != m_fallbackStrings.constEnd())
        return *found;
    return key;
}

bool I18nLoader::isValidLocaleName(const QString& locale)
{
    // Dots and slashes are refused, so a name like "../x" cannot lead out of the tables folder.
    if (locale.isEmpty() || locale.size() > 32)
        return false;
    return std::ranges::all_of(locale, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

QHash<QString, QString> I18nLoader::readTable(const QString& locale) const
{
    const QString path = m_folder + QLatin1Char('/') + locale + QStringLiteral(".json");
    QByteArray bytes;
    if (path.startsWith(u':')) {
        // Compiled-in tables are ours; they are not files on disk.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcHubFeatures).noquote() << "ORYN/I18nLoader: No table for the locale" << locale;
            return {};
        }
        // One byte past the cap is enough to spot an oversized table: with 4194304 allowed, a
        // longer one yields 4194305 bytes and is refused below.
        bytes = file.read(kTableCap + 1);
    } else {
        auto read = RegularFile::read(path, kTableCap, m_folder);
        if (!read) {
            qCWarning(lcHubFeatures).noquote()
                << "ORYN/I18nLoader: No table for the locale" << locale << "—" << read.error().message();
            return {};
        }
        bytes = std::move(*read);
    }
    auto table = decodeValue<QMap<QString, QString>>(bytes);
    if (!table || bytes.size() > kTableCap) {
        qCWarning(lcHubFeatures).noquote() << "ORYN/I18nLoader: Failed to decode the table of" << locale << "—"
                                           << (table ? QStringLiteral("too large") : table.error().message());
        return {};
    }
    QHash<QString, QString> out;
    for (auto it = table->cbegin(); it != table->cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace oryn
