// The features' stored and sent records (AI, creator tools, export, catalogs), read
// from text as their earlier hand-written writers wrote it: what was written comes
// back byte for byte, what an old file left out reads back as it always did, and a
// malformed field is refused by name.

#include "AI/Director/StyleTransferRequest.h"
#include "AI/Learning/BrandVoiceDocument.h"
#include "AI/Learning/LearningReviewSession.h"
#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AILearningEvent.h"
#include "AI/Search/SmartCollection.h"
#include "AI/Studio/PremiumWorkflowTemplate.h"
#include "AI/Studio/SecurityReport.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"
#include "Core/Models/Project/ProjectLibrary.h"
#include "Core/Models/Project/ProjectReference.h"
#include "Core/Models/Project/ProjectReferenceStatus.h"
#include "Core/Models/Publish/PublishingPack.h"
#include "Core/Models/RecordCodecFixture.h"
#include "Core/Store/Notes/ProjectMetadata.h"
#include "Creator/ClientDeliveryPack.h"
#include "Creator/ProductionBrief.h"
#include "Creator/Quotes/GeneratedQuote.h"
#include "Creator/TierDetermination.h"
#include "Creator/VerifiedAudienceAccount.h"
#include "Export/OutputDestination.h"
#include "Export/TimelineXMLHandoffConfig.h"

namespace oryn {
namespace {

// A learning event may lack its draft, but an edit plan must carry its warnings. Leaving out
// warnings is refused as a missing key, while an event without draftID reads and is written again
// without that key. When a field is added to either record, its row here shows which of the two
// rules old text will meet.
TEST(FeatureRecordFixtures, EditPlansAndLearningEvents)
{
    // Each row holds a label, the function that reads and rewrites one record type, the input text
    // and sometimes a fourth text. With three entries the input itself must come back; a fourth is
    // either the text written instead or the refusal, naming the field. The null draftID needs one
    // because null reads as absent and the key is dropped on writing. The type "liked" is refused
    // instead of falling back to a default. The time "x" comes back unchanged, so createdAtISO8601
    // is carried as text and not checked as a date.
    expectFixtures({
        {"plan", reencode<AIEditPlan>,
         R"({"id":"p1","title":"T","summary":"S","operations":[],"warnings":["w"],"provider":"inHouseCloud"})"},
        {"plan without warnings", reencode<AIEditPlan>,
         R"({"id":"p1","title":"T","summary":"S","operations":[],"provider":"inHouseCloud"})",
         "refused: warnings: missing key"},
        {"event", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"2026-01-02T03:04:05Z","eventType":"editCorrected",)"
         R"("draftID":"d","operationIDs":["o1"],"compactSignal":{"n":3}})"},
        {"event without a draft", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","operationIDs":[],"compactSignal":{}})"},
        {"event with a null draft", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","draftID":null,"operationIDs":[],"compactSignal":{}})",
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"qualityRated","operationIDs":[],"compactSignal":{}})"},
        {"event of an unknown type", reencode<AILearningEvent>,
         R"({"id":"a","projectID":"p","createdAtISO8601":"x","eventType":"liked","operationIDs":[],"compactSignal":{}})",
         "refused: eventType: unknown value \"liked\""},
    });
}

// The last use is the one optional field tried here, and it has three outcomes: a number is kept,
// null is read as never used, and another JSON type is refused. The note has no such freedom: an
// empty text is accepted, but a missing key is refused. Code that stops writing empty notes would
// therefore produce records that no longer load.
TEST(FeatureRecordFixtures, OutputDestinations)
{
    // Key order is part of the expected text, so lastUsed must be written between exportPresets
    // and note. The value 100.5 keeps its fraction. In the second row "lastUsed":null disappears
    // from the output, so the rewritten text is shorter than the input but means the same. In the
    // third row "x" must not be taken for never used: the record is refused and the message tells
    // both the expected and the found JSON type.
    expectFixtures({
        {"whole", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"External Drive","path":"/media/x","isDefault":true,"isEnabled":false,)"
         R"("autoCopyOnExport":true,"exportPresets":["p"],"lastUsed":100.5,"note":"n"})"},
        {"never used", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"lastUsed":null,"note":""})",
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"note":""})"},
        {"a last use that is not a date", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[],"lastUsed":"x","note":""})",
         "refused: lastUsed: expected number, found string"},
        {"without a note", reencode<OutputDestination>,
         R"({"id":"o","name":"N","type":"Local Folder","path":"","isDefault":false,"isEnabled":true,)"
         R"("autoCopyOnExport":false,"exportPresets":[]})",
         "refused: note: missing key"},
    });
}

// The draft request holds a whole planning request inside it, so both records must keep the same
// key order whether the inner one is written alone or nested. An empty prompt is a valid value, as
// the nested rows show, but a missing one is refused. The handoff rows add choices stored by their
// display text, where a changed spelling makes stored records unreadable.
TEST(FeatureRecordFixtures, PlanningRequestsAndHandoffs)
{
    // In the third row the length is null and the aspect ratio is missing; both read as absent and
    // neither key is written. The handoff's resolution contains the multiplication sign, not the
    // letter x, and must come back as that same character, not as an escape. Its frame rate must
    // come back as 29.97, with no extra digits from the conversion to floating point. The size
    // "8K" matches no known resolution, so the handoff is refused instead of being given another
    // size.
    expectFixtures({
        {"planning request", reencode<AIEditPlanningRequest>,
         R"({"projectID":"p","timelineID":"t","prompt":"tighten","selectedClipIDs":["c"],"mode":"promptOnAdd"})"},
        {"full draft request", reencode<AIFullStudioDraftRequest>,
         R"({"projectID":"p","timelineID":"t","planningRequest":{"projectID":"p","timelineID":"t","prompt":"",)"
         R"("selectedClipIDs":[],"mode":"suggestive"},"requestedDurationFrames":900,"targetAspectRatio":"9:16"})"},
        {"full draft request, no length or shape", reencode<AIFullStudioDraftRequest>,
         R"({"projectID":"p","timelineID":"t","planningRequest":{"projectID":"p","timelineID":"t","prompt":"",)"
         R"("selectedClipIDs":[],"mode":"suggestive"},"requestedDurationFrames":null})",
         R"({"projectID":"p","timelineID":"t","planningRequest":{"projectID":"p","timelineID":"t","prompt":"",)"
         R"("selectedClipIDs":[],"mode":"suggestive"}})"},
        {"planning request without a prompt", reencode<AIEditPlanningRequest>,
         R"({"projectID":"p","timelineID":"t","selectedClipIDs":[],"mode":"suggestive"})",
         "refused: prompt: missing key"},
        {"handoff", reencode<TimelineXMLHandoffConfig>,
         R"({"id":"h","name":"N","resolution":"1920×1080","frameRate":29.97,"colorSpace":"Rec. 2020","audioSampleRate":48000,)"
         R"("audioChannels":2,"embedSourcePaths":true,"includeMarkers":false,"includeAIAnnotations":true,"eventName":"E","libraryName":"L"})"},
        {"handoff of an unknown size", reencode<TimelineXMLHandoffConfig>,
         R"({"id":"h","name":"N","resolution":"8K","frameRate":29.97,"colorSpace":"Rec. 2020","audioSampleRate":48000,)"
         R"("audioChannels":2,"embedSourcePaths":true,"includeMarkers":false,"includeAIAnnotations":true,"eventName":"E","libraryName":"L"})",
         "refused: resolution: unknown value \"8K\""},
    });
}

// Stored key names need not match member names. The benchmark record writes its time under
// recorded_at, and text using recordedAtISO8601 is refused because the stored key is then missing.
// The takeover status beside it uses camel case keys, so the two styles must not be unified:
// either change would make existing text unreadable.
TEST(FeatureRecordFixtures, BenchmarksCollectionsAndDrafts)
{
    // Dates take two forms here. A collection's createdAt is a number, such as 3600.5, and is
    // required; a draft's createdAtISO8601 is text, and "x" comes back untouched. The draft row
    // also nests a plan and a quality score, and the plan's provider, inHouseLocal, differs from
    // the draft's own, inHouseCloud, so neither may be filled in from the other. The score's
    // blockers list is required, so a score with nothing blocking it must still write an empty
    // list.
    expectFixtures({
        {"benchmark log", reencode<LocalVisionBenchmarkLog>,
         R"({"schemaVersion":"vision-benchmark-v1","records":[{"recorded_at":"2026-01-01T00:00:00Z","top_k_agreement":0.5,)"
         R"("in_house_edit_delta":0.25,"teacher_edit_delta":0.125,"in_house_better_or_equal":true,"human_outcome_count":3}]})"},
        {"benchmark record under its member's name", reencode<LocalVisionBenchmarkRecord>,
         R"({"recordedAtISO8601":"x","top_k_agreement":0.5,"in_house_edit_delta":0.25,"teacher_edit_delta":0.125,)"
         R"("in_house_better_or_equal":true,"human_outcome_count":3})",
         "refused: recorded_at: missing key"},
        {"takeover", reencode<LocalVisionTakeoverStatus>,
         R"({"shouldTakeOver":true,"reason":"r","qualifiedSessions":4,"consecutivePassCount":2})"},
        {"collection", reencode<SmartCollection>,
         R"({"id":"s","name":"Long","icon":"clock","rules":[{"id":"r","field":"Duration","op":"contains","value":"10",)"
         R"("secondValue":""}],"matchAll":false,"clipCount":7,"isBuiltIn":true,"createdAt":3600.5})"},
        {"collection without a date", reencode<SmartCollection>,
         R"({"id":"s","name":"Long","icon":"clock","rules":[],"matchAll":false,"clipCount":7,"isBuiltIn":true})",
         "refused: createdAt: missing key"},
        {"draft", reencode<AIDraftVersion>,
         R"({"id":"d","projectID":"p","sourceTimelineID":"t","title":"T","summary":"S","plan":{"id":"p1","title":"",)"
         R"("summary":"","operations":[],"warnings":[],"provider":"inHouseLocal"},"createdAtISO8601":"x","provider":"inHouseCloud",)"
         R"("qualityScore":{"overall":0.5,"pacing":0.5,"continuity":0.5,"captionReadiness":0.5,"audioReadiness":0.5,)"
         R"("colorReadiness":0.5,"blockers":["b"]},"state":"comparing"})"},
        {"score without blockers", reencode<AIQualityScore>,
         R"({"overall":0.5,"pacing":0.5,"continuity":0.5,"captionReadiness":0.5,"audioReadiness":0.5,"colorReadiness":0.5})",
         "refused: blockers: missing key"},
    });
}

// These records nest lists of other records, so one row covers several formats at once: the
// library holds references, each holding a status. A missing thumbnail is accepted and stays
// missing, but a status without its archived flag is refused instead of counting as not archived.
// Quotes and learning sessions store dates as ISO-8601 text with milliseconds, unlike the numeric
// dates of the delivery packs further down.
TEST(FeatureRecordFixtures, CatalogsQuotesAndReviews)
{
    // Whole floating-point values keep their decimal, as in 25.0 and 2.0, while integers such as
    // 300 and 500 have none; changing a member's numeric type would change the text. The quote's
    // sample sums agree: 2.0 times 500 gives 1000, and 1000 times 1.5 gives 1500. The date "soon"
    // is refused by the name of its field. A required date has two distinct refusals: a missing
    // key for sessionDate, and a null where a value is required for createdAt.
    expectFixtures({
        {"library", reencode<ProjectLibrary>,
         R"({"recentProjects":[{"id":"p","name":"N","filePath":"/p.oryn","thumbnailPath":"/t.png","lastOpenedAt":"a","updatedAt":"u",)"
         R"("durationFrames":300,"frameRate":25.0,"width":1920,"height":1080,"colorSpace":"Rec. 709","tags":["x"],)"
         R"("status":{"missingMedia":true,"hasProxy":false,"hasRenderCache":true,"archived":false}}],)"
         R"("favoriteProjectIds":["p"],"archivedProjectIds":[],"defaultProjectLocation":"/home"})"},
        {"reference without a thumbnail", reencode<ProjectReference>,
         R"({"id":"p","name":"N","filePath":"/p.oryn","lastOpenedAt":"a","updatedAt":"u","durationFrames":300,"frameRate":25.0,)"
         R"("width":1920,"height":1080,"colorSpace":"","tags":[],"status":{"missingMedia":false,"hasProxy":false,"hasRenderCache":false,"archived":false}})"},
        {"status without the archive flag", reencode<ProjectReferenceStatus>,
         R"({"missingMedia":false,"hasProxy":false,"hasRenderCache":false})", "refused: archived: missing key"},
        {"quote", reencode<GeneratedQuote>,
         R"({"id":"q","projectName":"P","serviceTier":"Smart","creatorTier":"Tier 2","lineItems":[{"id":"l","label":"Edit",)"
         R"("description":"d","quantity":2.0,"unitPricePaise":500,"totalPaise":1000}],"subtotalPaise":1000,"tierMultiplier":1.5,)"
         R"("totalPaise":1500,"currencyCode":"INR","validUntilDate":"2026-02-01T00:00:00.000Z","generatedAt":"2026-01-01T10:30:00.250Z",)"
         R"("creatorNotes":"n"})"},
        {"quote with a bad date", reencode<GeneratedQuote>,
         R"({"id":"q","projectName":"P","serviceTier":"Smart","creatorTier":"Tier 2","lineItems":[],"subtotalPaise":1000,"tierMultiplier":1.5,)"
         R"("totalPaise":1500,"currencyCode":"INR","validUntilDate":"soon","generatedAt":"2026-01-01T10:30:00Z","creatorNotes":"n"})",
         "refused: validUntilDate: not an ISO-8601 date"},
        {"review", reencode<LearningReviewSession>,
         R"({"id":"r","projectID":"p","projectName":"P","prompts":[{"id":"q","projectID":"p","projectName":"P","promptText":"t",)"
         R"("promptKind":"What Worked","suggestedNoteKind":"Insight","isDismissed":false,"createdAt":"2026-01-01T00:00:00.000Z"}],)"
         R"("draftNotes":[{"id":"n","promptID":"q","projectID":"p","kind":"Insight","title":"T","body":"B","tags":["a"],)"
         R"("approvalRecordID":"ap","createdAt":"2026-01-02T00:00:00.000Z","isDiscarded":true}],)"
         R"("sessionDate":"2026-01-03T04:05:06.007Z","isComplete":true})"},
        {"review without a date", reencode<LearningReviewSession>,
         R"({"id":"r","projectID":"p","projectName":"P","prompts":[],"draftNotes":[],"isComplete":true})",
         "refused: sessionDate: missing key"},
        {"note with a null date", reencode<DraftLearningNote>,
         R"({"id":"n","promptID":"q","projectID":"p","kind":"Insight","title":"T","body":"B","tags":[],"createdAt":null,"isDiscarded":true})",
         "refused: createdAt: null where a value is required"},
    });
}

// A brand voice document may be unapproved, so approvedAt and approvalRecordID can both be absent,
// but updatedAt must be there in the rows that load. Approval is not guessed from damaged text:
// approvedAt holding "then" refuses the document, where null would make it a draft. A change
// record must say when it was requested.
TEST(FeatureRecordFixtures, BrandVoices)
{
    // The scope text contains a closing parenthesis followed by a quote, which would end a plain
    // raw string early; those pieces therefore use the x delimiter, and new text with that scope
    // needs it too. In the draft row updatedAt is read without milliseconds and written with them,
    // 00:00:00Z becoming 00:00:00.000Z, so the input and output differ in two places, the other
    // being the dropped null. The previousSnapshot value "{}" is text that happens to hold JSON,
    // not a nested object.
    expectFixtures({
        {"approved document", reencode<BrandVoiceDocument>,
         R"x({"id":"b","creatorID":"c","projectScope":"Global (all projects)","preferredTone":"warm","languageStyle":"plain","captionStyle":"bold",)x"
         R"("hookStyle":"question","ctaStyle":"soft","editingStyle":"fast","doRules":["a"],"dontRules":["b"],"keyMessage":"k",)"
         R"("targetAudience":"t","approvalRecordID":"ap","approvedAt":"2026-01-01T00:00:00.500Z","updatedAt":"2026-01-02T00:00:00.000Z","version":3})"},
        {"draft document", reencode<BrandVoiceDocument>,
         R"x({"id":"b","creatorID":"c","projectScope":"Global (all projects)","preferredTone":"","languageStyle":"","captionStyle":"",)x"
         R"("hookStyle":"","ctaStyle":"","editingStyle":"","doRules":[],"dontRules":[],"keyMessage":"",)"
         R"("targetAudience":"","approvedAt":null,"updatedAt":"2026-01-02T00:00:00Z","version":0})",
         R"x({"id":"b","creatorID":"c","projectScope":"Global (all projects)","preferredTone":"","languageStyle":"","captionStyle":"",)x"
         R"("hookStyle":"","ctaStyle":"","editingStyle":"","doRules":[],"dontRules":[],"keyMessage":"",)"
         R"("targetAudience":"","updatedAt":"2026-01-02T00:00:00.000Z","version":0})"},
        {"document approved at no date", reencode<BrandVoiceDocument>,
         R"x({"id":"b","creatorID":"c","projectScope":"Global (all projects)","preferredTone":"","languageStyle":"","captionStyle":"",)x"
         R"("hookStyle":"","ctaStyle":"","editingStyle":"","doRules":[],"dontRules":[],"keyMessage":"",)"
         R"("targetAudience":"","approvedAt":"then","updatedAt":"2026-01-02T00:00:00Z","version":0})",
         "refused: approvedAt: not an ISO-8601 date"},
        {"change", reencode<BrandVoiceChange>,
         R"({"id":"x","documentID":"b","changedFields":["hookStyle"],"previousSnapshot":"{}","requestedAt":"2026-01-03T00:00:00.000Z",)"
         R"("approvalRecordID":"ap"})"},
        {"change without a request date", reencode<BrandVoiceChange>,
         R"({"id":"x","documentID":"b","changedFields":[],"previousSnapshot":"","approvalRecordID":"ap"})",
         "refused: requestedAt: missing key"},
    });
}

// The three record types here keep their dates as numbers, so the refusal for a date given as text
// speaks of a wrong JSON type and not of a bad ISO-8601 date. The dates of generation are part of
// the record, while a deadline, a due date and an approval time may be absent. Swapping one date
// form for the other would make stored packs unreadable.
TEST(FeatureRecordFixtures, DeliveryAndPublishingPacks)
{
    // In the second row the deadline is null and the quote is missing, and neither key is in the
    // rewritten text. The dates 2000.0 and 100.0 keep their decimal, whereas counts such as
    // includedRounds do not. Metadata writes dueDate after notes, at the end, and leaves it out
    // when there is none. The publishing pack with approvedAt "now" must be refused, since reading
    // it as absent would silently turn an approved pack into one that is not approved.
    expectFixtures({
        {"delivery pack", reencode<ClientDeliveryPack>,
         R"({"id":"d","projectName":"P","clientName":"C","creatorName":"M","deliverables":[{"id":"v","type":"Final Video",)"
         R"("label":"Main","format":"MP4","resolutionOrSpec":"4K","durationSeconds":60.0,"isIncluded":true,"notes":""}],)"
         R"("revisionPolicy":{"includedRounds":2,"extraRoundPricePaise":1000,"turnaroundDays":3,"scopeNote":"s","maxRevisionRequests":4},)"
         R"("clientMessage":"hi","reviewChecklist":["a"],"deliveryNotes":[],"outOfScopeItems":[],"additionalCharges":[],)"
         R"("generatedAt":1000.5,"deliveryDeadline":2000.0,"quoteID":"q"})"},
        {"delivery pack with no deadline or quote", reencode<ClientDeliveryPack>,
         R"({"id":"d","projectName":"P","clientName":"C","creatorName":"M","deliverables":[],)"
         R"("revisionPolicy":{"includedRounds":2,"extraRoundPricePaise":1000,"turnaroundDays":3,"scopeNote":"s","maxRevisionRequests":4},)"
         R"("clientMessage":"","reviewChecklist":[],"deliveryNotes":[],"outOfScopeItems":[],"additionalCharges":[],)"
         R"("generatedAt":1000.5,"deliveryDeadline":null})",
         R"({"id":"d","projectName":"P","clientName":"C","creatorName":"M","deliverables":[],)"
         R"("revisionPolicy":{"includedRounds":2,"extraRoundPricePaise":1000,"turnaroundDays":3,"scopeNote":"s","maxRevisionRequests":4},)"
         R"("clientMessage":"","reviewChecklist":[],"deliveryNotes":[],"outOfScopeItems":[],"additionalCharges":[],)"
         R"("generatedAt":1000.5})"},
        {"delivery pack without its date", reencode<ClientDeliveryPack>,
         R"({"id":"d","projectName":"P","clientName":"C","creatorName":"M","deliverables":[],)"
         R"("revisionPolicy":{"includedRounds":2,"extraRoundPricePaise":1000,"turnaroundDays":3,"scopeNote":"s","maxRevisionRequests":4},)"
         R"("clientMessage":"","reviewChecklist":[],"deliveryNotes":[],"outOfScopeItems":[],"additionalCharges":[]})",
         "refused: generatedAt: missing key"},
        {"metadata due", reencode<ProjectMetadata>,
         R"({"title":"T","subtitle":"","description":"","director":"","editor":"","producer":"","cinematographer":"",)"
         R"("client":"","tags":["a"],"genre":"","language":"en","copyright":"","deliveryFormat":"H.264 1080p",)"
         R"("targetPlatform":"YouTube","createdDate":100.0,"version":"1.0","notes":"","dueDate":200.5})"},
        {"metadata with no due date", reencode<ProjectMetadata>,
         R"({"title":"T","subtitle":"","description":"","director":"","editor":"","producer":"","cinematographer":"",)"
         R"("client":"","tags":[],"genre":"","language":"en","copyright":"","deliveryFormat":"H.264 1080p",)"
         R"("targetPlatform":"YouTube","createdDate":100.0,"version":"1.0","notes":""})"},
        {"publishing pack approved", reencode<PublishingPack>,
         R"({"id":"p","projectName":"P","assets":[],"approvalRecordID":"a","status":"Draft","generatedAt":10.0,"approvedAt":20.25})"},
        {"publishing pack not approved", reencode<PublishingPack>,
         R"({"id":"p","projectName":"P","assets":[],"status":"Draft","generatedAt":10.0,"approvedAt":null})",
         R"({"id":"p","projectName":"P","assets":[],"status":"Draft","generatedAt":10.0})"},
        {"publishing pack approved at a text", reencode<PublishingPack>,
         R"({"id":"p","projectName":"P","assets":[],"status":"Draft","generatedAt":10.0,"approvedAt":"now"})",
         "refused: approvedAt: expected number, found string"},
    });
}

// A verified account may hold a time of verification and a time of disconnection together, and
// reading changes neither isVerified nor the dates to make them agree. An account that was never
// verified has no dates at all in its text. For a tier determination the date is required, so a
// stored result whose time is unknown is refused.
TEST(FeatureRecordFixtures, CreatorTiers)
{
    // The null verifiedAt in the second row is read as absent and its key dropped; disconnectedAt
    // is already missing there. The last row also lacks drivingPlatform and lockedTier, yet the
    // refusal names determinedAt, so it is the date and not those two that stops the record. The
    // follower count 12000 is written without a decimal, while determinedAt keeps its fraction as
    // 300.5.
    expectFixtures({
        {"verified account", reencode<VerifiedAudienceAccount>,
         R"({"id":"a","platform":"YouTube","followerCount":12000,"isVerified":true,"verifiedAt":100.0,"disconnectedAt":200.0})"},
        {"account never verified", reencode<VerifiedAudienceAccount>,
         R"({"id":"a","platform":"YouTube","followerCount":0,"isVerified":false,"verifiedAt":null})",
         R"({"id":"a","platform":"YouTube","followerCount":0,"isVerified":false})"},
        {"determination", reencode<TierDetermination>,
         R"({"resolvedTier":"Tier 2","highestVerifiedAudience":12000,"drivingPlatform":"YouTube","isInGraceBand":true,)"
         R"("lockedTier":"Tier 1","determinedAt":300.5,"note":"n"})"},
        {"determination without a date", reencode<TierDetermination>,
         R"({"resolvedTier":"Tier 2","highestVerifiedAudience":12000,"isInGraceBand":true,"note":"n"})",
         "refused: determinedAt: missing key"},
    });
}

// A transfer gains fields as it proceeds: the first row has no style, plan, completion time or
// error, and the second has them all. The optional fields must be left out of the text while they
// are unset. A brief has nested specifications and a shooting schedule, and must carry the number
// telling when it was generated.
TEST(FeatureRecordFixtures, BriefsAndStyleTransfers)
{
    // Several values that look like numbers are text in a brief: the frame rate "24" and the
    // duration "10 min". The finished transfer still has the status "pending" beside its
    // completion time and error, and comes back so, which shows that reading does not derive the
    // status from the other fields. The address in sourceURL must be written with bare slashes,
    // not escaped ones. A completedAt of "x" is refused instead of leaving the transfer looking
    // unfinished.
    expectFixtures({
        {"brief", reencode<ProductionBrief>,
         R"({"projectName":"P","logline":"L","targetAudience":"A","tone":"T","platform":"YouTube","duration":"10 min","budget":"B",)"
         R"("deliverables":["d"],"shootingSchedule":[{"date":"Mon","location":"Studio","shots":["s"],"crew":["c"]}],)"
         R"("technicalSpecs":{"camera":"C","resolution":"4K","frameRate":"24","audio":"A","lighting":"L"},)"
         R"("distributionPlan":["x"],"generatedAt":12.5})"},
        {"brief without a date", reencode<ProductionBrief>,
         R"({"projectName":"P","logline":"L","targetAudience":"A","tone":"T","platform":"YouTube","duration":"10 min","budget":"B",)"
         R"("deliverables":[],"shootingSchedule":[],)"
         R"("technicalSpecs":{"camera":"C","resolution":"4K","frameRate":"24","audio":"A","lighting":"L"},"distributionPlan":[]})",
         "refused: generatedAt: missing key"},
        {"transfer under way", reencode<StyleTransferRequest>,
         R"({"id":"s","sourceURL":"https://example.com/c","targetProjectID":"p","requestedAt":50.0,"status":"pending"})"},
        {"transfer done", reencode<StyleTransferRequest>,
         R"({"id":"s","sourceURL":"u","targetProjectID":"p","requestedAt":50.0,"status":"pending","styleDNA":{"channelName":"c",)"
         R"("hookTargetSeconds":3.0,"avgCutRatePerMinute":8.0,"captionDensity":0.4,"brollFrequency":0.5,"transitionStyle":"minimal",)"
         R"("colorTemperature":"warm","pacingProfile":"moderate","musicIntensity":0.5,"introStyleSeconds":5.0,"chapterDensity":2.0,)"
         R"("engagementRate":0.1,"thumbnailStyle":"face","formatDistribution":{"long":0.25,"short":0.5}},"productionPlanID":"pp",)"
         R"("completedAt":60.0,"error":"e"})"},
        {"transfer finished at no date", reencode<StyleTransferRequest>,
         R"({"id":"s","sourceURL":"u","targetProjectID":"p","requestedAt":50.0,"status":"pending","completedAt":"x"})",
         "refused: completedAt: expected number, found string"},
    });
}

// A template kept locally may lack an endpoint and a fetch time, and a null fetch time is dropped
// when written. A security report has to state a readable time, so "today" is refused. Both
// records nest a list, of steps or of checks, whose elements are rewritten with their own key
// order.
TEST(FeatureRecordFixtures, WorkflowsAndSecurityReports)
{
    // The report's counts are stored values, not recomputed: its list holds a single check, yet
    // passCount 2 and warningCount 1 come back as written. Code that derives the counts while
    // loading would fail this row. The version is text, "2" and not 2, and the step's order is a
    // number. The report's own time and the check's time, one second apart, must each keep their
    // three digits of milliseconds.
    expectFixtures({
        {"template", reencode<PremiumWorkflowTemplate>,
         R"({"id":"w","name":"N","description":"D","category":"Color Grade","steps":[{"id":"s","order":1,"title":"T",)"
         R"("instruction":"I","aiAction":"grade","isOptional":true}],"estimatedMinutes":15,"localOnly":false,)"
         R"("cloudMetadataEndpoint":"https://example.com/w","version":"2","fetchedAt":"2026-01-01T00:00:00.000Z"})"},
        {"template kept locally", reencode<PremiumWorkflowTemplate>,
         R"({"id":"w","name":"N","description":"D","category":"Color Grade","steps":[],"estimatedMinutes":15,"localOnly":true,)"
         R"("version":"1","fetchedAt":null})",
         R"({"id":"w","name":"N","description":"D","category":"Color Grade","steps":[],"estimatedMinutes":15,"localOnly":true,)"
         R"("version":"1"})"},
        {"report", reencode<SecurityReport>,
         R"({"id":"r","generatedAt":"2026-01-01T00:00:00.000Z","overallStatus":"Pass","checks":[{"id":"c","area":"AI Models",)"
         R"("title":"T","detail":"D","status":"Pass","recommendation":"R","checkedAt":"2026-01-01T00:00:01.000Z"}],)"
         R"("criticalCount":0,"warningCount":1,"passCount":2,"threatSummary":"S","recommendedActions":["a"]})"},
        {"report at no date", reencode<SecurityReport>,
         R"({"id":"r","generatedAt":"today","overallStatus":"Pass","checks":[],"criticalCount":0,"warningCount":1,)"
         R"("passCount":2,"threatSummary":"S","recommendedActions":[]})",
         "refused: generatedAt: not an ISO-8601 date"},
    });
}

} // namespace
} // namespace oryn
