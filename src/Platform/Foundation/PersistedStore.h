#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PersistedKey.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLoggingCategory;

namespace oryn {

class UserDefaults;

/// What PersistedValue and PersistedList share: where the value lives, its
/// version, and the rules for stored data this build cannot use.
///
/// The value lives under its key in the user defaults, or in a file named after
/// the key in a folder (written atomically). Loading never writes. Rules:
///  - a value stored by a newer version is kept aside under
///    `<name>.fromVersion<N>`, logged, and the defaults are used;
///  - a value whose upgrade fails (an error or an exception) is kept aside the
///    same way; nothing is written at load, so the stored value is untouched;
///  - a value that is not readable JSON (or not an array, for a list) is kept
///    aside under `<name>.unreadable`; for a list whose text the reader refuses
///    because of some of its elements, the elements that read on their own are
///    used all the same (the whole text still goes aside);
///  - a value larger than the key's `maxStoredBytes` is kept aside unread under
///    `<name>.tooLarge`.
/// A copy set aside is written just before the first save replaces the stored
/// value, and never over another copy with different bytes (a numbered name is
/// used instead), so nothing stored is ever lost by a save.
///
/// Main thread only; changed() fires once per change that altered the value.
class PersistedStore : public QObject {
    Q_OBJECT

public:
    const PersistedKey& key() const { return m_key; }
    /// The name under which the stored value will be (or was) kept aside, when it
    /// could not be used.
    const std::optional<QString>& asideName() const { return m_asideName; }

Q_SIGNALS:
    void changed();

protected:
    /// In the user defaults (not owned; it must outlive the store).
    PersistedStore(UserDefaults& defaults, PersistedKey key, const QLoggingCategory& category, QObject* parent);
    /// In the file `<folder>/<key name>`.
    PersistedStore(QString folder, PersistedKey key, const QLoggingCategory& category, QObject* parent);
    ~PersistedStore() override;

    /// Reads the stored array (or object, for PersistedShape::object: each member
    /// handed over as a one-member object), calling `read` for each element in
    /// stored order; an element `read` refuses is logged and kept to be written
    /// back unchanged.
    void loadList(const std::function<JsonStatus(const Json&)>& read);
    /// Reads the stored value with `read`; a refusal keeps the value aside.
    void loadValue(const std::function<JsonStatus(const Json&)>& read);
    /// Stores the kept unreadable elements followed by `count` elements made by
    /// `element` (for an object, one-member objects; a kept member whose name a
    /// readable one takes is replaced by it for good). False, with a log line and the stored value untouched, when
    /// encoding or writing fails.
    bool saveList(qsizetype count, const std::function<Json(qsizetype)>& element);
    bool saveValue(const std::function<Json()>& value);
    /// Removes the stored value (and its version), after keeping aside what could
    /// not be used. False, with a log line, when it could not.
    bool removeStored();

    qsizetype unreadableElementCount() const { return m_unreadable.size(); }

private:
    std::optional<QByteArray> read(const QString& name) const;
    bool write(const QString& name, const QByteArray& bytes, PersistedForm form);
    /// The stored JSON brought up to this build's version, or none (nothing
    /// stored, or kept aside).
    /// With `elements` (a list), a text the reader refuses as a whole still gives
    /// the elements that read on their own; the text is kept aside all the same.
    std::optional<Json> loadTree(bool elements);
    void setAside(const QString& suffix, const QByteArray& bytes, const QString& why,
                  const QString& consequence = QStringLiteral("the defaults are used"));
    bool writeAsideCopy();
    bool store(const Json& tree);
    QString prefix() const;

    UserDefaults* m_defaults = nullptr;
    QString m_folder;
    PersistedKey m_key;
    const QLoggingCategory& m_category;
    /// Compact JSON text of each list element that did not read, in stored order.
    QList<QByteArray> m_unreadable;
    /// The stored bytes that could not be used, until they are copied aside.
    std::optional<QByteArray> m_aside;
    std::optional<QString> m_asideName;
    /// Set when a stored file exists but could not be read (mutable: found while reading).
    mutable bool m_unwritable = false;
};

} // namespace oryn
