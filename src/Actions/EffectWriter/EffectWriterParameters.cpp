/*
 * Builds effect parameters from a panel's JSON result out of small composable functions. Each
 * factory captures its key and member names and returns a piece, which finds its value through
 * memberOf, checks it and inserts into the shared parameter map or returns a refusal text. ofEach
 * runs the pieces in list order and stops at the first refusal; of does the same after checking
 * the entire result. The pieces that produce JSON text or plain values share encoded for the
 * finite-number and size checks.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"

#include "Actions/Apply/PanelApply.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::EffectWriterParameters {
namespace {

using Status = std::expected<void, QString>;

// The encoder refuses non-finite numbers; saying so before encoding gives the
// reason instead of a generic failure.
bool allFinite(const Json& value)
{
    // Integers, texts, flags and null are finite by nature and fall through to true. Arrays and
    // objects are searched to any depth; iterating an object visits its values.
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const Json& element : value) {
            if (!allFinite(element))
                return false;
        }
    }
    return true;
}

std::expected<const Json*, QString> required(const Json& argument, const QString& member)
{
    // Only absence is refused here. A member that is present but null is returned like any other
    // value, so the calling piece decides about it. The pointer refers into the argument and must
    // not outlive it.
    const Json* value = memberOf(argument, member);
    if (!value)
        return std::unexpected(unreadable());
    return value;
}

} // namespace

QString notANumber()
{
    return QStringLiteral("These settings contain a value that is not a number.");
}

QString tooLarge()
{
    return QStringLiteral("These settings are too large to store (more than 16 MB).");
}

QString unreadable()
{
    return QStringLiteral("These settings could not be read.");
}

std::expected<QByteArray, QString> encoded(const Json& value)
{
    // Checked first so that the message names the cause. A failure of the encoder itself is
    // reported with the same text.
    if (!allFinite(value))
        return std::unexpected(notANumber());
    auto bytes = encodeJson(value);
    if (!bytes)
        return std::unexpected(notANumber());
    // The limit is inclusive and counts encoded bytes: 16777216 bytes pass, one more is refused.
    if (bytes->size() > kMaxJsonBytes)
        return std::unexpected(tooLarge());
    return std::move(*bytes);
}

const Json* memberOf(const Json& argument, const QString& member)
{
    // Walks the dotted path one name at a time. With {"a": {"b": 3}}, "a.b" steps to the inner
    // object and then to 3. A step into anything but an object, arrays included, counts as absent.
    // Because the dot separates names, a field whose own name contains one cannot be reached.
    const Json* value = &argument;
    if (member.isEmpty())
        return value;
    for (const QString& name : member.split(QLatin1Char('.'))) {
        if (!value->is_object())
            return nullptr;
        const auto it = value->find(name.toStdString());
        if (it == value->end())
            return nullptr;
        value = &*it;
    }
    return value;
}

EffectWriterRow::Build of(QList<Piece> pieces)
{
    // The builder owns its pieces, so a row can keep it and call it repeatedly.
    return [build = ofEach(std::move(pieces))](const Json& argument) -> std::expected<Parameters, QString> {
        // A value that is not a number anywhere in the result is refused, also in a
        // member no parameter reads.
        if (const auto bytes = encoded(argument); !bytes)
            return std::unexpected(bytes.error());
        return build(argument);
    };
}

EffectWriterRow::Build ofEach(QList<Piece> pieces)
{
    return [pieces = std::move(pieces)](const Json& argument) -> std::expected<Parameters, QString> {
        // Pieces write into this local map, so after a refusal the keys gathered so far are
        // dropped and the caller never sees a partial set. Two pieces using the same key do not
        // conflict: the later one overwrites.
        Parameters parameters;
        for (const Piece& piece : pieces) {
            if (Status done = piece(argument, parameters); !done)
                return std::unexpected(done.error());
        }
        return parameters;
    };
}

Piece plain(const QString& member)
{
    return [member](const Json& argument, Parameters& out) -> Status {
        const auto value = required(argument, member);
        if (!value)
            return std::unexpected(value.error());
        // Encoding serves purely as a check here. It covers the complete value, so a non-finite
        // number inside a nested part is refused even though nested parts are left out of the
        // plain form.
        if (const auto bytes = encoded(**value); !bytes)
            return std::unexpected(bytes.error());
        const std::optional<Parameters> form = PanelApply::plainValue(**value);
        if (!form)
            return std::unexpected(unreadable());
        // The fields are merged straight into the effect's parameters under their own names, so
        // they share one namespace with the keys of the row's other pieces.
        for (auto it = form->cbegin(); it != form->cend(); ++it)
            out.insert(it.key(), it.value());
        return {};
    };
}

Piece plainObject(const QString& key, const QString& member, const QStringList& leftOut)
{
    return [key, member, leftOut](const Json& argument, Parameters& out) -> Status {
        // Running plain() on a separate map keeps the fields from landing among the top-level
        // keys. Names to leave out are removed afterwards, which means their values must still
        // pass the checks; a name that is not there is ignored.
        Parameters object;
        if (Status done = plain(member)(argument, object); !done)
            return done;
        for (const QString& name : leftOut)
            object.remove(name);
        out.insert(key, CodableValue(std::move(object)));
        return {};
    };
}

Piece plainList(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const auto value = required(argument, member);
        if (!value)
            return std::unexpected(value.error());
        // Tested before encoding, so a value of the wrong kind gets the message about unreadable
        // settings, whatever its size.
        if (!(*value)->is_array())
            return std::unexpected(unreadable());
        if (const auto bytes = encoded(**value); !bytes)
            return std::unexpected(bytes.error());
        std::optional<CodableValue> list = PanelApply::plainValueList(**value);
        if (!list)
            return std::unexpected(unreadable());
        out.insert(key, std::move(*list));
        return {};
    };
}

Piece jsonText(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const auto value = required(argument, member);
        if (!value)
            return std::unexpected(value.error());
        // Any kind of value is accepted, and a null member is stored as the text "null". Wrap the
        // piece in ifPresent() where null should leave the key out.
        const auto bytes = encoded(**value);
        if (!bytes)
            return std::unexpected(bytes.error());
        out.insert(key, CodableValue(QString::fromUtf8(*bytes)));
        return {};
    };
}

Piece sortedJsonText(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const auto value = required(argument, member);
        if (!value)
            return std::unexpected(value.error());
        // Run for its refusals alone; its bytes are discarded. The size limit is therefore
        // measured on the compact form, and the text that is stored comes from the second
        // encoding.
        if (const auto checked = encoded(**value); !checked)
            return std::unexpected(checked.error());
        const auto bytes = encodeJson(**value, JsonStyle{false, true, true});
        if (!bytes)
            return std::unexpected(notANumber());
        out.insert(key, CodableValue(QString::fromUtf8(*bytes)));
        return {};
    };
}

Piece number(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const Json* value = memberOf(argument, member);
        // Integers are accepted and widened, so 5 is stored as 5.0. A number written as text or a
        // flag is refused, not converted.
        if (!value || !value->is_number())
            return std::unexpected(unreadable());
        const double number = value->get<double>();
        if (!std::isfinite(number))
            return std::unexpected(notANumber());
        out.insert(key, CodableValue(number));
        return {};
    };
}

Piece text(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const Json* value = memberOf(argument, member);
        if (!value || !value->is_string())
            return std::unexpected(unreadable());
        out.insert(key, CodableValue(QString::fromStdString(value->get<std::string>())));
        return {};
    };
}

Piece flag(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const Json* value = memberOf(argument, member);
        // Only true and false qualify; 0 and 1 are numbers in JSON and are refused.
        if (!value || !value->is_boolean())
            return std::unexpected(unreadable());
        out.insert(key, CodableValue(value->get<bool>()));
        return {};
    };
}

Piece count(const QString& key, const QString& member)
{
    return [key, member](const Json& argument, Parameters& out) -> Status {
        const Json* value = memberOf(argument, member);
        if (!value || !value->is_array())
            return std::unexpected(unreadable());
        // Only the length matters, so the elements are not inspected: three of any kind give 3.0
        // and an empty list gives 0.0.
        out.insert(key, CodableValue(double(value->size())));
        return {};
    };
}

Piece joined(const QString& key, const QString& member, const QString& field, const QString& separator)
{
    return [key, member, field, separator](const Json& argument, Parameters& out) -> Status {
        const Json* value = memberOf(argument, member);
        if (!value || !value->is_array())
            return std::unexpected(unreadable());
        QStringList texts;
        for (const Json& element : *value) {
            // The field may be a dotted path, or empty when the elements are themselves texts. One
            // element without a text there refuses the whole list, so the joined text never
            // silently skips an entry.
            const Json* part = memberOf(element, field);
            if (!part || !part->is_string())
                return std::unexpected(unreadable());
            texts.append(QString::fromStdString(part->get<std::string>()));
        }
        const QString text = texts.join(separator);
        // This size is in UTF-16 units of the joined text, separators included, not in encoded
        // bytes. An empty list gives an empty text.
        if (text.size() > kMaxJsonBytes)
            return std::unexpected(tooLarge());
        out.insert(key, CodableValue(text));
        return {};
    };
}

Piece fixed(const QString& key, CodableValue value)
{
    return [key, value = std::move(value)](const Json&, Parameters& out) -> Status {
        // The value is copied on each run, not moved, because the same piece serves every call of
        // the builder.
        out.insert(key, value);
        return {};
    };
}

Piece ifPresent(const QString& member, Piece piece)
{
    return [member, piece = std::move(piece)](const Json& argument, Parameters& out) -> Status {
        // Absent and null both succeed without adding a key. The member tested need not be one
        // that the wrapped piece reads, so one field can switch another on.
        if (const Json* value = memberOf(argument, member); !value || value->is_null())
            return {};
        return piece(argument, out);
    };
}

Piece optionalFlag(const QString& key)
{
    // A flag that is present with the wrong kind is still refused; only absence or null is
    // tolerated.
    return ifPresent(key, flag(key, key));
}

Piece decodes(const QString& member, std::function<JsonStatus(const Json&)> decode)
{
    // Adds no parameters, so the output map is unnamed. Its place in the list affects only which
    // refusal is reported first.
    return [member, decode = std::move(decode)](const Json& argument, Parameters&) -> Status {
        const auto value = required(argument, member);
        if (!value)
            return std::unexpected(value.error());
        // Dropping the last character removes the full stop, so the reader's reason can follow a
        // colon: "These settings could not be read: " and then the reason.
        if (const JsonStatus read = decode(**value); !read)
            return std::unexpected(unreadable().chopped(1) + QStringLiteral(": ") + read.error().message());
        return {};
    };
}

} // namespace oryn::EffectWriterParameters
