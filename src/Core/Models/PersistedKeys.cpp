/*
 * Defines the descriptors of persisted values: the name each is stored under, its component, a
 * short label and, for some, a size limit, shape or text form. Each accessor builds its descriptor
 * on the first call in a function-local static and then returns the same object, so callers may
 * keep the reference, and other files can call it even during static initialisation. A new key
 * must be declared, defined here and added to all(), which nothing keeps in step by itself.
 * Settings without a descriptor are listed by name in plainSettingNames().
 */
#include "Core/Models/PersistedKeys.h"

#include "Core/Models/ModelLifecycleKeys.h"

namespace oryn::PersistedKeys {

namespace {

// Sets the three texts and leaves form, style, shape and size limit at the type's defaults; a key
// that needs others changes them afterwards. The first two texts are read as Latin-1, one
// character per byte, so they should stay ASCII, while the label is read as UTF-8. All three are
// copied into QStrings, so the arguments need not outlive the call.
PersistedKey makeKey(const char* name, const char* component, const char* what)
{
    PersistedKey key;
    key.name = QString::fromLatin1(name);
    key.component = QString::fromLatin1(component);
    key.what = QString::fromUtf8(what);
    return key;
}

} // namespace

// The pattern for keys that keep the defaults: the static is initialised once, even when two
// threads make the first call together, and later calls just return it.
const PersistedKey& userExportPresets()
{
    static const PersistedKey key = makeKey("oryn.export.userPresets", "UserExportPresetStore", "export presets");
    return key;
}

const PersistedKey& customRoles()
{
    // A lambda run once lets the key be adjusted before it becomes const.
    static const PersistedKey key = [] {
        // Written as UserDefaults writes a string list, which earlier builds read back.
        PersistedKey k = makeKey("oryn.customRoles", "CustomRoleStore", "custom roles");
        // With slash escaping off, a role called A/V is written as A/V and not as A\/V.
        k.form = PersistedForm::text;
        k.style = JsonStyle{.escapeSlashes = false};
        return k;
    }();
    return key;
}

const PersistedKey& colorGradePresets()
{
    static const PersistedKey key = makeKey("oryn.colorGradePresets", "ColorGradePresetStore", "colour grade presets");
    return key;
}

// Shares its component with colorGradePresets() but has its own name, so favourites and presets
// are stored apart.
const PersistedKey& gradePresetFavorites()
{
    static const PersistedKey key =
        makeKey("oryn.gradePresetFavorites.v1", "ColorGradePresetStore", "favourite built-in grade presets");
    return key;
}

// The name ties the descriptor to data already saved, so changing the string, its v1 ending
// included, would leave that data behind.
const PersistedKey& motionTemplateFavorites()
{
    static const PersistedKey key =
        makeKey("oryn.motionTemplateFavorites.v1", "MotionTemplatesStore", "favourite motion templates");
    return key;
}

const PersistedKey& effectPresets()
{
    static const PersistedKey key = makeKey("oryn.effectPresets.v1", "EffectPresetStore", "effect presets");
    return key;
}

const PersistedKey& learningReviewSessions()
{
    static const PersistedKey key = makeKey("oryn.learningLoop.sessions.v1", "LearningLoopStore", "review sessions");
    return key;
}

// This key and the change log have one component and differ by name and label; a label such as
// "documents" says little without the component beside it.
const PersistedKey& brandVoiceDocuments()
{
    static const PersistedKey key = makeKey("oryn.brandVoice.documents.v1", "BrandVoiceMemory", "documents");
    return key;
}

const PersistedKey& brandVoiceChangeLog()
{
    static const PersistedKey key = makeKey("oryn.brandVoice.changeLog.v1", "BrandVoiceMemory", "change log");
    return key;
}

const PersistedKey& styleMatchHistory()
{
    static const PersistedKey key = makeKey("oryn.styleMatchHistory.v1", "StyleMatchHistoryStore", "snapshots");
    return key;
}

const PersistedKey& creatorStyleLibrary()
{
    static const PersistedKey key = makeKey("oryn.creatorStyleLibrary.v1", "LocalCreatorStyleLibrary", "user profiles");
    return key;
}

// The stored name says Profiler where the accessor says Profile. Saved data follows the string, so
// the two should not be brought into line by editing it.
const PersistedKey& userStyleProfile()
{
    static const PersistedKey key = makeKey("oryn.userStyleProfiler.v1", "UserStyleProfiler", "snapshot");
    return key;
}

// This name has a hyphen and no version ending, and has to stay that way to match what is stored
// under it.
const PersistedKey& mediaRelinkBookmarks()
{
    static const PersistedKey key = makeKey("oryn.media-relink.bookmarks", "MediaRelinkStore", "located media files");
    return key;
}

const PersistedKey& learningThresholdOverride()
{
    // The name comes from a shared constant, so code that uses the constant and this descriptor
    // cannot drift apart. plainSettingNames() lists the separate label constant, while this key is
    // covered by all().
    static const PersistedKey key = makeKey(kLearningThresholdOverride, "LearningModuleStore", "threshold override");
    return key;
}

const PersistedKey& creatorBriefs()
{
    static const PersistedKey key = [] {
        PersistedKey k = makeKey("oryn.creator.briefs.v1", "CreatorBriefLab", "briefs");
        // The product is 4,194,304 bytes. It has to change together with the constant named beside
        // it, since the compiler does not link the two.
        k.maxStoredBytes = 4LL * 1024 * 1024; // CreatorBriefStore::kMaxStoredBytes
        // One member per project: a member the reader refuses leaves the others.
        k.shape = PersistedShape::object;
        return k;
    }();
    return key;
}

const PersistedKey& clientDeliveryPacks()
{
    static const PersistedKey key =
        makeKey("oryn.creator.deliveryPacks.v1", "ClientDeliveryPackStore", "client delivery packs");
    return key;
}

const PersistedKey& creatorQuotes()
{
    static const PersistedKey key = makeKey("oryn.creator.quotes.v1", "QuoteStore", "quotes");
    return key;
}

const PersistedKey& subclipLibrary()
{
    static const PersistedKey key = makeKey("oryn.subclipLibrary.v1", "SubclipLibraryStore", "subclip library");
    return key;
}

const PersistedKey& outputDestinations()
{
    static const PersistedKey key =
        makeKey("oryn.outputDestinations.v1", "OutputDestinationsStore", "output destinations");
    return key;
}

const PersistedKey& musicCueSheet()
{
    static const PersistedKey key = makeKey("oryn.musicCueSheet.v1", "MusicCueSheetStore", "music cue sheet");
    return key;
}

const PersistedKey& creatorTierAccounts()
{
    static const PersistedKey key =
        makeKey("oryn.creator.tierAccounts.v1", "CreatorTierStore", "verified audience accounts");
    return key;
}

// The label "records" is used by modelVersions() too, so a label alone does not identify a key.
const PersistedKey& approvals()
{
    static const PersistedKey key = makeKey("oryn.approvals.v1", "ApprovalCenter", "records");
    return key;
}

const PersistedKey& backupArchives()
{
    static const PersistedKey key = makeKey("oryn.backupArchives.v1", "BackupStore", "backup archive records");
    return key;
}

const PersistedKey& desktopReadiness()
{
    static const PersistedKey key =
        makeKey("oryn.desktopReadiness.v1", "DesktopReadinessStore", "desktop readiness report");
    return key;
}

const PersistedKey& knowledgeInbox()
{
    static const PersistedKey key = makeKey("oryn.knowledgeInbox.v1", "LocalKnowledgeInbox", "knowledge notes");
    return key;
}

const PersistedKey& socialAccounts()
{
    static const PersistedKey key = makeKey("oryn.socialAccounts.v1", "SocialAccountStore", "social accounts");
    return key;
}

// The policy has its own name and component, apart from socialAccounts(), so writing one does not
// replace the other.
const PersistedKey& socialLockPolicy()
{
    static const PersistedKey key = makeKey("oryn.socialLockPolicy.v1", "SocialLockPolicyStore", "social lock policy");
    return key;
}

const PersistedKey& i18n()
{
    static const PersistedKey key = makeKey("oryn.i18n.v1", "I18nLoader", "active locale");
    return key;
}

const PersistedKey& mediaLibraries()
{
    static const PersistedKey key = makeKey("oryn.libraries.v1", "LibraryManagerStore", "media libraries");
    return key;
}

const PersistedKey& macros()
{
    static const PersistedKey key = makeKey("oryn.macros.v1", "MacroRecorderStore", "macros");
    return key;
}

const PersistedKey& watermark()
{
    static const PersistedKey key = makeKey("oryn.watermark", "WatermarkStore", "review watermark");
    return key;
}

const PersistedKey& customLUTs()
{
    static const PersistedKey key = makeKey("oryn.customLUTs.v1", "CustomLUTLibrary", "custom LUTs");
    return key;
}

const PersistedKey& shortcuts()
{
    static const PersistedKey key = [] {
        PersistedKey k = makeKey("oryn.shortcuts.v1", "ShortcutStore", "key overrides");
        // Marks the stored value as a JSON object; without this line the key would keep the
        // default shape that makeKey() leaves.
        k.shape = PersistedShape::object;
        return k;
    }();
    return key;
}

// Has the same shape as shortcuts() but another name and component, so the two sets of bindings
// are separate values.
const PersistedKey& keyboardCustomizer()
{
    static const PersistedKey key = [] {
        PersistedKey k = makeKey("oryn.keyboardCustomizer.v1", "KeyboardCustomizerStore", "custom bindings");
        k.shape = PersistedShape::object;
        return k;
    }();
    return key;
}

const PersistedKey& workspaceLayouts()
{
    static const PersistedKey key =
        makeKey("oryn.layout.workspaceLayouts.v1", "WorkspaceLayoutStore", "workspace layouts");
    return key;
}

// The oryn.layout prefix shared with workspaceLayouts() groups the two by name only; each is
// stored by itself.
const PersistedKey& windowLayoutPresets()
{
    static const PersistedKey key =
        makeKey("oryn.layout.windowPresets.v1", "WindowLayoutPresetsStore", "window layout presets");
    return key;
}

const PersistedKey& favoriteFonts()
{
    static const PersistedKey key = makeKey("oryn.favoriteFonts", "FontBrowserStore", "favourite fonts");
    return key;
}

const PersistedKey& safeAreaGuides()
{
    static const PersistedKey key = makeKey("oryn.viewer.safeAreaGuides.v1", "SafeAreaStore", "safe-area guides");
    return key;
}

const PersistedKey& audioLibraryFolders()
{
    static const PersistedKey key = [] {
        // Written as UserDefaults writes a string list, which earlier builds read back.
        PersistedKey k = makeKey("oryn.audioLibrary.folders.v1", "AudioLibraryStore", "library folders");
        k.form = PersistedForm::text;
        // Folder paths are full of slashes, and with escaping off /Music/Loops keeps that spelling
        // in place of \/Music\/Loops.
        k.style = JsonStyle{.escapeSlashes = false};
        return k;
    }();
    return key;
}

const PersistedKey& commandPaletteRecent()
{
    static const PersistedKey key = [] {
        // Written as UserDefaults writes a string list, which earlier builds read back.
        PersistedKey k = makeKey("oryn.palette.recent", "CommandPaletteModel", "recent rows");
        // Form and slash style belong together here, as in customRoles() and
        // audioLibraryFolders(); changing just one would alter the stored spelling.
        k.form = PersistedForm::text;
        k.style = JsonStyle{.escapeSlashes = false};
        return k;
    }();
    return key;
}

const PersistedKey& publishingPacks()
{
    static const PersistedKey key = [] {
        // Kept as text, as earlier builds wrote and read it.
        PersistedKey k = makeKey("oryn.publishing.packs.v1", "PublishingPackStore", "publishing packs");
        // Only the form changes. The style keeps its default, unlike in the three text keys for
        // string lists.
        k.form = PersistedForm::text;
        return k;
    }();
    return key;
}

const PersistedKey& lastExportFolder()
{
    static const PersistedKey key = makeKey("oryn.export.lastFolder", "ExportEntryHandler", "last export folder");
    return key;
}

const PersistedKey& backupHistory()
{
    static const PersistedKey key = makeKey("oryn.backupHistory.v1", "ProjectBackupStore", "backup history");
    return key;
}

// Settings and history have the same component but separate names, so saving new settings does not
// overwrite the history.
const PersistedKey& backupConfig()
{
    static const PersistedKey key = makeKey("oryn.backupConfig.v1", "ProjectBackupStore", "backup settings");
    return key;
}

const PersistedKey& projectVersions()
{
    static const PersistedKey key = makeKey("oryn.projectVersions.v1", "ProjectVersionStore", "versions");
    return key;
}

const PersistedKey& annotations()
{
    static const PersistedKey key = makeKey("oryn.annotations.v1", "AnnotationStore", "frame annotations");
    return key;
}

const PersistedKey& smartCollections()
{
    static const PersistedKey key = makeKey("oryn.smartCollections.v1", "SmartCollectionsStore", "smart collections");
    return key;
}

// Gathers the descriptors defined in this file, the model lifecycle ones included, as pointers to
// their statics: two calls give the same addresses, and the list owns nothing. Calling it builds
// any key not used yet. A key left out still compiles and works through its accessor, but code
// that goes through this list would not see it. The order is not that of the definitions:
// creatorTierAccounts() comes before subclipLibrary(), for example.
QList<const PersistedKey*> all()
{
    return {&userExportPresets(),
            &customRoles(),
            &colorGradePresets(),
            &gradePresetFavorites(),
            &motionTemplateFavorites(),
            &effectPresets(),
            &learningReviewSessions(),
            &brandVoiceDocuments(),
            &brandVoiceChangeLog(),
            &styleMatchHistory(),
            &creatorStyleLibrary(),
            &userStyleProfile(),
            &mediaRelinkBookmarks(),
            &learningThresholdOverride(),
            &creatorBriefs(),
            &clientDeliveryPacks(),
            &creatorQuotes(),
            &creatorTierAccounts(),
            &mediaLibraries(),
            &subclipLibrary(),
            &outputDestinations(),
            &musicCueSheet(),
            &approvals(),
            &backupArchives(),
            &desktopReadiness(),
            &knowledgeInbox(),
            &socialAccounts(),
            &socialLockPolicy(),
            &i18n(),
            &customLUTs(),
            &macros(),
            &ModelLifecycleKeys::graduationContracts(),
            &ModelLifecycleKeys::modelVersions(),
            &ModelLifecycleKeys::trainingJobs(),
            &ModelLifecycleKeys::datasetEntries(),
            &ModelLifecycleKeys::datasetExports(),
            &ModelLifecycleKeys::hindiResponses(),
            &watermark(),
            &shortcuts(),
            &keyboardCustomizer(),
            &workspaceLayouts(),
            &windowLayoutPresets(),
            &favoriteFonts(),
            &safeAreaGuides(),
            &audioLibraryFolders(),
            &commandPaletteRecent(),
            &publishingPacks(),
            &lastExportFolder(),
            &backupHistory(),
            &backupConfig(),
            &projectVersions(),
            &annotations(),
            &smartCollections()};
}

// Covers settings that have no PersistedKey here. The entries are raw character pointers, so ==
// between two of them compares addresses; compare the text instead, for instance as QStrings.
QList<const char*> plainSettingNames()
{
    return {kLearningThresholdOverrideLabel,
            kLearningModuleActiveKey,
            kLearningConsentState,
            kUseRealProvider,
            kAuthBaseURL,
            kCreatorDashboardAtLaunch,
            kCreatorLockedTier,
            kOnboardingCompleted,
            kActiveProjectID,
            kActiveProjectPackagePath,
            kWindowGeometry,
            kWindowMaximized,
            kCleanShutdown,
            kLastSnapshot,
            kChromeVariant,
            kThemeMode,
            kDesignSystem,
            kWorkspacePreset,
            kPerformanceHUDVisible,
            kPerformanceMode,
            kExportFilenameTemplate,
            kViewerPlaybackQuality,
            kBrowserTypeFilter,
            kBrowserSmartCollection,
            kBrowserSortKey,
            kBrowserSortAscending,
            kBrowserThumbnailHeight,
            kInspectorSectionPrefix};
}

} // namespace oryn::PersistedKeys

namespace oryn::ModelLifecycleKeys {

// The same maker as the other keys.
using PersistedKeys::makeKey;

// The lifecycle keys have to be defined in this file because makeKey() sits in an unnamed
// namespace, and the using declaration above can reach it only within the same translation unit.
const PersistedKey& graduationContracts()
{
    static const PersistedKey key = makeKey("oryn.graduation.contracts.v1", "ModelGraduationContract", "contracts");
    return key;
}

const PersistedKey& modelVersions()
{
    static const PersistedKey key = makeKey("oryn.model.versions.v1", "ModelVersioningSystem", "records");
    return key;
}

const PersistedKey& trainingJobs()
{
    static const PersistedKey key = makeKey("oryn.training.jobs.v1", "InHouseTrainingPipeline", "jobs");
    return key;
}

const PersistedKey& datasetEntries()
{
    static const PersistedKey key = makeKey("oryn.dataset.entries.v1", "DatasetCurationAssistant", "entries");
    return key;
}

// Has the same component as datasetEntries() but its own name, so the record of exports and the
// entries are stored apart.
const PersistedKey& datasetExports()
{
    static const PersistedKey key = makeKey("oryn.dataset.exports.v1", "DatasetCurationAssistant", "exports");
    return key;
}

// Like the other lifecycle keys, it appears in all() with its namespace spelled out, since that
// list is built inside PersistedKeys.
const PersistedKey& hindiResponses()
{
    static const PersistedKey key = makeKey("oryn.hindi.responses.v1", "HindiHinglishAIEngine", "responses");
    return key;
}

} // namespace oryn::ModelLifecycleKeys
