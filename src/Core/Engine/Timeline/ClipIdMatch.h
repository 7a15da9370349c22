#pragma once

#include <QStringView>

#include <cstring>

namespace oryn::ClipIdMatch {

/// Equal clip ids, told by their length, their last character and then all
/// their characters compared as bytes. The walks that look one id up among every
/// clip of a long storyline compare thousands of ids of one length ("clip-1234"
/// against "clip-5678"), which mostly differ in their last character already;
/// the string class's general comparison, out of line and ordering as it goes,
/// was most of such a walk.
inline bool sameText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    if (n == 0 || a.data() == b.data())
        return true;
    return a[n - 1] == b[n - 1] && std::memcmp(a.data(), b.data(), std::size_t(n) * sizeof(QChar)) == 0;
}

} // namespace oryn::ClipIdMatch
