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
/// file that constructs or changes the list includes JsonCodec.h.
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

} // namespace oryn
