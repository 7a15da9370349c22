#pragma once

#include "Platform/Foundation/PersistedStore.h"

#include <QList>

#include <utility>

namespace oryn {

// The scalar readers and writers live in JsonCodec.h, which a file that makes a
// PersistedList includes; declared here so the template finds them for lists of
// plain values (records are found beside their type).
JsonStatus fromJson(const Json& j, QString& out);
Json toJson(const QString& value);

/// A list of records kept under one versioned key (see PersistedStore for where
/// and for the rules on data this build cannot use).
///
/// Loads in its constructor. An element that does not read is logged and kept
/// verbatim: every save writes those elements back ahead of the readable ones, so
/// the stored list never holds fewer elements than were read. Every change saves
/// at once and emits changed(); a change that alters nothing does neither.
///
/// T needs `toJson(const T&)`, `fromJson(const Json&, T&)` and `operator==`. The
/// file that constructs or changes the list includes JsonCodec.h. A key of
/// PersistedShape::object keeps the list as one JSON object: T is then a
/// PersistedMember, one member each.
template <class T>
class PersistedList : public PersistedStore {
public:
    PersistedList(UserDefaults& defaults, PersistedKey key, const QLoggingCategory& category, QObject* parent = nullptr)
        : PersistedStore(defaults, std::move(key), category, parent)
    {
        load();
    }
    PersistedList(QString folder, PersistedKey key, const QLoggingCategory& category, QObject* parent = nullptr)
        : PersistedStore(std::move(folder), std::move(key), category, parent)
    {
        load();
    }

    const QList<T>& items() const { return m_items; }
    /// Elements kept as stored because they could not be read.
    qsizetype unreadableCount() const { return unreadableElementCount(); }

    // The changes are true once the list is stored (or nothing changed); false,
    // logged, when it could not be written: the list is still used for this run.

    /// Replaces the whole list.
    bool set(QList<T> items)
    {
        if (items == m_items)
            return true;
        m_items = std::move(items);
        return commit();
    }
    bool append(T item)
    {
        m_items.append(std::move(item));
        return commit();
    }
    /// Replaces the first element `matches` accepts, or appends `item`.
    template <class Match>
    bool replaceOrAppend(T item, Match matches)
    {
        for (T& existing : m_items) {
            if (matches(existing)) {
                if (existing == item)
                    return true;
                existing = std::move(item);
                return commit();
            }
        }
        return append(std::move(item));
    }
    /// Removes every element. With no unreadable element kept, the stored value is
    /// removed too (the next start finds nothing stored); otherwise the kept
    /// elements are written alone, so they are still not lost.
    bool clear()
    {
        if (unreadableElementCount() > 0) {
            if (m_items.isEmpty())
                return true;
            m_items.clear();
            return commit();
        }
        const bool had = !m_items.isEmpty();
        m_items.clear();
        const bool removed = removeStored();
        if (had)
            Q_EMIT changed();
        return removed;
    }
    /// Removes every element `matches` accepts; returns how many.
    template <class Match>
    qsizetype removeIf(Match matches)
    {
        const qsizetype removed = m_items.removeIf(matches);
        if (removed > 0)
            commit();
        return removed;
    }

private:
    void load()
    {
        loadList([this](const Json& element) {
            T item{};
            auto status = fromJson(element, item);
            if (status)
                m_items.append(std::move(item));
            return status;
        });
    }
    bool commit()
    {
        const bool saved = saveList(m_items.size(), [this](qsizetype i) { return toJson(m_items.at(i)); });
        Q_EMIT changed();
        return saved;
    }

    QList<T> m_items;
};

/// One element of a list kept as a JSON object (PersistedShape::object): the
/// member's name and its value. Reads from and writes to a one-member object.
template <class V>
struct PersistedMember {
    QString name;
    V value{};
    bool operator==(const PersistedMember&) const = default;
};

// J is Json: a parameter, so that the tree's full type is needed only where a
// list of members is made (JsonCodec.h is included there).
template <class V, class J>
JsonStatus fromJson(const J& j, PersistedMember<V>& out)
{
    if (!j.is_object() || j.size() != 1)
        return std::unexpected(jsonError(QStringLiteral("not one member")));
    const auto member = j.begin();
    out.name = QString::fromStdString(member.key());
    if (auto status = fromJson(member.value(), out.value); !status)
        return std::unexpected(status.error().within(out.name));
    return {};
}

template <class V, class J = Json>
J toJson(const PersistedMember<V>& member)
{
    J j = J::object();
    j[member.name.toStdString()] = toJson(member.value);
    return j;
}

} // namespace oryn
