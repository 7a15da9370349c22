#pragma once

#include <QHash>

#include <memory>

namespace oryn {

class UserDefaults;

namespace SharedPerDefaults {

/// The one `T` over `defaults`, made on first use and shared by everyone who asks
/// while any of them still holds it; afterwards the next ask makes a new one (so a
/// defaults object made later at the same address never meets a stale store).
/// Main thread only.
template <class T>
std::shared_ptr<T> of(UserDefaults& defaults)
{
    static QHash<const UserDefaults*, std::weak_ptr<T>> made;
    if (auto existing = made.value(&defaults).lock())
        return existing;
    auto store = std::make_shared<T>(defaults);
    made.insert(&defaults, store);
    return store;
}

} // namespace SharedPerDefaults

} // namespace oryn
