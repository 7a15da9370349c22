#include "AI/Learning/BrandVoiceDocument.h"

#include "Core/Models/JsonRecord.h"
#include "Platform/Foundation/IsoDate.h"

namespace oryn {

namespace {

QString dateText(const QDateTime& date)
{
    return IsoDate::toString(date, IsoDate::Form::milliseconds);
}

/// Turns a date text read under `key` into a date, failing the reader when it is not one.
void readDate(JsonObjectReader& r, const char* key, const QString& text, QDateTime& out)
{
    if (!r.ok())
        return;
    if (const auto date = IsoDate::parse(text))
        out = *date;
    else
        r.fail(key, jsonError(QStringLiteral("not an ISO-8601 date")));
}

} // namespace

size_t qHash(const BrandVoiceDocument& v, size_t seed)
{
    const auto approved = v.approvedAt ? std::optional<QString>(dateText(*v.approvedAt)) : std::nullopt;
    return hashFields(seed, v.id, v.creatorID, v.projectScope, v.preferredTone, v.languageStyle, v.captionStyle,
                      v.hookStyle, v.ctaStyle, v.editingStyle, v.doRules, v.dontRules, v.keyMessage, v.targetAudience,
                      v.approvalRecordID, approved, dateText(v.updatedAt), v.version);
}

Json toJson(const BrandVoiceDocument& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("creatorID", v.creatorID)
        .put("projectScope", v.projectScope)
        .put("preferredTone", v.preferredTone)
        .put("languageStyle", v.languageStyle)
        .put("captionStyle", v.captionStyle)
        .put("hookStyle", v.hookStyle)
        .put("ctaStyle", v.ctaStyle)
        .put("editingStyle", v.editingStyle)
        .put("doRules", v.doRules)
        .put("dontRules", v.dontRules)
        .put("keyMessage", v.keyMessage)
        .put("targetAudience", v.targetAudience)
        .put("approvalRecordID", v.approvalRecordID)
        .put("approvedAt", v.approvedAt ? std::optional<QString>(dateText(*v.approvedAt)) : std::nullopt)
        .put("updatedAt", dateText(v.updatedAt))
        .put("version", v.version)
        .take();
}

JsonStatus fromJson(const Json& j, BrandVoiceDocument& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, BrandVoiceDocument& v) {
        std::optional<QString> approved;
        QString updated;
        r.required("id", v.id)
            .required("creatorID", v.creatorID)
            .required("projectScope", v.projectScope)
            .required("preferredTone", v.preferredTone)
            .required("languageStyle", v.languageStyle)
            .required("captionStyle", v.captionStyle)
            .required("hookStyle", v.hookStyle)
            .required("ctaStyle", v.ctaStyle)
            .required("editingStyle", v.editingStyle)
            .required("doRules", v.doRules)
            .required("dontRules", v.dontRules)
            .required("keyMessage", v.keyMessage)
            .required("targetAudience", v.targetAudience)
            .optional("approvalRecordID", v.approvalRecordID)
            .optional("approvedAt", approved)
            .required("updatedAt", updated)
            .required("version", v.version);
        if (approved) {
            QDateTime date;
            readDate(r, "approvedAt", *approved, date);
            v.approvedAt = date;
        }
        readDate(r, "updatedAt", updated, v.updatedAt);
    });
}

Json toJson(const BrandVoiceChange& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("documentID", v.documentID)
        .put("changedFields", v.changedFields)
        .put("previousSnapshot", v.previousSnapshot)
        .put("requestedAt", dateText(v.requestedAt))
        .put("approvalRecordID", v.approvalRecordID)
        .take();
}

JsonStatus fromJson(const Json& j, BrandVoiceChange& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, BrandVoiceChange& v) {
        QString requested;
        r.required("id", v.id)
            .required("documentID", v.documentID)
            .required("changedFields", v.changedFields)
            .required("previousSnapshot", v.previousSnapshot)
            .required("requestedAt", requested)
            .required("approvalRecordID", v.approvalRecordID);
        readDate(r, "requestedAt", requested, v.requestedAt);
    });
}

} // namespace oryn
