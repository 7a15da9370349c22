#pragma once

#include "Platform/Foundation/PersistedKey.h"

#include <QList>

namespace oryn {

/// Every key under which the editor keeps a user's settings or lists through
/// PersistedValue or PersistedList, with its version and upgrade chain, in one
/// place: a new key is added here, and a key whose stored form changes gets its
/// version raised and an upgrade step appended, never a new name.
///
/// The names keep what earlier builds stored under (some end in ".v1" from before
/// versions were recorded beside the value; that suffix is part of the name now,
/// not a version).
namespace PersistedKeys {

const PersistedKey& userExportPresets();
const PersistedKey& customRoles();
const PersistedKey& colorGradePresets();
const PersistedKey& gradePresetFavorites();
const PersistedKey& motionTemplateFavorites();
const PersistedKey& effectPresets();
const PersistedKey& learningReviewSessions();
const PersistedKey& brandVoiceDocuments();
const PersistedKey& brandVoiceChangeLog();
const PersistedKey& styleMatchHistory();
const PersistedKey& creatorStyleLibrary();
const PersistedKey& userStyleProfile();
const PersistedKey& mediaRelinkBookmarks();
const PersistedKey& learningThresholdOverride();
/// The creator briefs by project key (one JSON object).
const PersistedKey& creatorBriefs();
const PersistedKey& clientDeliveryPacks();
const PersistedKey& creatorQuotes();
/// "oryn.customLUTs.v1": the LUT library's record.
const PersistedKey& customLUTs();
const PersistedKey& creatorTierAccounts();
const PersistedKey& approvals();
const PersistedKey& backupArchives();
const PersistedKey& desktopReadiness();
const PersistedKey& knowledgeInbox();
const PersistedKey& socialAccounts();
const PersistedKey& socialLockPolicy();
/// The localisation loader's active locale (one JSON string).
const PersistedKey& i18n();
/// The media libraries the library manager lists.
const PersistedKey& mediaLibraries();
/// The user's macros and the built-ins once saved.
const PersistedKey& macros();
const PersistedKey& watermark();
/// "oryn.subclipLibrary.v1": the subclip library's entries.
const PersistedKey& subclipLibrary();
/// "oryn.outputDestinations.v1": the output destinations the user keeps.
const PersistedKey& outputDestinations();
/// "oryn.musicCueSheet.v1": the music cue sheet (one list for the application).
const PersistedKey& musicCueSheet();
/// "oryn.shortcuts.v1": the user's key for each command changed (one JSON object).
const PersistedKey& shortcuts();
/// "oryn.keyboardCustomizer.v1": the customizer's custom bindings by action (one JSON object).
const PersistedKey& keyboardCustomizer();
/// "oryn.layout.workspaceLayouts.v1": the user's own workspace layouts.
const PersistedKey& workspaceLayouts();
/// "oryn.layout.windowPresets.v1": the user's own window layout presets.
const PersistedKey& windowLayoutPresets();
/// "oryn.favoriteFonts": the starred font families.
const PersistedKey& favoriteFonts();
/// "oryn.viewer.safeAreaGuides.v1": the safe-area guides and whether they show.
const PersistedKey& safeAreaGuides();
/// "oryn.audioLibrary.folders.v1": the folders the audio library indexes.
const PersistedKey& audioLibraryFolders();
/// "oryn.palette.recent": the command palette's recent rows.
const PersistedKey& commandPaletteRecent();
/// "oryn.publishing.packs.v1": the publishing packs.
const PersistedKey& publishingPacks();
/// "oryn.export.lastFolder": the folder the last export was saved in (one JSON string).
const PersistedKey& lastExportFolder();
/// "oryn.backupHistory.v1": the backups made of every project, newest first.
const PersistedKey& backupHistory();
/// "oryn.backupConfig.v1": when and where projects are backed up (one value).
const PersistedKey& backupConfig();
/// "oryn.projectVersions.v1": the named versions saved of every project.
const PersistedKey& projectVersions();
/// "oryn.annotations.v1": the review notes drawn on frames.
const PersistedKey& annotations();
/// "oryn.smartCollections.v1": the media browser's rule-based collections.
const PersistedKey& smartCollections();
inline constexpr const char* kLearningThresholdOverride = "oryn.ai.learningThresholdOverride.v1";

/// All of the above, for checks that every key is distinct and upgradable.
QList<const PersistedKey*> all();

// Settings kept as one plain value (a flag, a text) that UserDefaults reads and
// writes directly, as earlier builds did. Their names live here too, so that every
// stored name has one home and no two features share one by accident.
inline constexpr const char* kLearningThresholdOverrideLabel = "oryn.ai.learningThresholdOverrideLabel.v1";
inline constexpr const char* kLearningModuleActiveKey = "oryn.ai.learningModuleActiveKey";
inline constexpr const char* kLearningConsentState = "oryn.ai.learningConsentState";
/// Whether sign-in talks to the real account backend (read by the account store and the app's launch).
inline constexpr const char* kUseRealProvider = "oryn.auth.useRealProvider.v1";
inline constexpr const char* kAuthBaseURL = "oryn.backend.auth.baseURL.v1";
inline constexpr const char* kCreatorDashboardAtLaunch = "oryn.launch.creatorDashboard.v1";
/// The creator's locked pricing tier, as its label ("Tier 2").
inline constexpr const char* kCreatorLockedTier = "oryn.creator.lockedTier.v1";
inline constexpr const char* kOnboardingCompleted = "oryn.onboarding.completed.v1";
inline constexpr const char* kWhatsNewLastSeenVersion = "oryn.whatsNew.lastSeenVersion.v1";
inline constexpr const char* kActiveProjectID = "oryn.activeProjectID";
inline constexpr const char* kActiveProjectPackagePath = "oryn.activeProjectPackagePath";
inline constexpr const char* kWindowGeometry = "oryn.window.geometry";
inline constexpr const char* kWindowMaximized = "oryn.window.maximized";
inline constexpr const char* kCleanShutdown = "oryn.session.cleanShutdown.v1";
inline constexpr const char* kLastSnapshot = "oryn.session.lastSnapshot.v1";
inline constexpr const char* kChromeVariant = "oryn.chrome.variant";
inline constexpr const char* kThemeMode = "oryn.theme.mode";
inline constexpr const char* kDesignSystem = "oryn.designSystem";
inline constexpr const char* kWorkspacePreset = "oryn.layout.workspacePreset.v1";
inline constexpr const char* kPerformanceHUDVisible = "oryn.hud.visible.v1";
inline constexpr const char* kPerformanceMode = "oryn.app.performanceMode";
/// The export file name template, as the destination sheet's field holds it.
inline constexpr const char* kExportFilenameTemplate = "oryn.export.filenameTemplate";
inline constexpr const char* kViewerPlaybackQuality = "oryn.viewer.playbackQuality";
inline constexpr const char* kBrowserTypeFilter = "oryn.browser.typeFilter";
inline constexpr const char* kBrowserSmartCollection = "oryn.browser.smartCollection";
inline constexpr const char* kBrowserSortKey = "oryn.browser.sortKey";
inline constexpr const char* kBrowserSortAscending = "oryn.browser.sortAscending";
inline constexpr const char* kBrowserThumbnailHeight = "oryn.browser.thumbnailHeight";
/// Followed by an inspector section's title in lower case; one flag per section.
inline constexpr const char* kInspectorSectionPrefix = "oryn.inspector.section.";

/// The plain settings' names above (the inspector's prefix included), for the check
/// that every stored name is distinct.
QList<const char*> plainSettingNames();

} // namespace PersistedKeys

} // namespace oryn
