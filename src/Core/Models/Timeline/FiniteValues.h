#pragma once

#include <QMap>
#include <QString>

#include <initializer_list>
#include <optional>

namespace oryn {

struct AudioPostModel;
struct Clip;
struct CodableValue;
struct Timeline;

namespace FiniteValues {

/// Where a value that is not a finite number sits in a clip or timeline
/// ("clip A: transform.scale"), or none when every number is finite. NaN never
/// equals itself and JSON cannot hold either kind, so such a value must never
/// reach a document.
std::optional<QString> firstNonFiniteValue(const Clip& clip);
std::optional<QString> firstNonFiniteValue(const Timeline& timeline);
/// Defined beside the mixer's model in Core/Models/Audio.
std::optional<QString> firstNonFiniteValue(const AudioPostModel& mixer);
/// `where` followed by the name of the first parameter holding a non-finite number
/// (at any depth of arrays and objects), or none.
std::optional<QString> firstNonFiniteParameter(const QMap<QString, CodableValue>& parameters, const QString& where);

/// A plain number field with the name it is reported by.
struct NamedNumber {
    const char* name;
    double value;
};
/// `prefix` followed by the name of the first value that is not finite, or none.
std::optional<QString> firstNonFiniteNumber(std::initializer_list<NamedNumber> values, const char* prefix);

} // namespace FiniteValues

} // namespace oryn
