#pragma once

#include <QString>

class QLoggingCategory;

namespace oryn {

class UserDefaults;

/// A stored list or value too large to be read is moved whole out of the way, to
/// "<key>.tooLarge", before its store reads the key, so the store starts empty and
/// its first save cannot write over what was there.
namespace OversizedStoredValue {

/// Moves the value under `key` aside when it is larger than `cap` bytes (logged);
/// true when it did.
bool keepAside(UserDefaults& defaults, const QString& key, qsizetype cap, const QLoggingCategory& category);

} // namespace OversizedStoredValue

} // namespace oryn
