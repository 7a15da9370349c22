#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace oryn {

/// A count as people read one: "1 clip", "2 clips", "0 clips". The one way every
/// panel, status and toast writes how many of something there are, so no text says
/// "1 clips".
namespace CountText {

/// The count, a space and the noun, which takes its plural form unless the count is
/// exactly 1 (or −1). The plural is the noun's regular one ("clips", "matches",
/// "entries", "days") unless `plural` is given ("1 child", "2 children" from
/// `of(n, u"child", u"children")`). A noun of several words takes the plural on its
/// last ("2 color effects").
QString of(qint64 count, QStringView noun, QStringView plural = {});

/// The noun alone, in the form the count takes ("clip" for 1, "clips" otherwise).
QString noun(qint64 count, QStringView noun, QStringView plural = {});

/// The word that agrees with the count: `one` for exactly 1 (or −1), `other` for any
/// other count ("is"/"are", "was"/"were", "it was"/"they were").
QString verb(qint64 count, QStringView one, QStringView other);

} // namespace CountText

} // namespace oryn
