#pragma once

#include <QString>

#include <optional>

namespace oryn {

class AICommandRouter;
struct AICommandText;
struct Clip;
struct Timeline;

/// The built-in commands of the typed-command router. Each takes the router and
/// the command's text and returns whether routing stops. Every timeline change is
/// one undo step on the session's store; every outcome ends in at most one toast.
namespace AICommandGrammar {

/// The text Modify › Match Color… sends: the colour match row takes it and matches
/// the selected clips to the storyline clip under the playhead.
inline constexpr const char* kMatchColorToPlayhead = "match color of selected clip to reference clip at playhead";

/// The speed a speed command names ("double", "2x", "150%", "half", …), or none
/// when it names none this editor knows.
std::optional<double> speedFromText(const AICommandText& text);
/// The playhead frame a go-to command names at `fps` (clock "1:30", timecode
/// "00:01:30:00", units "2m 30s", "48 frames" or "frame 48"), or none when it names
/// no readable time, a time before the start, a range or two times.
std::optional<qint64> goToFrame(const QString& normalized, double fps);
/// A duration in seconds read from a command ("1:30", "45s", "2 min 10 sec",
/// "1.5m", "30 frames" at `fps`, 30 without a timeline), or none when it names
/// none or one beyond any timeline.
std::optional<double> extractSeconds(const QString& text, std::optional<double> fps);
/// "2.0", "0.25": at least one fractional digit.
QString speedText(double speed);

/// The clip the beat-sync strip works on: the first storyline clip of the role
/// "music", else the first connected one, else the first storyline sound clip.
const Clip* beatSyncMusicClip(const Timeline& timeline);

bool notAvailable(AICommandRouter& router, const AICommandText& text);
/// A request for an action no command does ("translate", "add music", "colour
/// the sky"): refused with "I can't … yet" and the nearest commands, never handed
/// to a command whose words it happens to share.
bool namesActionNotYetAvailable(const AICommandText& text);
bool notYet(AICommandRouter& router, const AICommandText& text);
/// Opens a second window on the editor, as File › New Window does.
bool newWindow(AICommandRouter& router, const AICommandText& text);
bool freeText(AICommandRouter& router, const AICommandText& text);
bool beatSync(AICommandRouter& router, const AICommandText& text);
bool rollingShutter(AICommandRouter& router, const AICommandText& text);
bool enhanceColor(AICommandRouter& router, const AICommandText& text);
bool balanceColor(AICommandRouter& router, const AICommandText& text);
bool selectByRating(AICommandRouter& router, const AICommandText& text);
bool selectByRole(AICommandRouter& router, const AICommandText& text);
bool nudge(AICommandRouter& router, const AICommandText& text);
bool zoomToSelection(AICommandRouter& router, const AICommandText& text);
bool setSpeed(AICommandRouter& router, const AICommandText& text);
/// "reverse the second clip", "play clip 2 backwards": the clips play backwards
/// at their own speed (the order of clips is "reverse the clip order").
bool reversesClips(const AICommandText& text);
bool reverseClips(AICommandRouter& router, const AICommandText& text);
bool resetGrade(AICommandRouter& router, const AICommandText& text);
bool goToStart(AICommandRouter& router, const AICommandText& text);
bool goToEnd(AICommandRouter& router, const AICommandText& text);
bool goToTime(AICommandRouter& router, const AICommandText& text);
bool selectByName(AICommandRouter& router, const AICommandText& text);
/// What select-by-name reads of `normalized` besides its name: the words around a
/// name in single quotes, or all of a request that names clips by their place or
/// role; without either, every word after "select" is the name.
QString withoutClipName(const QString& normalized, const Timeline* timeline);
bool tightenPacing(AICommandRouter& router, const AICommandText& text);
bool editScore(AICommandRouter& router, const AICommandText& text);
bool detachAudio(AICommandRouter& router, const AICommandText& text);
bool addFades(AICommandRouter& router, const AICommandText& text);
bool muteClips(AICommandRouter& router, const AICommandText& text);
bool removeAfter(AICommandRouter& router, const AICommandText& text);
bool removeShort(AICommandRouter& router, const AICommandText& text);
bool duplicateClips(AICommandRouter& router, const AICommandText& text);
bool lockClips(AICommandRouter& router, const AICommandText& text);
bool projectSummary(AICommandRouter& router, const AICommandText& text);
bool copyTimecode(AICommandRouter& router, const AICommandText& text);
bool copyGrade(AICommandRouter& router, const AICommandText& text);
bool pasteGrade(AICommandRouter& router, const AICommandText& text);
bool silenceScan(AICommandRouter& router, const AICommandText& text);
bool improveSound(AICommandRouter& router, const AICommandText& text);
bool normalizeLoudness(AICommandRouter& router, const AICommandText& text);
/// Raises, lowers or sets the clip volume by the dB (or share) typed.
bool changeVolume(AICommandRouter& router, const AICommandText& text);
bool creatorColorStyle(AICommandRouter& router, const AICommandText& text);
bool sampleColor(AICommandRouter& router, const AICommandText& text);
bool colorMatch(AICommandRouter& router, const AICommandText& text);
bool subjectReframe(AICommandRouter& router, const AICommandText& text);
bool roughCutVariants(AICommandRouter& router, const AICommandText& text);
bool transcriptPanel(AICommandRouter& router, const AICommandText& text);
/// The AI panel's analysis buttons that the timeline agent runs by its own rules,
/// sent to it directly (no planner, no language model).
bool isAgentPanelButton(const AICommandText& text);
bool agentPanelButton(AICommandRouter& router, const AICommandText& text);
/// Buttons whose tool needs the user's choices first open that tool's panel.
bool opensToolPanel(const AICommandText& text);
bool openToolPanel(AICommandRouter& router, const AICommandText& text);
/// "delete clip 3", "remove the last clip": the named clips deleted, or a refusal.
bool deletesNamedClips(const AICommandText& text);
bool deleteNamedClips(AICommandRouter& router, const AICommandText& text);
/// "split clip 2 at 0:04": a timeline time inside every clip named.
bool splitsNamedClips(const AICommandText& text);
bool splitNamedClips(AICommandRouter& router, const AICommandText& text);
/// "trim the second clip to 2 seconds": each named clip made that long from its start.
bool trimsNamedClips(const AICommandText& text);
bool trimNamedClips(AICommandRouter& router, const AICommandText& text);
bool analyzeObjectTracker(AICommandRouter& router, const AICommandText& text);
bool applyTrackerToEffect(AICommandRouter& router, const AICommandText& text);

} // namespace AICommandGrammar

} // namespace oryn
