#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// A range of frames marked on a media asset in the subclip tool, in the asset's
/// own frames. JSON: the seven fields by name, all required.
struct Subclip {
    QString id;
    QString name;
    QString parentAssetID;
    qint64 sourceInFrame = 0;
    qint64 sourceOutFrame = 0;
    QString notes;
    qint64 rating = 0;

    bool operator==(const Subclip&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &Subclip::id),
                          field("name", &Subclip::name),
                          field("parentAssetID", &Subclip::parentAssetID),
                          field("sourceInFrame", &Subclip::sourceInFrame),
                          field("sourceOutFrame", &Subclip::sourceOutFrame),
                          field("notes", &Subclip::notes),
                          field("rating", &Subclip::rating)};
    }

    /// "MM:SS:FF" at the whole-number part of `fps` (at least 1; a rate that is not
    /// finite counts as 1): minutes are not folded into hours.
    static QString timecode(qint64 frame, double fps);
};

Json toJson(const Subclip& subclip);
JsonStatus fromJson(const Json& j, Subclip& out);

} // namespace oryn
