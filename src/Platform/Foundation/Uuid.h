#pragma once

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace oryn {

/// A fresh random identifier in canonical text form: 36 characters, upper-case
/// hexadecimal in groups of 8-4-4-4-12 joined by hyphens.
QString newUuidString();

/// The canonical upper-case text of an identifier.
QString uuidString(const QUuid& uuid);

/// Strict parsing: exactly 36 characters, hyphens at 8, 13, 18 and 23, hex digits
/// (either case) elsewhere; no braces, no surrounding space. None otherwise.
std::optional<QUuid> parseUuid(QStringView text);

} // namespace oryn
