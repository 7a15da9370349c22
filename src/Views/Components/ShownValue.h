#pragma once

#include <optional>

namespace oryn {

/// What a group of controls last showed, so that a view's sync re-applies style
/// sheets, icons and menus only when their inputs changed: re-applying a style
/// sheet re-polishes the widget and its children even when the sheet is the same,
/// and a window of many views syncs on every change of the store.
template <class T>
class ShownValue {
public:
    /// True when `now` differs from what was shown (or nothing was shown yet); `now`
    /// is then what is shown.
    bool update(const T& now)
    {
        if (m_value && *m_value == now)
            return false;
        m_value = now;
        return true;
    }
    /// Makes the next update() report a change.
    void reset() { m_value.reset(); }

private:
    std::optional<T> m_value;
};

} // namespace oryn
