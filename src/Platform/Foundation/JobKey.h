#pragma once

#include <QString>

namespace oryn {

/// Whom a job works for and what it does: the id of what it belongs to (a clip, an
/// asset, a project) and its kind ("proxy", "sceneCuts"). The jobs of one owner are
/// listed and cancelled together when it goes (a clip deleted, a project closed).
/// A job started without one has an empty owner and belongs to no one.
struct JobKey {
    QString owner;
    QString kind;

    bool operator==(const JobKey&) const = default;
    /// Whether this key names the job of `key`: the same owner, and the same kind
    /// unless this key's kind is empty (every kind of that owner).
    bool covers(const JobKey& key) const
    {
        return !owner.isEmpty() && owner == key.owner && (kind.isEmpty() || kind == key.kind);
    }
};

} // namespace oryn
