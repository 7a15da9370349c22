#pragma once

// A record's fields described once, from which its JSON writer, reader and hash
// are generated (RecordJson.h). This header is light: names and member pointers
// only. A record lists its fields in a static member, in stored order:
//
//     struct Preset {
//         QString id;
//         std::optional<QString> note;
//         QDateTime createdAt;
//         static constexpr auto fields()
//         {
//             return std::tuple{field("id", &Preset::id), field("note", &Preset::note),
//                               fieldAs<ReferenceDateSeconds>("createdAt", &Preset::createdAt)};
//         }
//     };
//
// A plain field is stored in its type's own JSON form and is required, unless its
// type is std::optional: then it is left out when absent and reads back from a
// missing key or null. A field with an adapter `A` is stored as `A` says (a date
// as seconds, say); A provides `static S write(const M&)` (S any
// type with a toJson),
// `static JsonStatus read(const Json&, M&)` and `static auto hashKey(const M&)`.
// An adapter of a value V also serves a member of type std::optional<V>: the
// member is left out when absent and reads back as none from a missing key or
// null, as a plain optional does.

#include <tuple>

namespace oryn {

template <class R, class M>
struct RecordField {
    const char* key;
    M R::*member;
};

template <class R, class M, class Adapter>
struct AdaptedRecordField {
    const char* key;
    M R::*member;
};

template <class R, class M>
constexpr RecordField<R, M> field(const char* key, M R::*member)
{
    return {key, member};
}

template <class Adapter, class R, class M>
constexpr AdaptedRecordField<R, M, Adapter> fieldAs(const char* key, M R::*member)
{
    return {key, member};
}

} // namespace oryn
