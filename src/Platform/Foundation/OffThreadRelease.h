#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

/// Frees large plain values (a timeline's clips, an undo history, cached pictures)
/// on a worker, so that the thread that lets go of them does not spend a frame
/// handing their memory back. Only values whose destruction touches nothing but
/// their own data belong here: no QObject, no QPixmap, nothing that calls back.
namespace oryn::OffThreadRelease {

/// Destroys `piece` (and so whatever it holds) on the release queue's thread.
void destroyThere(std::function<void()> piece);

/// Takes `values` over and destroys them together on the release queue's thread.
/// Moving the values costs the caller next to nothing.
template <class... Values>
void release(Values&&... values)
{
    static_assert((!std::is_lvalue_reference_v<Values> && ...), "pass the values by std::move");
    auto held = std::make_shared<std::tuple<std::decay_t<Values>...>>(std::forward<Values>(values)...);
    destroyThere([held = std::move(held)]() mutable { held.reset(); });
}

/// Waits until every value handed over so far has been destroyed (tests, shutdown).
void waitForReleased();

} // namespace oryn::OffThreadRelease
