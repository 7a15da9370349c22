#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedValue;

/// Interface texts in more than one language: the active locale (kept under
/// "oryn.i18n.v1", "en" until set), its table of texts and the fallback table
/// ("en"). Tables are JSON objects of text by key, one file per locale named
/// `<locale>.json` in the tables folder (the compiled-in ":/i18n" by default).
///
/// A lookup tries the active table, then the fallback, then gives the key itself.
/// A locale name is letters, digits, "-" and "_" only (at most 32), so a stored
/// value never steers where a table is read from; a table that is missing or does
/// not read as an object of texts counts as empty, with one log line.
///
/// Main thread only; a change of the active locale emits changed().
class I18nLoader : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kFallbackLocale = "en";
    static constexpr qint64 kTableCap = 4 * 1024 * 1024;

    explicit I18nLoader(UserDefaults& defaults, QString tablesFolder = QStringLiteral(":/i18n"),
                        QObject* parent = nullptr);
    ~I18nLoader() override;

    const QString& activeLocale() const;
    /// False when `locale` is not a valid locale name (nothing changes) or could not be saved.
    bool setActiveLocale(const QString& locale);

    QString text(const QString& key) const;

    static bool isValidLocaleName(const QString& locale);

Q_SIGNALS:
    void changed();

private:
    QHash<QString, QString> readTable(const QString& locale) const;

    QString m_folder;
    std::unique_ptr<PersistedValue<QString>> m_locale;
    QHash<QString, QString> m_strings;
    QHash<QString, QString> m_fallbackStrings;
};

} // namespace oryn
