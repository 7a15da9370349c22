#pragma once

#include "Platform/Foundation/PersistedStore.h"

#include <utility>

namespace oryn {

/// One value kept under a versioned key (see PersistedStore for where and for the
/// rules on data this build cannot use): loads in its constructor, falling back to
/// the given defaults when nothing usable is stored; every change saves at once and
/// emits changed(); a change that alters nothing does neither.
///
/// T needs `toJson(const T&)`, `fromJson(const Json&, T&)` and `operator==`. The
/// file that constructs or changes the value includes JsonCodec.h.
template <class T>
class PersistedValue : public PersistedStore {
public:
    PersistedValue(UserDefaults& defaults, PersistedKey key, T fallback, const QLoggingCategory& category,
                   QObject* parent = nullptr)
        : PersistedStore(defaults, std::move(key), category, parent)
        , m_value(std::move(fallback))
    {
        load();
    }
    PersistedValue(QString folder, PersistedKey key, T fallback, const QLoggingCategory& category,
                   QObject* parent = nullptr)
        : PersistedStore(std::move(folder), std::move(key), category, parent)
        , m_value(std::move(fallback))
    {
        load();
    }

    const T& value() const { return m_value; }
    /// True once the value is stored (or was already); false, logged, when it could
    /// not be written: the value is still used for this run.
    bool set(T value)
    {
        if (value == m_value)
            return true;
        m_value = std::move(value);
        const bool saved = saveValue([this] { return toJson(m_value); });
        Q_EMIT changed();
        return saved;
    }

    /// Takes `value` and removes the stored one, so the next start uses its fallback
    /// (for a setting the user clears rather than sets).
    bool reset(T value)
    {
        const bool same = value == m_value;
        m_value = std::move(value);
        const bool removed = removeStored();
        if (!same)
            Q_EMIT changed();
        return removed;
    }

private:
    void load()
    {
        loadValue([this](const Json& stored) {
            T read = m_value;
            auto status = fromJson(stored, read);
            if (status)
                m_value = std::move(read);
            return status;
        });
    }

    T m_value;
};

} // namespace oryn
