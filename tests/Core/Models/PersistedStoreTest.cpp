/*
 * Stored settings are damaged, aged or blocked on purpose here, and the tests check that what
 * cannot be read survives the next save. A small Clip record under a two-version key exercises
 * PersistedList and PersistedValue directly, while a table of cases drives the app's own stores
 * through one saving change each. Order matters in these tests: the raw text is planted first, the
 * store is built over it, a change is made, and the stored text is then read again. The
 * PersistedStore fixture gives each test its own folder and settings file, so nothing stored
 * passes from one test to the next.
 */
#include "AI/Learning/BrandVoiceMemory.h"
#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/LearningLoopStore.h"
#include "AI/Learning/ModelGraduationRegistry.h"
#include "AI/Learning/ModelVersionStore.h"
#include "AI/Learning/TrainingPipelineStore.h"
#include "AI/Provider/TrainingPairExporter.h"
#include "AI/Search/SmartCollectionsStore.h"
#include "AI/Studio/HindiHinglishEngineStore.h"
#include "App/BackupRestoreAssistant/BackupStore.h"
#include "App/DesktopReadinessAssistant/DesktopReadinessStore.h"
#include "App/LocalKnowledgeInbox/LocalKnowledgeInbox.h"
#include "App/SocialAccountMapping/SocialAccountStore.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/ModelLifecycleKeys.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/Annotations/AnnotationStore.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/Macros/MacroRecorderStore.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Core/Store/Subclips/SubclipLibraryStore.h"
#include "Creator/ClientDeliveryPackStore.h"
#include "Creator/CreatorTierStore.h"
#include "Creator/Quotes/GeneratedQuote.h"
#include "Creator/Quotes/QuoteStore.h"
#include "Export/MusicCueSheetStore.h"
#include "Export/OutputDestinationsStore.h"
#include "Export/UserExportPresetStore.h"
#include "Media/Libraries/LibraryManagerStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDate.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LutFixtures.h"
#include "support/StoredListsAtTheJsonLevel.h"
#include "support/TempDefaults.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QSignalSpy>

#include <functional>
#include <set>
#include <stdexcept>

namespace oryn::persisted_test {
namespace {

// Defines the function lcPersistedTest(), whose category is handed to the lists and values built
// directly below. LogCapture compares message text and ignores the category.
Q_LOGGING_CATEGORY(lcPersistedTest, "oryn.test.persisted")

/// A record of the shape the stores keep: one required, one optional field and a date.
struct Clip {
    // Required: a stored clip without it does not read and is counted as unreadable.
    QString name;
    // Optional: a clip without a rating writes no rating key at all, as the expected bytes further
    // down show.
    std::optional<qint64> rating;
    // The default is the reference date itself, so a clip made with just a name writes "addedAt":0
    // and the expected texts need no clock.
    QDateTime addedAt = QDateTime::fromMSecsSinceEpoch(kReferenceDateMSecsSinceEpoch, Qt::UTC);

    // Compares member by member, so a changed rating makes a different clip even when the name is
    // the same. The tests compare whole lists of clips through it.
    bool operator==(const Clip&) const = default;
    static constexpr auto fields()
    {
        // The order of this tuple is the order of the keys in the written text: name, rating,
        // addedAt. The date is stored as seconds from the reference date, so 1.5 means 1500
        // milliseconds after it.
        return std::tuple{field("name", &Clip::name), field("rating", &Clip::rating),
                          fieldAs<ReferenceDateSeconds>("addedAt", &Clip::addedAt)};
    }
};

// Stands in the same namespace as Clip so that generic code calling toJson on a clip can find it
// by its argument type.
Json toJson(const Clip& clip)
{
    return RecordJson::write(clip);
}

JsonStatus fromJson(const Json& j, Clip& out)
{
    // The status tells the caller whether the clip read; a list uses such a failure to set one
    // element apart instead of giving up on the rest.
    return RecordJson::read(j, out);
}

/// Version 2 of the clip list: version 1 called the name "title".
PersistedKey clipKey(PersistedUpgrade upgrade = {})
{
    // An empty upgrade argument selects the renaming step below; a test that passes its own step
    // replaces it, which is how a failing upgrade is tried.
    PersistedKey key;
    key.name = QStringLiteral("oryn.test.clips");
    // Version 2 goes with exactly one upgrade step, since a key needs one step for each version
    // after the first.
    key.version = 2;
    key.component = QStringLiteral("PersistedStoreTest");
    key.what = QStringLiteral("clips");
    key.upgrades = {upgrade ? upgrade : [](const Json& v1) -> JsonResult<Json> {
        // The step receives the stored value as const and returns a changed copy, so the value
        // passed in stays as it was.
        Json v2 = v1;
        // Elements that are no objects or have no title pass through untouched. They are not an
        // error of the upgrade; they are judged later, one at a time, when they are read as clips.
        for (Json& element : v2)
            if (element.is_object() && element.contains("title")) {
                // The value is copied to the new key before the old one is erased; the other way
                // round there would be nothing left to copy.
                element["name"] = element["title"];
                element.erase("title");
            }
        return v2;
    }};
    return key;
}

/// Log lines written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The lines are static and outlive each capture, so they are emptied first; otherwise a
        // message from an earlier test could satisfy a later check.
        s_lines.clear();
        // Installing returns the handler that was active, which is kept so the destructor can put
        // it back. Captures should therefore end in the reverse order of their creation.
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    bool contains(const QString& text) const
    {
        return std::any_of(s_lines.cbegin(), s_lines.cend(), [&](const QString& l) { return l.contains(text); });
    }

private:
    // Qt takes a plain function pointer here, so the handler has to be static and so does the list
    // it fills. Messages are collected and not passed on to the previous handler while the capture
    // lives.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class PersistedStore : public ::testing::Test {
protected:
    // Declared before the settings because members are built in this order and destroyed in
    // reverse: the folder exists when the settings path is made and is removed after the settings
    // object is gone.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));

    // A key that is absent reads as JSON null. Text that is not JSON makes value() throw, so a
    // test using this helper fails on it at once.
    Json stored(const QString& key) const { return parseJson(defaults->dataValue(key).value_or("null")).value(); }
};

/// Every stored list's store, made over the defaults and changed once (which saves).
struct ListCase {
    // Refers to the app's own key object and does not copy it, so the key must outlive the case.
    const PersistedKey& key;
    // Has to save exactly one new readable element: the callers plant one element and then expect
    // an array of two.
    std::function<void(UserDefaults&)> makeAndChange;
};

/// One case per list key but those PersistedStoresKeepUnreadable covers; `scratch`
/// is a folder that outlives the cases.
std::vector<ListCase> everyListCase(const QString& scratch)
{
    // Taken once and copied into the lambdas, which run after this function has returned. The
    // scratch path is copied into them by the same capture.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {
        {PersistedKeys::userExportPresets(),
         [](UserDefaults& d) {
             UserExportPreset preset;
             preset.name = QStringLiteral("Shorts");
             // The store is a temporary that is gone at the end of the statement, so the change
             // must have reached the settings by then. Many cases below work this way.
             UserExportPresetStore(d).save(preset);
         }},
        {PersistedKeys::customRoles(), [](UserDefaults& d) { CustomRoleStore(d).add(QStringLiteral("foley")); }},
        {PersistedKeys::colorGradePresets(),
         [](UserDefaults& d) { ColorGradePresetStore(d).save(QStringLiteral("Look"), GradeParams{}); }},
        {PersistedKeys::effectPresets(),
         [](UserDefaults& d) { EffectPresetStore(d).save(QStringLiteral("Stack"), {}); }},
        {PersistedKeys::learningReviewSessions(),
         [=](UserDefaults& d) {
             LearningReviewSession session;
             session.id = QStringLiteral("s");
             session.sessionDate = now;
             // Hands over a complete new list that does not contain the planted element. That
             // element must survive all the same, although the caller never saw it.
             LearningLoopStore(&d).setSessions({session});
         }},
        {PersistedKeys::brandVoiceDocuments(),
         [=](UserDefaults& d) {
             BrandVoiceDocument document;
             document.id = QStringLiteral("d");
             document.updatedAt = now;
             BrandVoiceMemory(&d).addDocument(document);
         }},
        {PersistedKeys::brandVoiceChangeLog(),
         [=](UserDefaults& d) {
             // The change log gains an entry through an update, so a document is added first, its
             // key message altered, and the altered copy passed to updateDocument with an approval
             // text.
             BrandVoiceMemory memory(&d);
             BrandVoiceDocument document;
             document.id = QStringLiteral("d2");
             document.updatedAt = now;
             memory.addDocument(document);
             document.keyMessage = QStringLiteral("Changed");
             // A fatal assertion returns from this lambda alone. The calling test goes on and then
             // reports the list's size as well.
             ASSERT_TRUE(memory.updateDocument(document, QStringLiteral("approval"), now));
         }},
        {PersistedKeys::styleMatchHistory(),
         [](UserDefaults& d) {
             StyleMatchSnapshot snapshot;
             snapshot.dateISO8601 = QStringLiteral("2025-01-01T00:00:00Z");
             snapshot.moduleKey = QStringLiteral("vlog");
             StyleMatchHistoryStore(&d).record(snapshot);
         }},
        {PersistedKeys::creatorStyleLibrary(),
         [](UserDefaults& d) {
             LocalCreatorStyleLibrary(&d).addChannel(QStringLiteral("New"), QStringLiteral("@new"), ChannelNiche::vlog);
         }},
        {PersistedKeys::clientDeliveryPacks(),
         [=](UserDefaults& d) {
             ClientDeliveryPack pack;
             pack.id = QStringLiteral("p");
             pack.generatedAt = now;
             ClientDeliveryPackStore(d).save(pack);
         }},
        {PersistedKeys::creatorQuotes(),
         [=](UserDefaults& d) {
             GeneratedQuote quote;
             quote.id = QStringLiteral("q");
             quote.generatedAt = now;
             quote.validUntilDate = now;
             QuoteStore(d).save(quote);
         }},
        {PersistedKeys::creatorTierAccounts(),
         [](UserDefaults& d) {
             VerifiedAudienceAccount account;
             account.id = QStringLiteral("a");
             CreatorTierStore(d).saveAccount(account);
         }},
        {PersistedKeys::backupArchives(),
         [=](UserDefaults& d) {
             BackupArchiveRecord record;
             record.id = QStringLiteral("b");
             record.manifest.createdAt.value = now;
             BackupStore(d).setRecords({record});
         }},
        {PersistedKeys::desktopReadiness(),
         [=](UserDefaults& d) {
             DesktopReadinessReport report;
             report.id = QStringLiteral("r");
             report.generatedAt.value = now;
             DesktopReadinessStore(d).setLatestReport(report);
         }},
        {PersistedKeys::knowledgeInbox(),
         [=](UserDefaults& d) {
             KnowledgeNote note;
             note.id = QStringLiteral("n");
             note.createdAt.value = now;
             note.updatedAt.value = now;
             LocalKnowledgeInbox(d).setNotes({note});
         }},
        {PersistedKeys::socialAccounts(),
         [=](UserDefaults& d) {
             SocialAccountRecord account;
             account.id = QStringLiteral("s");
             account.addedAt.value = now;
             SocialAccountStore(d).setAccounts({account});
         }},
        {PersistedKeys::mediaLibraries(),
         [=](UserDefaults& d) {
             LibraryManagerStore store(d);
             store.newLibraryName = QStringLiteral("Linked");
             store.newLibraryStorage = LibraryStorageType::external;
             // The library is created in the scratch folder, which is why that folder has to
             // outlive the cases.
             ASSERT_TRUE(store.createLibrary(scratch));
         }},
        {PersistedKeys::macros(),
         [](UserDefaults& d) {
             // The scheduler is declared before the store that receives it, so it is destroyed
             // after the store.
             FakeScheduler clock;
             MacroRecorderStore store(d, clock);
             store.startRecording();
             store.recordStep(QStringLiteral("addMarker"), QStringLiteral("addMarker"));
             // Leaves a recorded macro in the list. The loop that follows removes macros of other
             // categories, and walks a copy because deleteMacro changes the store's own list
             // during the walk.
             ASSERT_TRUE(store.stopRecording(true));
             // Only the one recorded macro beside the unreadable element.
             for (const Macro& m : QList<Macro>(store.macros()))
                 if (m.category != QLatin1String("Custom"))
                     store.deleteMacro(m.id);
         }},
        {PersistedKeys::subclipLibrary(), [](UserDefaults& d) { SubclipLibraryStore(d).addFromClip(nullptr, 30); }},
        {PersistedKeys::outputDestinations(),
         [](UserDefaults& d) {
             OutputDestinationsStore store(d);
             // addDestination takes no arguments, so the name has to be set on the store
             // beforehand.
             store.newDestName = QStringLiteral("Bay");
             store.addDestination();
         }},
        {ModelLifecycleKeys::graduationContracts(),
         [](UserDefaults& d) {
             ModelGraduationRegistry(d).registerContract(ModelGraduationRegistry::builtInContracts().first());
         }},
        {ModelLifecycleKeys::modelVersions(),
         [](UserDefaults& d) {
             ModelVersionRecord record;
             record.id = QStringLiteral("m");
             ModelVersionStore(d).addRecord(record);
         }},
        {ModelLifecycleKeys::trainingJobs(),
         [](UserDefaults& d) {
             TrainingJob job;
             job.id = QStringLiteral("j");
             TrainingPipelineStore(d).add(job);
         }},
        {ModelLifecycleKeys::datasetEntries(),
         [](UserDefaults& d) {
             DatasetStore(d).add(
                 DatasetEntry::make(DatasetKind::hookExample, DatasetEntryLanguage::hindi, {}, {}, {}, {}));
         }},
        {ModelLifecycleKeys::datasetExports(),
         [](UserDefaults& d) { DatasetStore(d).recordExport(DatasetExportManifest{}); }},
        {ModelLifecycleKeys::hindiResponses(),
         [](UserDefaults& d) {
             ModelGraduationRegistry registry(d);
             // The exporter gets no path and a consent that was not asked for; the list of
             // responses must still gain its entry from process.
             TrainingPairExporter pairs([] { return std::optional<QString>(); },
                                        [] { return AILearningConsentState::notAsked; });
             HindiHinglishEngineStore(d, registry, pairs).process({});
         }},
        {PersistedKeys::musicCueSheet(),
         [](UserDefaults& d) {
             MusicCueSheetStore store(d);
             MusicCue cue = store.newCue();
             cue.title = QStringLiteral("Theme");
             ASSERT_TRUE(store.saveCue(cue));
         }},
        {PersistedKeys::customLUTs(),
         [](UserDefaults& d) {
             // This folder disappears when the lambda ends, taking the look-up table file with it.
             // That is enough, because the callers look at the stored list and not at the files.
             const auto folder = test::makeTempDir();
             const QString source = folder->path() + QStringLiteral("/a.cube");
             ASSERT_TRUE(test::LutFixtures::writeCube(source, 2, test::LutFixtures::warmLook));
             ASSERT_TRUE(CustomLUTLibrary(d, folder->path() + QStringLiteral("/Luts")).importLUT(source));
         }},
        {PersistedKeys::annotations(),
         [=](UserDefaults& d) {
             FrameAnnotation note;
             note.id = QStringLiteral("a");
             note.label = QStringLiteral("Too dark");
             note.createdAt = now;
             AnnotationStore(&d).addAnnotation(note);
         }},
        {PersistedKeys::smartCollections(),
         [=](UserDefaults& d) {
             SmartCollection collection;
             collection.id = QStringLiteral("c");
             collection.name = QStringLiteral("Long takes");
             collection.createdAt = now;
             // The clock passed in returns the fixed time captured above, not the time of the
             // call.
             SmartCollectionsStore(&d, [=] { return now; }).saveCounted(collection, 3);
         }},
    };
}

// Each store's list starts as [4242], an element that is valid JSON but no record. One ordinary
// change through the store must then leave two elements: the number and the new one. A store that
// saved just what it could read would leave one and lose the user's data.
TEST_F(PersistedStore, EveryPersistedListKeepsAnUnreadableElement)
{
    const std::vector<ListCase> cases = everyListCase(dir->path());

    std::set<QString> covered;
    for (const ListCase& c : cases) {
        covered.insert(c.key.name);
        // A number reads as no record and no role.
        defaults->setData(c.key.name, R"([4242])");
        // Runs after the text was planted, so the store is built over the damaged list and its
        // change is what saves it.
        c.makeAndChange(*defaults);
        const Json after = stored(c.key.name);
        ASSERT_TRUE(after.is_array()) << c.key.name.toStdString();
        // Fatal, because the next check indexes the array.
        ASSERT_EQ(after.size(), 2u) << c.key.name.toStdString();
        // Unreadable elements are written ahead of the readable ones, so the number is found at
        // index 0.
        EXPECT_EQ(after[0], Json(4242)) << c.key.name.toStdString() << ": the unreadable element is written back";
    }
    // A list key added later must join the table above.
    for (const PersistedKey* key : PersistedKeys::all()) {
        // Single values, not lists: the relink bookmarks have their own case below, the
        // creator briefs theirs in the creator tests.
        if (key != &PersistedKeys::userStyleProfile() && key != &PersistedKeys::mediaRelinkBookmarks()
            && key != &PersistedKeys::learningThresholdOverride()
            && key != &PersistedKeys::creatorBriefs()
            // The approval register is read whole: a record it cannot read sets the
            // register aside (the approval centre's tests); the others are single values.
            && key != &PersistedKeys::approvals() && key != &PersistedKeys::socialLockPolicy()
            && key != &PersistedKeys::i18n()
            && key != &PersistedKeys::lastExportFolder()
            // The review watermark is one value (its own tests keep a damaged one aside).
            && key != &PersistedKeys::watermark()
            // The favourite built-in grade looks and motion templates are one list of
            // names each, read whole.
            && key != &PersistedKeys::gradePresetFavorites()
            && key != &PersistedKeys::motionTemplateFavorites()
            // Their stores keep good elements beside one that does not read through
            // an ordinary change and a reload: PersistedStoresKeepUnreadable.
            && key != &PersistedKeys::shortcuts() && key != &PersistedKeys::keyboardCustomizer()
            && key != &PersistedKeys::workspaceLayouts() && key != &PersistedKeys::windowLayoutPresets()
            && key != &PersistedKeys::favoriteFonts() && key != &PersistedKeys::safeAreaGuides()
            && key != &PersistedKeys::audioLibraryFolders() && key != &PersistedKeys::commandPaletteRecent()
            && key != &PersistedKeys::publishingPacks()
            // The backup settings are one value; backup and version entries are added
            // only by a finished write on their workers (ProjectVersion keeps an
            // unreadable entry beside the others).
            && key != &PersistedKeys::backupConfig() && key != &PersistedKeys::backupHistory()
            && key != &PersistedKeys::projectVersions()) {
            // Reached for a key that is not excused by the condition above, where keys are
            // compared by address. It fails when such a key has no case in the table.
            EXPECT_TRUE(covered.contains(key->name)) << key->name.toStdString() << " has no case";
        }
    }
}

// A stored list whose text the JSON reader refuses because of one element: the
// elements that read on their own are used and saved again (here the number, which
// reads as JSON but as no record, is kept as ever), and the text is kept aside.
TEST_F(StoredListsAtTheJsonLevel, EveryStoredListKeepsWhatReadsBesideAnElementTheReaderRefuses)
{
    // Made once for all pairs of list and damaged element, since the cases merely need a folder
    // that exists while they run.
    const auto scratch = test::makeTempDir();
    for (const test::JsonLevelCase& bad : test::jsonLevelCases()) {
        for (const ListCase& c : everyListCase(scratch->path())) {
            SCOPED_TRACE(c.key.name.toStdString() + ", " + bad.what);
            const bool asText = c.key.form == PersistedForm::text;
            // A list kept in text form is planted through a QString, so damaged bytes that cannot
            // be stored that way are skipped for it.
            if (asText && !bad.storableAsText)
                continue;
            // Fresh settings for each pair, so a copy set aside by one case cannot be mistaken for
            // the copy of the next.
            test::TempDefaults settings;
            // Gives [4242, followed by the refused element and a closing bracket. The number can
            // be read as JSON; the text as a whole cannot.
            const QByteArray text = QByteArray("[4242,") + bad.element + "]";
            if (asText)
                ASSERT_TRUE(settings->setString(c.key.name, QString::fromUtf8(text)));
            else
                ASSERT_TRUE(settings->setData(c.key.name, text));
            // Taken back from the settings before the change, because the copy set aside is
            // compared with the bytes as they were held and not with the text passed in.
            const QByteArray asStored = settings->dataValue(c.key.name).value();

            c.makeAndChange(*settings);

            // A second settings object over the same path shows what was actually saved, not what
            // the first one holds in memory.
            UserDefaults reread(settings.path);
            const auto after = parseJson(reread.dataValue(c.key.name).value_or(QByteArray()));
            ASSERT_TRUE(after && after->is_array());
            // The number and the newly added element. The refused element is not in the list any
            // more, but it remains in the copy checked below.
            ASSERT_EQ(after->size(), 2u) << encodeJson(*after).value().toStdString();
            EXPECT_EQ((*after)[0], Json(4242)) << "the element that reads is written back";
            // The whole earlier text is kept under the key's name with ".unreadable" added,
            // unchanged to the byte.
            EXPECT_EQ(reread.dataValue(c.key.name + QStringLiteral(".unreadable")), asStored);
        }
    }
}

// The located media files are one object by entry id: a member another build wrote
// in a form this one cannot read stays in the stored object after a new file is
// remembered beside it (earlier builds dropped it on that save).
TEST_F(PersistedStore, TheRelinkBookmarksKeepAMemberTheyCannotRead)
{
    const QString name = PersistedKeys::mediaRelinkBookmarks().name;
    // The file has to exist, since the chooser below returns its path and the store is asked to
    // link it.
    QFile media(dir->filePath(QStringLiteral("clip.mov")));
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.write("movie");
    media.close();
    // Two ways of being unreadable: "a" is a number where text is expected, and "b" is text that
    // is not base64.
    defaults->setData(name, R"({"a":42,"b":"%%not base64%%"})");

    WebHandoffBundle bundle;
    bundle.schemaVersion = WebHandoffBundle::kSchemaVersion;
    // The bundle asks for "a", which has an unreadable member, and "c", which has none. It does
    // not mention "b", so nothing done with its entries gives a reason to touch that member.
    bundle.bundle.assets = {{QStringLiteral("a"), QStringLiteral("a.mov"), 1, 1.0, std::nullopt},
                            {QStringLiteral("c"), QStringLiteral("clip.mov"), 1, 1.0, std::nullopt}};
    {
        // The chooser answers with the existing file whatever it is asked for, so no dialog is
        // needed.
        MediaRelinkStore store([&](const RelinkChooserRequest&) { return std::optional(media.fileName()); },
                               defaults.get());
        store.populateFromHandoff(bundle, dir->filePath(QStringLiteral("Film.orynproj")));
        // The unreadable member counts as not located; it neither fails the load nor resolves the
        // entry.
        EXPECT_FALSE(store.entries().at(0).isResolved());
        store.relinkEntry(store.entries().at(1));
        EXPECT_EQ(store.entries().at(1).resolvedURL, media.fileName());
    }
    // Read after the store has gone out of scope. Locating "c" must have added a member without
    // removing "a" or "b".
    const Json after = stored(name);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after.value("a", Json()), Json(42));
    EXPECT_EQ(after.value("b", Json()), Json("%%not base64%%"));
    ASSERT_TRUE(after.contains("c"));

    // A later store still finds the located file, and locating "a" replaces what could not be read.
    MediaRelinkStore again([&](const RelinkChooserRequest&) { return std::optional(media.fileName()); },
                           defaults.get());
    again.populateFromHandoff(bundle, dir->filePath(QStringLiteral("Film.orynproj")));
    EXPECT_EQ(again.entries().at(1).resolvedURL, media.fileName());
    // An unreadable member is kept until its own entry is located. Now "a" gets a proper text,
    // while "b" still stays as it was.
    again.relinkEntry(again.entries().at(0));
    EXPECT_TRUE(stored(name).at("a").is_string());
    EXPECT_EQ(stored(name).at("b"), Json("%%not base64%%"));
}

TEST_F(PersistedStore, EveryKeyIsDistinctAndHasItsUpgradeSteps)
{
    std::set<QString> names;
    for (const PersistedKey* key : PersistedKeys::all()) {
        // insert reports false when the name is already in the set, so two keys sharing a name are
        // caught here.
        EXPECT_TRUE(names.insert(key->name).second) << key->name.toStdString();
        // Version 1 needs no step and version 2 needs one. Raising a version without adding its
        // step fails here.
        EXPECT_EQ(key->upgrades.size(), key->version - 1) << key->name.toStdString();
        EXPECT_FALSE(key->component.isEmpty());
    }
    // Plain settings go into the same set, so they may clash neither with the stored lists nor
    // with each other.
    for (const char* plain : PersistedKeys::plainSettingNames())
        EXPECT_TRUE(names.insert(QString::fromLatin1(plain)).second) << plain;
}

// Follows a version 1 list through loading, one change and a second load. The record without a
// name is set apart and not dropped, and the upgrade reaches the settings with the first change,
// not with the load.
TEST_F(PersistedStore, AStoredListSurvivesOneBadRecordAndAVersionUpgrade)
{
    // Version 1 (no version beside it): two good clips and one without a name.
    defaults->setData(QStringLiteral("oryn.test.clips"),
                      R"([{"title":"A","addedAt":0},{"rating":3,"addedAt":0},{"title":"C","rating":5,"addedAt":1.5}])");
    // No version stands beside the value, so it is taken as version 1 and the title keys become
    // name keys before the clips are read.
    PersistedList<Clip> clips(*defaults, clipKey(), lcPersistedTest());
    ASSERT_EQ(clips.items().size(), 2);
    EXPECT_EQ(clips.items()[0].name, QStringLiteral("A"));
    EXPECT_EQ(clips.items()[1].rating, 5);
    // The stored 1.5 seconds must arrive as 1500 milliseconds after the reference date; dropping
    // the fraction would give 1000.
    EXPECT_EQ(clips.items()[1].addedAt.toMSecsSinceEpoch(), kReferenceDateMSecsSinceEpoch + 1500);
    EXPECT_EQ(clips.unreadableCount(), 1);
    EXPECT_FALSE(defaults->contains(QStringLiteral("oryn.test.clips.version"))) << "loading writes nothing";

    clips.append(Clip{QStringLiteral("D")});
    EXPECT_EQ(defaults->stringValue(QStringLiteral("oryn.test.clips.version")), QStringLiteral("2"));
    // The unreadable record comes first with its rating and date intact, then A and C under their
    // new key, then D. A and D have no rating key because theirs is unset.
    EXPECT_EQ(encodeJson(stored(QStringLiteral("oryn.test.clips"))).value(),
              QByteArray(R"([{"rating":3,"addedAt":0},{"name":"A","addedAt":0},{"name":"C","rating":5,"addedAt":1.5},)"
                         R"({"name":"D","addedAt":0}])"));

    // The value is at version 2 by now, so this load needs no upgrade and must find the same clips
    // and the same unreadable record.
    PersistedList<Clip> reread(*defaults, clipKey(), lcPersistedTest());
    EXPECT_EQ(reread.items(), clips.items());
    EXPECT_EQ(reread.unreadableCount(), 1);
}

// A change that cannot reach the disk says so, and is still used for this run.
TEST_F(PersistedStore, AChangeThatCannotBeWrittenIsReportedAndKeptForTheRun)
{
    // A folder stands where the settings file should be.
    const QString blocked = dir->filePath(QStringLiteral("blocked.ini"));
    // A directory at the path of the settings file makes the write fail without depending on file
    // permissions.
    ASSERT_TRUE(QDir().mkpath(blocked));
    UserDefaults unwritable(blocked);
    PersistedList<Clip> clips(unwritable, clipKey(), lcPersistedTest());
    // False means the change was not saved. The clip is in the list all the same, so the caller
    // has to look at the result to know that it will be lost later.
    EXPECT_FALSE(clips.append(Clip{QStringLiteral("A")}));
    ASSERT_EQ(clips.items().size(), 1);
    // Succeeds even over settings that cannot be written, because an equal list causes no write.
    EXPECT_TRUE(clips.set(clips.items())) << "no change, nothing to write";

    PersistedList<Clip> writable(*defaults, clipKey(), lcPersistedTest());
    EXPECT_TRUE(writable.append(Clip{QStringLiteral("B")}));
}

TEST_F(PersistedStore, AValueFromANewerVersionIsKeptAsideAndTheDefaultsUsed)
{
    // An object where version 2 has a list: a future format that this key must not try to
    // interpret.
    const QByteArray newer = R"({"clips":[{"name":"From the future"}]})";
    defaults->setData(QStringLiteral("oryn.test.clips"), newer);
    defaults->setString(QStringLiteral("oryn.test.clips.version"), QStringLiteral("3"));

    LogCapture log;
    PersistedList<Clip> clips(*defaults, clipKey(), lcPersistedTest());
    EXPECT_TRUE(clips.items().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("stored by a newer version")));
    EXPECT_EQ(defaults->dataValue(QStringLiteral("oryn.test.clips")), newer) << "untouched at load";
    // The name of the copy is known after loading, but the copy itself is made by the first
    // change, before the new list takes the key.
    ASSERT_TRUE(clips.asideName());

    clips.append(Clip{QStringLiteral("Now")});
    EXPECT_EQ(defaults->dataValue(QStringLiteral("oryn.test.clips.fromVersion3")), newer);
    // The version goes along with the copy, so the kept text can still be told apart as version 3.
    EXPECT_EQ(defaults->stringValue(QStringLiteral("oryn.test.clips.fromVersion3.version")), QStringLiteral("3"));
    EXPECT_EQ(defaults->stringValue(QStringLiteral("oryn.test.clips.version")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("oryn.test.clips")).size(), 1u);

    // A second newer value never replaces the copy already kept.
    const QByteArray newest = R"({"clips":[]})";
    defaults->setData(QStringLiteral("oryn.test.clips"), newest);
    defaults->setString(QStringLiteral("oryn.test.clips.version"), QStringLiteral("3"));
    PersistedList<Clip> again(*defaults, clipKey(), lcPersistedTest());
    again.append(Clip{QStringLiteral("Later")});
    EXPECT_EQ(defaults->dataValue(QStringLiteral("oryn.test.clips.fromVersion3")), newer);
    // The plain name is taken by the first copy, so the second gets ".2" after it and both texts
    // remain.
    EXPECT_EQ(defaults->dataValue(QStringLiteral("oryn.test.clips.fromVersion3.2")), newest);

    // A single value falls back to its defaults the same way.
    defaults->setData(QStringLiteral("oryn.test.clips"), R"({"name":"x","addedAt":0})");
    // The planted text would read as a clip named "x". It is the version, 3 against 2, that makes
    // the value fall back to its default.
    defaults->setString(QStringLiteral("oryn.test.clips.version"), QStringLiteral("3"));
    PersistedValue<Clip> value(*defaults, clipKey(), Clip{QStringLiteral("Default")}, lcPersistedTest());
    EXPECT_EQ(value.value().name, QStringLiteral("Default"));
}

TEST_F(PersistedStore, AFailingUpgradeLeavesTheStoredValueUntouched)
{
    // A step can fail by throwing or by returning an error, and both must end in the same way: an
    // empty list, a log line and an untouched stored value.
    const PersistedUpgrade failing[] = {
        [](const Json&) -> JsonResult<Json> { throw std::runtime_error("renamed field missing"); },
        [](const Json&) -> JsonResult<Json> { return std::unexpected(jsonError(QStringLiteral("cannot upgrade"))); },
    };
    const QByteArray v1 = R"([{"title":"A","addedAt":0}])";
    for (const PersistedUpgrade& upgrade : failing) {
        // The first pass ends with a change, which writes a version and a copy. Both are removed
        // here so that the second pass again starts from a plain version 1 value.
        const QString aside = QStringLiteral("oryn.test.clips.fromVersion1");
        defaults->remove(aside);
        defaults->remove(QStringLiteral("oryn.test.clips.version"));
        defaults->setData(QStringLiteral("oryn.test.clips"), v1);
        LogCapture log;
        PersistedList<Clip> clips(*defaults, clipKey(upgrade), lcPersistedTest());
        EXPECT_TRUE(clips.items().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to upgrade oryn.test.clips from version 1 to 2")));
        EXPECT_EQ(defaults->dataValue(QStringLiteral("oryn.test.clips")), v1);
        EXPECT_FALSE(defaults->contains(QStringLiteral("oryn.test.clips.version")));
        EXPECT_FALSE(defaults->contains(aside)) << "nothing is written until a change";

        clips.append(Clip{QStringLiteral("B")});
        // The change replaces the stored list, so the version 1 text has to be copied aside before
        // that happens.
        EXPECT_EQ(defaults->dataValue(aside), v1) << "kept before the change replaced it";
    }
}

TEST_F(PersistedStore, ChangedFiresOncePerChangeAndNeverForNoChange)
{
    PersistedList<Clip> clips(*defaults, clipKey(), lcPersistedTest());
    QSignalSpy changed(&clips, &oryn::PersistedStore::changed);
    // Builds a predicate that holds its own copy of the name, so it does not depend on the
    // argument still existing when the list calls it.
    const auto sameName = [](const QString& name) { return [name](const Clip& c) { return c.name == name; }; };
    struct Step {
        const char* what;
        std::function<void()> run;
        int notices;
    };
    // The steps build on each other and must run in this order: A is added, left alone twice,
    // given the rating 4, and finally removed.
    const Step steps[] = {
        {"append", [&] { clips.append(Clip{QStringLiteral("A")}); }, 1},
        {"set to the same list", [&] { clips.set(clips.items()); }, 0},
        {"replace with an equal clip", [&] { clips.replaceOrAppend(Clip{QStringLiteral("A")}, sameName("A")); }, 0},
        {"replace with another clip",
         [&] {
             clips.replaceOrAppend(Clip{QStringLiteral("A"), 4}, sameName("A"));
         },
         1},
        {"remove nothing", [&] { clips.removeIf(sameName("Z")); }, 0},
        {"remove one", [&] { clips.removeIf(sameName("A")); }, 1},
    };
    for (const Step& step : steps) {
        // The spy adds up its signals, so it is cleared before each step to count that step alone.
        changed.clear();
        step.run();
        EXPECT_EQ(changed.count(), step.notices) << step.what;
    }

    PersistedValue<Clip> value(*defaults, clipKey(), Clip{}, lcPersistedTest());
    QSignalSpy valueChanged(&value, &oryn::PersistedStore::changed);
    // Equal to the default the value was made with, so this is no change and gives no notice; the
    // named clip after it gives one.
    value.set(Clip{});
    EXPECT_EQ(valueChanged.count(), 0);
    value.set(Clip{QStringLiteral("B")});
    EXPECT_EQ(valueChanged.count(), 1);
}

TEST_F(PersistedStore, AListInAFolderIsWrittenAsAFileAndReadBack)
{
    // Nothing creates this folder beforehand, so the list has to make it when it writes.
    const QString folder = dir->filePath(QStringLiteral("lists"));
    {
        PersistedList<Clip> clips(folder, clipKey(), lcPersistedTest());
        clips.append(Clip{QStringLiteral("A")});
    }
    // The file is named after the key, with no ending added.
    QFile file(folder + QStringLiteral("/oryn.test.clips"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(R"([{"name":"A","addedAt":0}])"));
    PersistedList<Clip> reread(folder, clipKey(), lcPersistedTest());
    ASSERT_EQ(reread.items().size(), 1);
    EXPECT_EQ(reread.items()[0].name, QStringLiteral("A"));
}

// Planted bytes are read by today's stores and must be encoded again without a difference. This
// holds the key order, the number format and the escaping in place for settings that users already
// have.
TEST_F(PersistedStore, DescribedRecordsKeepTodaysStoredBytesAndHash)
{
    // Stored by earlier builds, byte for byte.
    const QByteArray exportPreset = R"([{"id":"7C1E","name":"Shorts \/ Reels","destinationID":"tiktok",)"
                                    R"("outputTemplate":"[Project]_[Date]","createdAt":788918400.123}])";
    // Whole numbers stand without a decimal here, as in "contrast":0, and must be written the same
    // way.
    const QByteArray gradePreset =
        R"([{"id":"P1","name":"Warm","grade":{"exposure":0.5,"contrast":0,"brightness":0,"highlights":0,)"
        R"("shadows":0,"saturation":0,"temperature":12.5,"tint":0,"sceneName":"Sunset"},"createdAt":1.5}])";
    defaults->setData(PersistedKeys::userExportPresets().name, exportPreset);
    defaults->setData(PersistedKeys::colorGradePresets().name, gradePreset);
    // Custom roles are stored as text, not as data, and their slash is bare, where the export
    // preset has it escaped. Each form must keep its own way of writing.
    defaults->setString(PersistedKeys::customRoles().name, QStringLiteral(R"(["voice/over","foley"])"));

    UserExportPresetStore exports(*defaults);
    ColorGradePresetStore grades(*defaults);
    CustomRoleStore roles(*defaults);
    ASSERT_EQ(exports.presets().size(), 1);
    ASSERT_EQ(grades.presets().size(), 1);
    EXPECT_EQ(roles.roles(), (QStringList{QStringLiteral("voice/over"), QStringLiteral("foley")}));
    // The stored 788918400.123 seconds must become 788918400123 milliseconds exactly; cutting off
    // a floating-point product could lose the last one.
    EXPECT_EQ(exports.presets()[0].createdAt.toMSecsSinceEpoch() - kReferenceDateMSecsSinceEpoch, 788918400123);

    EXPECT_EQ(*encodeJson(toJson(exports.presets())), exportPreset);
    EXPECT_EQ(*encodeJson(toJson(grades.presets())), gradePreset);
    // Adding a role makes the store write its list, so the next check covers the saved text and
    // not just an encoding in memory.
    roles.add(QStringLiteral("sfx2"));
    EXPECT_EQ(defaults->stringValue(PersistedKeys::customRoles().name),
              QStringLiteral(R"(["voice/over","foley","sfx2"])"));

    // The hash is what the hand-written one gave.
    const ColorGradePreset& p = grades.presets()[0];
    // The hash depends on the seed and on the order of the members, with the date taken as
    // milliseconds. Reordering the fields of the preset would change the result.
    EXPECT_EQ(qHash(p, 7), qHashMulti(size_t(7), p.id, p.name, p.grade, p.createdAt.toMSecsSinceEpoch(), p.look));
}

} // namespace
} // namespace oryn::persisted_test
