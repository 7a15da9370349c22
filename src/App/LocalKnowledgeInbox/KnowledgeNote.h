/*
 * Defines the knowledge note, its source labels and the field table that ties each member to its
 * JSON name. The conversion functions declared at the end work on whole notes.
 */
#pragma once

#include "Core/Models/AI/KnowledgeNoteKind.h"
#include "Core/Models/IsoTimestamp.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// How a knowledge note came about, stored as its label.
enum class KnowledgeNoteSource { manualEntry, importedFromNote, generatedByAI };

template <>
struct EnumTraits<KnowledgeNoteSource> {
    using S = KnowledgeNoteSource;
    // These labels are the stored form of the source, so rewording one stops it matching notes
    // saved earlier. A new enumerator needs an entry here and a larger array size.
    static constexpr std::array<EnumCase<S>, 3> cases{{
        {S::manualEntry, "Manual Entry"},
        {S::importedFromNote, "Imported"},
        {S::generatedByAI, "AI Generated"},
    }};
};

/// One note a creator keeps on this machine. JSON: every field by name;
/// `projectID` is left out when absent.
struct KnowledgeNote {
    QString id;
    KnowledgeNoteKind kind = KnowledgeNoteKind::insight;
    QString title;
    QString body;
    QList<QString> tags;
    KnowledgeNoteSource source = KnowledgeNoteSource::manualEntry;
    std::optional<QString> projectID;
    IsoTimestamp createdAt;
    IsoTimestamp updatedAt;
    bool isPinned = false;
    bool isArchived = false;

    // Compares every member, timestamps and flags included, so two notes with the same id can
    // still differ.
    bool operator==(const KnowledgeNote&) const = default;

    // Pairs each JSON name with its member. A new member must be added here as well as above, and
    // renaming a key cuts the link to saved notes.
    static constexpr auto fields()
    {
        using N = KnowledgeNote;
        return std::tuple{field("id", &N::id),
                          field("kind", &N::kind),
                          field("title", &N::title),
                          field("body", &N::body),
                          field("tags", &N::tags),
                          field("source", &N::source),
                          field("projectID", &N::projectID),
                          field("createdAt", &N::createdAt),
                          field("updatedAt", &N::updatedAt),
                          field("isPinned", &N::isPinned),
                          field("isArchived", &N::isArchived)};
    }
};

Json toJson(const KnowledgeNote& note);
JsonStatus fromJson(const Json& j, KnowledgeNote& out);

} // namespace oryn
