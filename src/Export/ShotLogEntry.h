/*
 * Defines the record of one logged shot, with its in, out and duration values held as text, and
 * the formats a log can be written in.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The text forms of a shot log.
enum class ShotLogFormat { csv, tsv, json, markdown };

template <>
struct EnumTraits<ShotLogFormat> {
    static constexpr std::array<EnumCase<ShotLogFormat>, 4> cases{{
        {ShotLogFormat::csv, "CSV"},
        {ShotLogFormat::tsv, "TSV"},
        {ShotLogFormat::json, "JSON"},
        {ShotLogFormat::markdown, "Markdown"},
    }};
};

/// One logged shot.
struct ShotLogEntry {
    QString id;
    qint64 index = 0;
    QString name;
    QString tcIn;
    QString tcOut;
    QString duration;
    QString track;
    QString clipType;
    QString notes;
    qint64 rating = 0;

    // Compares every field, `id` included, so two entries with the same content but different ids
    // are unequal.
    bool operator==(const ShotLogEntry&) const = default;
};

} // namespace oryn
