#pragma once

// Fields of a record description (RecordField.h) that read or write otherwise
// than a plain field does:
//  - fieldOrDefault: a missing key or null keeps the record's default; any other
//    value must read;
//  - fieldTolerant: a missing key, a null or a value that does not read keeps the
//    record's default, and the record still reads;
//  - fieldOmittedWhenDefault: left out when equal to the record's default, and a
//    missing key or null reads back as that default.
// The default is the member's value in a value-initialised record.

#include "Platform/Foundation/RecordField.h"

namespace oryn {

enum class FieldRead { orDefault, tolerant };
enum class FieldWrite { always, unlessDefault };

template <class R, class M>
struct RuledRecordField {
    const char* key;
    M R::*member;
    FieldRead reading;
    FieldWrite writing;
};

template <class R, class M>
constexpr RuledRecordField<R, M> fieldOrDefault(const char* key, M R::*member)
{
    return {key, member, FieldRead::orDefault, FieldWrite::always};
}

template <class R, class M>
constexpr RuledRecordField<R, M> fieldTolerant(const char* key, M R::*member)
{
    return {key, member, FieldRead::tolerant, FieldWrite::always};
}

template <class R, class M>
constexpr RuledRecordField<R, M> fieldOmittedWhenDefault(const char* key, M R::*member)
{
    return {key, member, FieldRead::orDefault, FieldWrite::unlessDefault};
}

} // namespace oryn
