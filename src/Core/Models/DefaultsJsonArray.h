#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLoggingCategory;

namespace oryn {

class UserDefaults;

/// A list a store keeps in the user defaults as one JSON array, read element by
/// element so that one damaged entry never costs the user the others.
///
/// An element that does not read is logged, left out of the store's list and kept
/// verbatim here; every save writes those elements back ahead of the store's own,
/// so the stored array never shrinks by what could not be read. A stored value
/// that is not a JSON array at all is copied once under `backupKey()` before the
/// first save replaces it.
///
/// Log lines name the component and the list: "ORYN/<component>: Failed to decode
/// <what> — <reason>".
class DefaultsJsonArray {
public:
    DefaultsJsonArray(UserDefaults& defaults, QString key, QString component, QString what,
                      const QLoggingCategory& category);

    /// Reads the stored array, calling `read` for each element in stored order.
    /// False when a value is stored but is not a readable JSON array.
    bool load(const std::function<JsonStatus(const Json&)>& read);

    /// Stores `elements` (a JSON array) behind the kept unreadable elements. False,
    /// with a log line and the stored value untouched, when encoding fails.
    bool save(const Json& elements);

    qsizetype unreadableCount() const { return m_unreadable.size(); }
    const QString& key() const { return m_key; }
    QString backupKey() const { return m_key + QStringLiteral(".unreadable"); }

private:
    UserDefaults& m_defaults;
    QString m_key;
    QString m_component;
    QString m_what;
    const QLoggingCategory& m_category;
    /// Compact JSON text of each element that did not read, in stored order.
    QList<QByteArray> m_unreadable;
    /// The whole stored value, when it was not an array, until it has been backed up.
    std::optional<QByteArray> m_damaged;
};

/// Copies a stored value that could not be read to `<key>.unreadable` unless a copy
/// is already there, so a store may overwrite `key` without losing it.
void keepUnreadableCopy(UserDefaults& defaults, const QString& key, const QByteArray& data,
                        const QLoggingCategory& category, const QString& component);

} // namespace oryn
