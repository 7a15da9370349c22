#pragma once

#include <QByteArrayView>
#include <QString>

namespace oryn {

/// The 64-bit FNV-1a hash (standard offset basis and prime, wrapping arithmetic),
/// used for short, stable fingerprints of metadata text.
namespace Fnv1a {

quint64 hash64(QByteArrayView bytes);
/// Lower-case hexadecimal without leading zeros ("0" for zero).
QString hex(quint64 value);
/// hex(hash64(UTF-8 of `text`)).
QString hexOfText(const QString& text);

} // namespace Fnv1a

} // namespace oryn
