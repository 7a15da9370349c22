#pragma once

#include "Actions/EffectWriter/EffectWriterRow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>
#include <functional>

namespace oryn {

/// The parameter forms a writer row builds its effect from, as small pieces that a
/// row lists. A piece reads the panel's result (its JSON tree) or one member of it
/// (`member`; empty means the whole result) and adds keys or refuses: a value that
/// is not a finite number, a JSON text over kMaxJsonBytes, a member of the wrong
/// kind. A refusal writes nothing and names the reason for the banner.
namespace EffectWriterParameters {

using Parameters = EffectWriterRow::Parameters;
using Piece = std::function<std::expected<void, QString>(const Json& argument, Parameters& out)>;

/// The largest JSON a parameter may hold; a larger value is refused, never cut.
inline constexpr qsizetype kMaxJsonBytes = 16 * 1024 * 1024;

QString notANumber();
QString tooLarge();
QString unreadable();

/// The compact JSON text of `value`, or the refusal (not finite, too large).
std::expected<QByteArray, QString> encoded(const Json& value);
/// The member of the result (the whole result for an empty name; "a.b" for member
/// b of member a); none when absent.
const Json* memberOf(const Json& argument, const QString& member);

/// A row's builder made of pieces, applied in order; a result holding a value that
/// is not a number anywhere, or whose JSON passes kMaxJsonBytes, is refused first.
EffectWriterRow::Build of(QList<Piece> pieces);
/// As of() without the first check, for a row that leaves out the elements it
/// cannot store and says so.
EffectWriterRow::Build ofEach(QList<Piece> pieces);

/// The plain-value form of an object: text → string, number and flag → double,
/// nested values left out.
Piece plain(const QString& member = {});
/// The plain-value form of an object under one key (an object value).
Piece plainObject(const QString& key, const QString& member, const QStringList& leftOut = {});
/// A list of objects, each in the plain-value form, under one key.
Piece plainList(const QString& key, const QString& member = {});
/// The compact JSON text of the member (keys are the field names).
Piece jsonText(const QString& key, const QString& member = {});
/// As jsonText() with every object's keys in ascending order.
Piece sortedJsonText(const QString& key, const QString& member = {});
/// One number (double), text (string) or flag (bool) member under a key.
Piece number(const QString& key, const QString& member);
Piece text(const QString& key, const QString& member);
Piece flag(const QString& key, const QString& member);
/// The length of a list member, as a double.
Piece count(const QString& key, const QString& member = {});
/// One text field of each element of a list member, joined.
Piece joined(const QString& key, const QString& member, const QString& field, const QString& separator);
/// A fixed value.
Piece fixed(const QString& key, CodableValue value);
/// The piece only when the member is there and not null.
Piece ifPresent(const QString& member, Piece piece);
/// A flag under its own name, handed on only when the panel gives it.
Piece optionalFlag(const QString& key);
/// Refuses a member that the owner's reader does not take (unknown raw texts,
/// missing fields); `decode` is that reader.
Piece decodes(const QString& member, std::function<JsonStatus(const Json&)> decode);

/// The reader of record type R as a decodes() check.
template <class R>
Piece decodesAs(const QString& member = {})
{
    return decodes(member, [](const Json& j) -> JsonStatus {
        R record;
        return fromJson(j, record);
    });
}

} // namespace EffectWriterParameters

} // namespace oryn
