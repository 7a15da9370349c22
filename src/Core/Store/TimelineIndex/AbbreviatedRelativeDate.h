#pragma once

#include <QDateTime>
#include <QString>

namespace oryn {

/// Says how long ago (or how far ahead) a moment is, in the abbreviated English
/// units a list row has room for: "12 sec. ago", "5 min. ago", "2 hr. ago",
/// "3 days ago", "2 wk. ago", "4 mo. ago", "1 yr. ago", or "in 5 min." for a
/// moment ahead of now. The largest whole unit is used; counts are truncated.
class AbbreviatedRelativeDate {
public:
    /// The one instance every version row uses.
    static const AbbreviatedRelativeDate& shared();

    QString text(const QDateTime& moment, const QDateTime& now) const;

private:
    AbbreviatedRelativeDate() = default;
};

} // namespace oryn
