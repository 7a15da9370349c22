#pragma once

#include <QHash>
#include <QString>

namespace oryn {

namespace ContainerTags {

/// The container-level metadata tags of a local media file ("make", "model",
/// "creation_time", …), keys lower-cased; empty when the file cannot be opened.
/// QuickTime's "com.apple.quicktime.make" and "…model" are also given as "make"
/// and "model".
QHash<QString, QString> read(const QString& path);

} // namespace ContainerTags

} // namespace oryn
