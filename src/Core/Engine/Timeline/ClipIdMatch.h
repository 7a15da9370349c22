#pragma once

#include <QStringView>

#include <cstring>

namespace oryn {

/// Equal clip ids, told by their length and then their characters compared as
/// bytes. The walks that look one id up among every clip of a long storyline
/// compare thousands of ids of one length ("clip-1234" against "clip-5678");
/// the string class's general comparison, out of line and ordering as it goes,
/// is most of such a walk.
inline bool sameIdText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    return a.data() == b.data() || std::memcmp(a.data(), b.data(), std::size_t(n) * sizeof(QChar)) == 0;
}

} // namespace oryn
