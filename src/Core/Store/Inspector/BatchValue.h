#pragma once

#include <QList>

#include <functional>
#include <optional>

namespace oryn {

/// One attribute over a selection of clips: the value they all share, or "mixed"
/// when at least two differ. An empty selection shares nothing and is not mixed.
template <class T>
struct BatchValue {
    std::optional<T> common; ///< set when every clip holds this same value
    bool mixed = false;

    bool operator==(const BatchValue&) const = default;

    /// Folds `read` over `items`.
    template <class Item>
    static BatchValue of(const QList<Item>& items, const std::function<T(const Item&)>& read)
    {
        BatchValue result;
        for (const Item& item : items) {
            const T value = read(item);
            if (!result.common) {
                result.common = value;
            } else if (!(*result.common == value)) {
                result.common.reset();
                result.mixed = true;
                break;
            }
        }
        return result;
    }
};

} // namespace oryn
