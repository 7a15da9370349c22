#pragma once

namespace oryn {

/// An AI draft plan waiting for review. The editor store only holds it; the
/// planner fills in its contents.
struct AIEditPlan {
    bool operator==(const AIEditPlan&) const = default;
};

} // namespace oryn
