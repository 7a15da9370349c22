/*
 * Follows training entries from redaction through approval to export as a file with one JSON
 * object per line. Redaction works on a single entry and needs no store. The store keeps entries
 * and export manifests in UserDefaults, and the assistant works on that store together with the
 * approvals. An export takes three steps in a fixed order: request it for a destination, have the
 * request approved, then apply it with the same destination.
 */
#include "AI/Learning/DatasetCurationAssistant.h"
#include "AI/Learning/DatasetSeed.h"
#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/LifecycleFixture.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

DatasetEntry entry(const QString& input, const QString& output = {})
{
    return DatasetEntry::make(DatasetKind::hookExample, DatasetEntryLanguage::hinglish, input, output, {}, {});
}

TEST(DatasetCuration, RedactionReplacesPersonalNumbersAndAddressesAsIcuWould)
{
    // The rows mark the edges of each pattern. A phone number is ten digits starting with 6 to 9
    // and standing alone: 5876543210 starts too low, 98765432101 has eleven digits, and a letter
    // on either side blocks the match. Twelve digits match unbroken or in fours split by spaces,
    // but not by hyphens. In the mail row the full stop after "com" is taken as part of the
    // address, so it disappears too.
    const struct {
        QString text;
        QString redacted;
    } cases[] = {
        {QStringLiteral("call 9876543210 now"), QStringLiteral("call [REDACTED] now")},
        {QStringLiteral("call 5876543210 now"), QStringLiteral("call 5876543210 now")},
        {QStringLiteral("call 98765432101 now"), QStringLiteral("call 98765432101 now")},
        {QStringLiteral("id x9876543210 and 9876543210y"), QStringLiteral("id x9876543210 and 9876543210y")},
        {QStringLiteral("aadhaar 1234 5678 9012."), QStringLiteral("aadhaar [REDACTED].")},
        {QStringLiteral("aadhaar 123456789012"), QStringLiteral("aadhaar [REDACTED]")},
        {QStringLiteral("aadhaar 1234-5678-9012"), QStringLiteral("aadhaar 1234-5678-9012")},
        {QStringLiteral("pan ABCDE1234F ok"), QStringLiteral("pan [REDACTED] ok")},
        {QStringLiteral("pan abcde1234f ok"), QStringLiteral("pan abcde1234f ok")},
        {QStringLiteral("mail me at a.b@example.com. Or c@d.in"),
         QStringLiteral("mail me at [REDACTED] Or [REDACTED]")},
        // Devanagari digits are digits and Devanagari letters word characters; the
        // leading [6-9] stays ASCII, as in ICU.
        {QString::fromUtf8("फ़ोन 9८७६५४३२१० करें"), QString::fromUtf8("फ़ोन [REDACTED] करें")},
        {QString::fromUtf8("फ़ोन ९८७६५४३२१० करें"), QString::fromUtf8("फ़ोन ९८७६५४३२१० करें")},
        {QString::fromUtf8("क9876543210"), QString::fromUtf8("क9876543210")},
        {QString::fromUtf8("नंबर १२३४ ५६७८ ९०१२"), QString::fromUtf8("नंबर [REDACTED]")},
    };
    for (const auto& c : cases) {
        // The same text goes in as input and output, so both fields are checked at once. The
        // second pass below shows that the marker itself matches no pattern.
        const auto redacted = DatasetCurationAssistant::redact(entry(c.text, c.text));
        ASSERT_TRUE(redacted);
        EXPECT_EQ(redacted->inputText, c.redacted) << c.text.toStdString();
        EXPECT_EQ(redacted->targetOutput, c.redacted);
        EXPECT_TRUE(redacted->isRedacted);
        EXPECT_EQ(DatasetCurationAssistant::redact(*redacted)->inputText, c.redacted) << "twice is once";
    }
}

TEST(DatasetCuration, RedactionCoversEveryTextFieldAndRefusesHugeFields)
{
    // The input holds nothing to redact, so the flag set below comes from a pass over the other
    // fields, or simply from having been through redaction. Tags are handled one by one, and
    // "hook" keeps its place.
    DatasetEntry e = entry(QStringLiteral("plain"));
    e.creatorNotes = QStringLiteral("client: 9876543210");
    e.contextTags = {QStringLiteral("owner@studio.in"), QStringLiteral("hook")};
    const auto redacted = DatasetCurationAssistant::redact(e);
    EXPECT_EQ(redacted->creatorNotes, QStringLiteral("client: [REDACTED]"));
    EXPECT_EQ(redacted->contextTags, (QStringList{QStringLiteral("[REDACTED]"), QStringLiteral("hook")}));
    EXPECT_EQ(redacted->inputText, QStringLiteral("plain"));
    EXPECT_TRUE(redacted->isRedacted);

    // The largest field allowed, built to make the address pattern backtrack.
    QString worst = QStringLiteral("a@").repeated(DatasetCurationAssistant::kMaxFieldLength / 2);
    // The text repeats "a@" up to the limit and has no dot, so no address is ever completed and it
    // comes back unchanged.
    const auto big = DatasetCurationAssistant::redact(entry(worst));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->inputText, worst);
    // Trading the last two characters for ".a" keeps the length the same, as "a@a@a@" would become
    // "a@a@.a". That one dot completes an address reaching back to the start, so the whole field
    // shrinks to a single marker.
    worst.chop(2);
    worst += QStringLiteral(".a");
    EXPECT_EQ(DatasetCurationAssistant::redact(entry(worst))->inputText, QStringLiteral("[REDACTED]"));
    // One character more passes the limit. The entry is refused with an error, not cut short or
    // returned without redaction.
    const auto refused = DatasetCurationAssistant::redact(entry(worst + QStringLiteral("a")));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().description().contains(QStringLiteral("100 KB")));
}

TEST(DatasetCuration, StoreApprovesCountsAndKeepsUnreadableEntries)
{
    test::LifecycleFixture f;
    DatasetStore store(f.defaults, f.clock());
    DatasetCurationAssistant assistant(store, *f.approvals);
    EXPECT_EQ(assistant.summary(), (DatasetSummary{0, 0, 0}));
    const DatasetEntry a = *assistant.add(entry(QStringLiteral("a")));
    DatasetEntry b = entry(QStringLiteral("b"));
    store.add(b); // not redacted
    DatasetEntry twin = entry(QStringLiteral("twin"));
    // The store accepts a second entry with an id it already holds, so a lookup by id can meet
    // two. Approval stops at the first, which leaves twin unapproved.
    twin.id = a.id;
    store.add(twin);
    assistant.approve(a.id);
    assistant.approve(b.id);
    // Three entries, two of them approved. The last count is 1 because b and twin went straight
    // into the store, past the assistant's own add. The approval of b shows that approving does
    // not depend on redaction.
    EXPECT_EQ(assistant.summary(), (DatasetSummary{3, 2, 1}));
    EXPECT_FALSE(store.entries().at(2).isApproved) << "only the first of two with one id";
    EXPECT_EQ(store.counts(DatasetKind::hookExample), 3);
    EXPECT_EQ(store.counts(DatasetKind::briefExample), 0);
    // The store was built before this change of time and still sees it, so the clock is read at
    // each call. Approving an entry again renews its review time.
    f.now = f.now.addSecs(30);
    assistant.approve(a.id);
    EXPECT_EQ(store.entries().first().reviewedAt, QStringLiteral("2026-12-19T10:00:30Z"));

    Json list = *parseJson(f.stored("oryn.dataset.entries.v1"));
    // The contains test must come first: on a non-const Json, operator[] inserts a missing key as
    // null, so an absent key would look like a null one.
    EXPECT_FALSE(list[1].contains("reviewedAt") && list[1]["reviewedAt"].is_null());
    Json bad = list[0];
    // Without addedAt the copy cannot be read. The reopened store shows three entries, yet saving
    // after an approval still writes four, so the unreadable one is carried along.
    bad.erase("addedAt");
    list.push_back(bad);
    f.defaults.setData(QStringLiteral("oryn.dataset.entries.v1"), *encodeJson(list));
    DatasetStore reopened(f.defaults, f.clock());
    EXPECT_EQ(reopened.entries().size(), 3);
    reopened.approve(b.id);
    EXPECT_EQ(parseJson(f.stored("oryn.dataset.entries.v1"))->size(), 4u);
}

// Holds 3000 entries: 1000 hook and 2000 caption examples, or by language 1000 Hindi, 1500 English
// and 500 Hinglish. The assistant refers to the store and is declared after it, so it is destroyed
// first.
struct ExportFixture : test::LifecycleFixture {
    QString destination = dir->filePath(QStringLiteral("export.jsonl"));
    std::unique_ptr<DatasetStore> store;
    std::unique_ptr<DatasetCurationAssistant> assistant;

    ExportFixture()
    {
        // Seeding comes before the store is built, so that the store finds the entries in the
        // defaults. This is why both members are pointers filled in here and not initialised in
        // place.
        test::seedReadyEntries(defaults, 1000, DatasetKind::hookExample, DatasetEntryLanguage::hindi);
        test::seedReadyEntries(defaults, 1500, DatasetKind::captionExample, DatasetEntryLanguage::english);
        test::seedReadyEntries(defaults, 500, DatasetKind::captionExample, DatasetEntryLanguage::hinglish);
        store = std::make_unique<DatasetStore>(defaults, clock());
        assistant = std::make_unique<DatasetCurationAssistant>(*store, *approvals);
    }
};

TEST(DatasetCuration, ExportWritesTheApprovedKindsToTheApprovedFileOnce)
{
    ExportFixture f;
    const auto request = f.assistant->requestExport({DatasetKind::hookExample}, f.destination);
    ASSERT_TRUE(request);
    const auto record = f.approvals->record(*request);
    EXPECT_EQ(record->summary, QStringLiteral("Export training dataset: 1000 entries"));
    EXPECT_EQ(record->detail,
              QStringLiteral("Destination: ") + f.destination + QStringLiteral(". All entries approved and redacted."));
    // Applying before approval fails, and so does a different destination after it. Neither
    // attempt uses up the request, since the same id succeeds further down.
    EXPECT_EQ(f.assistant->applyExport(*request, f.destination).error(), DatasetExportError::notApproved);
    f.approve(request);
    EXPECT_EQ(f.assistant->applyExport(*request, f.destination + QStringLiteral(".other")).error(),
              DatasetExportError::destinationMismatch);
    EXPECT_TRUE(f.store->exports().isEmpty());

    const auto manifest = f.assistant->applyExport(*request, f.destination);
    ASSERT_TRUE(manifest) << description(manifest.error()).toStdString();
    EXPECT_EQ(manifest->entryCount, 1000);
    EXPECT_EQ(manifest->kindBreakdown, (QMap<QString, qint64>{{QStringLiteral("hookExample"), 1000}}));
    EXPECT_EQ(manifest->languageBreakdown, (QMap<QString, qint64>{{QStringLiteral("hindi"), 1000}}));
    EXPECT_EQ(manifest->id, manifest->exportID);
    QFile file(f.destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Every line ends in a newline, the last one too, so splitting 1000 lines gives 1001 parts
    // with an empty one at the end.
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i < 1000; ++i) {
        DatasetEntry read;
        ASSERT_TRUE(fromJson(*parseJson(lines.at(i)), read));
        EXPECT_EQ(read.kind, DatasetKind::hookExample);
    }
    // One approval covers one export. The second attempt fails, and the list of exports stays at
    // one.
    EXPECT_EQ(f.assistant->applyExport(*request, f.destination).error(), DatasetExportError::approvalUsed);
    ASSERT_EQ(f.store->exports().size(), 1);
    EXPECT_EQ(f.store->exports().first(), *manifest);
}

TEST(DatasetCuration, EveryKindExportSumsAgreeAndFailuresRecordNothing)
{
    ExportFixture f;
    // No brief examples were seeded, so the request itself is refused and there is nothing to
    // approve.
    EXPECT_FALSE(f.assistant->requestExport({DatasetKind::briefExample}, f.destination));
    const QString quoted = f.dir->filePath(QStringLiteral("out\"put.jsonl"));
    // An empty set of kinds stands for every kind, which gives all 3000 entries.
    const auto request = f.assistant->requestExport({}, quoted);
    EXPECT_TRUE(f.approvals->record(*request)->detail.contains(QStringLiteral("out\"put")));
    // The literal spells out, backslash, quote, put, which is how plain JSON escaping would write
    // the file name. The payload must not contain that form, while the detail text shows the quote
    // as it is.
    EXPECT_FALSE(f.approvals->record(*request)->payloadJSON->contains(QStringLiteral("out\\\"put")));
    f.approve(request);
    const auto manifest = f.assistant->applyExport(*request, quoted);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->entryCount, 3000);
    // Each entry has one kind and one language, so both breakdowns must add up to the total: 1000
    // + 2000 by kind and 1000 + 1500 + 500 by language.
    qint64 byKind = 0, byLanguage = 0;
    for (qint64 n : manifest->kindBreakdown)
        byKind += n;
    for (qint64 n : manifest->languageBreakdown)
        byLanguage += n;
    EXPECT_EQ(byKind, 3000);
    EXPECT_EQ(byLanguage, 3000);

    // A destination that cannot be written leaves no manifest behind.
    const QString unwritable = f.dir->filePath(QStringLiteral("missing-folder/export.jsonl"));
    // The request can be approved even though the folder does not exist. The destination is turned
    // down only when the export is applied, and the same goes for the relative path below.
    const auto second = f.assistant->requestExport({}, unwritable);
    f.approve(second);
    EXPECT_EQ(f.assistant->applyExport(*second, unwritable).error(), DatasetExportError::unsafeDestination);
    const auto relative = f.assistant->requestExport({}, QStringLiteral("export.jsonl"));
    f.approve(relative);
    EXPECT_EQ(f.assistant->applyExport(*relative, QStringLiteral("export.jsonl")).error(),
              DatasetExportError::unsafeDestination);
    // Only the quoted file name led to an export, so the two failures added no manifest.
    EXPECT_EQ(f.store->exports().size(), 1);
    EXPECT_FALSE(f.assistant->applyExport(QStringLiteral("no-such-id"), f.destination));
}

} // namespace
} // namespace oryn
