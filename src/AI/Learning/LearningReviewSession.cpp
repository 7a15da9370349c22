#include "AI/Learning/LearningReviewSession.h"

#include "Core/Models/JsonRecord.h"
#include "Platform/Foundation/IsoDate.h"

namespace oryn {

namespace {

QString dateText(const QDateTime& date)
{
    return IsoDate::toString(date, IsoDate::Form::milliseconds);
}

/// Reads the ISO-8601 date text under `key`, failing the reader when it is not one.
void readDate(JsonObjectReader& r, const char* key, QDateTime& out)
{
    QString text;
    r.required(key, text);
    if (!r.ok())
        return;
    if (const auto date = IsoDate::parse(text))
        out = *date;
    else
        r.fail(key, jsonError(QStringLiteral("not an ISO-8601 date")));
}

} // namespace

Json toJson(const LearningPrompt& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("projectName", v.projectName)
        .put("promptText", v.promptText)
        .put("promptKind", v.promptKind)
        .put("suggestedNoteKind", v.suggestedNoteKind)
        .put("isDismissed", v.isDismissed)
        .put("createdAt", dateText(v.createdAt))
        .take();
}

JsonStatus fromJson(const Json& j, LearningPrompt& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, LearningPrompt& v) {
        r.required("id", v.id)
            .required("projectID", v.projectID)
            .required("projectName", v.projectName)
            .required("promptText", v.promptText)
            .required("promptKind", v.promptKind)
            .required("suggestedNoteKind", v.suggestedNoteKind)
            .required("isDismissed", v.isDismissed);
        readDate(r, "createdAt", v.createdAt);
    });
}

Json toJson(const DraftLearningNote& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("promptID", v.promptID)
        .put("projectID", v.projectID)
        .put("kind", v.kind)
        .put("title", v.title)
        .put("body", v.body)
        .put("tags", v.tags)
        .put("approvalRecordID", v.approvalRecordID)
        .put("createdAt", dateText(v.createdAt))
        .put("isDiscarded", v.isDiscarded)
        .take();
}

JsonStatus fromJson(const Json& j, DraftLearningNote& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, DraftLearningNote& v) {
        r.required("id", v.id)
            .required("promptID", v.promptID)
            .required("projectID", v.projectID)
            .required("kind", v.kind)
            .required("title", v.title)
            .required("body", v.body)
            .required("tags", v.tags)
            .optional("approvalRecordID", v.approvalRecordID);
        readDate(r, "createdAt", v.createdAt);
        r.required("isDiscarded", v.isDiscarded);
    });
}

Json toJson(const LearningReviewSession& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("projectName", v.projectName)
        .put("prompts", v.prompts)
        .put("draftNotes", v.draftNotes)
        .put("sessionDate", dateText(v.sessionDate))
        .put("isComplete", v.isComplete)
        .take();
}

JsonStatus fromJson(const Json& j, LearningReviewSession& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, LearningReviewSession& v) {
        r.required("id", v.id)
            .required("projectID", v.projectID)
            .required("projectName", v.projectName)
            .required("prompts", v.prompts)
            .required("draftNotes", v.draftNotes);
        readDate(r, "sessionDate", v.sessionDate);
        r.required("isComplete", v.isComplete);
    });
}

} // namespace oryn
