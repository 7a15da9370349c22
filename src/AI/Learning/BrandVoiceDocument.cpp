/*
 * Gives brand voice documents and their change records a JSON form, and documents a hash as well.
 * For each type one recordFields table pairs JSON keys with members, and both RecordJson::write
 * and RecordJson::read work on that type, so the conversions hold no field lists of their own.
 * Dates take a millisecond text form in the JSON and in the hash.
 */
#include "AI/Learning/BrandVoiceDocument.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

QString dateText(const QDateTime& date)
{
    return IsoDate::toString(date, IsoDate::Form::milliseconds);
}

} // namespace

// Takes in each member that operator== compares. A field added to the document belongs here too,
// or documents that differ only in it collide.
size_t qHash(const BrandVoiceDocument& v, size_t seed)
{
    // An unset approval date stays an empty optional, since dateText needs a date to format.
    const auto approved = v.approvedAt ? std::optional<QString>(dateText(*v.approvedAt)) : std::nullopt;
    return hashFields(seed, v.id, v.creatorID, v.projectScope, v.preferredTone, v.languageStyle, v.captionStyle,
                      v.hookStyle, v.ctaStyle, v.editingStyle, v.doRules, v.dontRules, v.keyMessage, v.targetAudience,
                      v.approvalRecordID, approved, dateText(v.updatedAt), v.version);
}

constexpr auto recordFields(std::type_identity<BrandVoiceDocument>)
{
    using B = BrandVoiceDocument;
    // These strings are the stored keys: after a rename, documents saved earlier lack the new key,
    // and a required one then fails the read. BrandVoiceMemory::changedFields reports the same
    // names, so both lists change together.
    return std::tuple{field("id", &B::id),
                      field("creatorID", &B::creatorID),
                      field("projectScope", &B::projectScope),
                      field("preferredTone", &B::preferredTone),
                      field("languageStyle", &B::languageStyle),
                      field("captionStyle", &B::captionStyle),
                      field("hookStyle", &B::hookStyle),
                      field("ctaStyle", &B::ctaStyle),
                      field("editingStyle", &B::editingStyle),
                      field("doRules", &B::doRules),
                      field("dontRules", &B::dontRules),
                      field("keyMessage", &B::keyMessage),
                      field("targetAudience", &B::targetAudience),
                      field("approvalRecordID", &B::approvalRecordID),
                      fieldAs<IsoDateMilliseconds>("approvedAt", &B::approvedAt),
                      fieldAs<IsoDateMilliseconds>("updatedAt", &B::updatedAt),
                      field("version", &B::version)};
}

Json toJson(const BrandVoiceDocument& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, BrandVoiceDocument& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<BrandVoiceChange>)
{
    using B = BrandVoiceChange;
    // Unlike in the document, approvalRecordID is a plain string here, because a change is logged
    // only under an approval.
    return std::tuple{field("id", &B::id),
                      field("documentID", &B::documentID),
                      field("changedFields", &B::changedFields),
                      field("previousSnapshot", &B::previousSnapshot),
                      fieldAs<IsoDateMilliseconds>("requestedAt", &B::requestedAt),
                      field("approvalRecordID", &B::approvalRecordID)};
}

Json toJson(const BrandVoiceChange& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, BrandVoiceChange& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
