#pragma once

#include "Core/Models/AI/KnowledgeNoteKind.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// Which reflection a review prompt asks for; stored as its label.
enum class LearningPromptKind {
    whatWorked,
    whatDidntWork,
    clientFeedback,
    technicalLesson,
    creativeInsight,
    workflowImprovement,
};

template <>
struct EnumTraits<LearningPromptKind> {
    using K = LearningPromptKind;
    static constexpr std::array<EnumCase<K>, 6> cases{{
        {K::whatWorked, "What Worked"},
        {K::whatDidntWork, "What Didn't Work"},
        {K::clientFeedback, "Client Feedback"},
        {K::technicalLesson, "Technical Lesson"},
        {K::creativeInsight, "Creative Insight"},
        {K::workflowImprovement, "Workflow Improvement"},
    }};
};

/// One reflective question of a project retrospective.
struct LearningPrompt {
    QString id;
    QString projectID;
    QString projectName;
    QString promptText;
    LearningPromptKind promptKind = LearningPromptKind::whatWorked;
    /// The kind of knowledge note an answer should become.
    KnowledgeNoteKind suggestedNoteKind = KnowledgeNoteKind::insight;
    bool isDismissed = false;
    QDateTime createdAt;

    bool operator==(const LearningPrompt&) const = default;
};

/// A draft answer to one prompt, shaped like a note of the knowledge inbox.
struct DraftLearningNote {
    QString id;
    /// The prompt it answers.
    QString promptID;
    QString projectID;
    KnowledgeNoteKind kind = KnowledgeNoteKind::insight;
    QString title;
    QString body;
    QList<QString> tags;
    /// The approval record for saving the note, once there is one.
    std::optional<QString> approvalRecordID;
    QDateTime createdAt;
    bool isDiscarded = false;

    bool operator==(const DraftLearningNote&) const = default;
};

/// The retrospective of one project: its prompts and draft notes, in order.
///
/// JSON: every key is required except a draft note's "approvalRecordID", which is
/// written only when present; dates are ISO-8601 text in UTC with milliseconds.
/// A record with a missing key, a wrong type or a kind that is not exactly one of
/// the labels fails as a whole.
struct LearningReviewSession {
    QString id;
    QString projectID;
    QString projectName;
    QList<LearningPrompt> prompts;
    QList<DraftLearningNote> draftNotes;
    QDateTime sessionDate;
    bool isComplete = false;

    bool operator==(const LearningReviewSession&) const = default;
};

Json toJson(const LearningPrompt& value);
Json toJson(const DraftLearningNote& value);
Json toJson(const LearningReviewSession& value);
JsonStatus fromJson(const Json& j, LearningPrompt& out);
JsonStatus fromJson(const Json& j, DraftLearningNote& out);
JsonStatus fromJson(const Json& j, LearningReviewSession& out);

} // namespace oryn
