/*
 * Defines the dataset's training example, the enums that classify it and the counts that summarise
 * it. An entry is built by make(), approved later through the store, and counts as exportable once
 * both of its flags are set. The enum tables and fields() give the names under which RecordJson
 * writes and reads a record, so the member names can change without touching stored data as long
 * as those strings stay the same.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

enum class DatasetKind { hookExample, captionExample, briefExample, voiceoverExample, feedbackExample };

template <>
struct EnumTraits<DatasetKind> {
    // Pairs each kind with its text form. A new enumerator needs a row here and a larger array
    // size; changing a string changes what previously written text maps to.
    static constexpr std::array<EnumCase<DatasetKind>, 5> cases{{
        {DatasetKind::hookExample, "hookExample"},
        {DatasetKind::captionExample, "captionExample"},
        {DatasetKind::briefExample, "briefExample"},
        {DatasetKind::voiceoverExample, "voiceoverExample"},
        {DatasetKind::feedbackExample, "feedbackExample"},
    }};
};

enum class DatasetEntryLanguage { hindi, hinglish, english, mixed };

template <>
struct EnumTraits<DatasetEntryLanguage> {
    static constexpr std::array<EnumCase<DatasetEntryLanguage>, 4> cases{{
        {DatasetEntryLanguage::hindi, "hindi"},
        {DatasetEntryLanguage::hinglish, "hinglish"},
        {DatasetEntryLanguage::english, "english"},
        {DatasetEntryLanguage::mixed, "mixed"},
    }};
};

/// One curated training example; ready for export once approved and redacted.
struct DatasetEntry {
    QString id;
    DatasetKind kind = DatasetKind::hookExample;
    DatasetEntryLanguage language = DatasetEntryLanguage::english;
    QString inputText;
    QString targetOutput;
    QString creatorNotes;
    QStringList contextTags;
    bool isApproved = false;
    bool isRedacted = false;
    QString addedAt;
    // Empty until DatasetStore::approve() stamps it; approving the same entry again replaces the
    // time.
    std::optional<QString> reviewedAt;

    /// A new, unapproved entry with a new upper-case UUID, added at `now`.
    static DatasetEntry make(DatasetKind kind, DatasetEntryLanguage language, const QString& inputText,
                             const QString& targetOutput, const QString& creatorNotes, QStringList contextTags,
                             const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Derived on each call and absent from fields(), so it cannot disagree with the two flags. An
    // approved entry that is not redacted still gives false.
    bool isReadyForExport() const { return isApproved && isRedacted; }
    bool operator==(const DatasetEntry&) const = default;

    // A new member has to be listed here as well, or it takes part in operator== but is lost when
    // the entry is written and read back.
    static constexpr auto fields()
    {
        using R = DatasetEntry;
        return std::tuple{field("id", &R::id),
                          field("kind", &R::kind),
                          field("language", &R::language),
                          field("inputText", &R::inputText),
                          field("targetOutput", &R::targetOutput),
                          field("creatorNotes", &R::creatorNotes),
                          field("contextTags", &R::contextTags),
                          field("isApproved", &R::isApproved),
                          field("isRedacted", &R::isRedacted),
                          field("addedAt", &R::addedAt),
                          field("reviewedAt", &R::reviewedAt)};
    }
};

Json toJson(const DatasetEntry& entry);
JsonStatus fromJson(const Json& j, DatasetEntry& out);

/// The dataset's counts: every entry, the approved ones, the ones ready for export.
struct DatasetSummary {
    qint64 total = 0;
    qint64 approved = 0;
    // Counts entries with both flags set, so it never exceeds approved, which never exceeds total.
    // One plain, one approved and one approved and redacted entry give 3, 2 and 1.
    qint64 readyForExport = 0;
    bool operator==(const DatasetSummary&) const = default;
};

} // namespace oryn
