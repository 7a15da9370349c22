/*
 * Maps the three retrospective records to JSON through RecordJson. Each record has a
 * recordFields() overload, chosen by its type_identity tag, that pairs keys with members, and its
 * toJson and fromJson hand the work to RecordJson. A session nests lists of prompts and draft
 * notes, so its JSON relies on the functions of the other two.
 */
#include "AI/Learning/LearningReviewSession.h"

#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The return type is deduced, so this body has to stand before the code that uses it. The tag
// carries no data; it selects the overload without needing a LearningPrompt object.
constexpr auto recordFields(std::type_identity<LearningPrompt>)
{
    using L = LearningPrompt;
    return std::tuple{field("id", &L::id),
                      field("projectID", &L::projectID),
                      field("projectName", &L::projectName),
                      field("promptText", &L::promptText),
                      field("promptKind", &L::promptKind),
                      field("suggestedNoteKind", &L::suggestedNoteKind),
                      field("isDismissed", &L::isDismissed),
                      fieldAs<IsoDateMilliseconds>("createdAt", &L::createdAt)};
}

Json toJson(const LearningPrompt& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LearningPrompt& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<DraftLearningNote>)
{
    using D = DraftLearningNote;
    return std::tuple{field("id", &D::id),
                      field("promptID", &D::promptID),
                      field("projectID", &D::projectID),
                      field("kind", &D::kind),
                      field("title", &D::title),
                      field("body", &D::body),
                      field("tags", &D::tags),
                      field("approvalRecordID", &D::approvalRecordID),
                      fieldAs<IsoDateMilliseconds>("createdAt", &D::createdAt),
                      field("isDiscarded", &D::isDiscarded)};
}

Json toJson(const DraftLearningNote& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, DraftLearningNote& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LearningReviewSession>)
{
    using L = LearningReviewSession;
    return std::tuple{field("id", &L::id),
                      field("projectID", &L::projectID),
                      field("projectName", &L::projectName),
                      field("prompts", &L::prompts),
                      field("draftNotes", &L::draftNotes),
                      fieldAs<IsoDateMilliseconds>("sessionDate", &L::sessionDate),
                      field("isComplete", &L::isComplete)};
}

Json toJson(const LearningReviewSession& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LearningReviewSession& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
