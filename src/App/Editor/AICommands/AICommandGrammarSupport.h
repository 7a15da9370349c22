#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class AICommandRouter;
class EditorStore;
class TimelineCommand;
class TimelineSnapshotCommand;
struct AICommandText;
struct Clip;
struct Timeline;

/// What the built-in typed AI commands share: their toast, clip look-ups and the
/// clips a command works on.
namespace AICommandGrammarSupport {

/// One result toast with no skipped clips.
void toast(AICommandRouter& router, bool success, const QString& name, QList<QString> clips, const QString& message);
/// Every clip, primary storyline first, then the connected clips.
QList<const Clip*> allClips(const Timeline& timeline);
const Clip* findClip(const Timeline& timeline, const QString& id);
/// The store's selection as a list, else the inspector's clip (possibly empty);
/// within a line of several requests, as they were when the line was typed.
QList<QString> targetClips(AICommandRouter& router);
/// The inspector's clip (possibly empty), as targetClips() reads it.
QString inspectorClip(AICommandRouter& router);
/// The ids of `ids` that name a clip of `timeline`, each once, in order.
QList<QString> clipsOnTimeline(const Timeline& timeline, const QList<QString>& ids);
/// The clips a command names itself, which win over the selection.
struct NamedClips {
    /// The command names clips ("clip 2", "the first clip", "the last clip",
    /// "clip that says Welcome", "clip called Intro").
    bool named = false;
    /// The clips named, in timeline order; empty with a refusal.
    QList<QString> ids;
    /// Why the named clips cannot be found, for the toast.
    QString refusal;
};
/// Storyline clips are counted from 1 in timeline order, gaps left out: "clip 3",
/// "clip #3", "clip number 3", "clips 2 to 4", "clips 2, 3 and 5", "the third
/// clip", "the 3rd clip", "the last clip", "the second clip from the end", "the
/// second to last clip". "The music" and "dialogue clips" are the clips of that
/// role (any clip, connected ones too). Every reference in the text counts. A
/// name or words a clip "says" match a clip's name or title text, case aside.
/// A text of a line of several requests (AICommandText::asTyped) is read against
/// the timeline as the line was typed, and a clip no longer on `timeline` refuses.
NamedClips namedClips(const Timeline& timeline, const AICommandText& text);
/// The one clip a command that works on one clip at a time takes: the clip the
/// text names, else the inspector's clip (empty when there is none). A text that
/// names a clip not there, or more than one, gives a refusal instead.
struct OneClip {
    QString id;
    QString refusal;
};
OneClip oneClip(AICommandRouter& router, const Timeline& timeline, const AICommandText& text, const QString& title);
/// oneClip() on the current timeline; a refusal is shown as the toast of `title`
/// and gives none.
std::optional<QString> oneClipOrRefuse(AICommandRouter& router, const AICommandText& text, const QString& title);
/// What a clip reference becomes in the text a command reads its values from: a
/// word no value reader takes for a clip's own word or a number.
inline constexpr const char* kClipReference = "clipref";
/// `normalized` with its numbers as digits and each clip reference written as
/// kClipReference: the text a command reads its values from, so that the number
/// of a clip ("clip #3 to 2x") is never read as an amount.
QString withoutClipReferences(const Timeline& timeline, const QString& normalized);
/// The same without a timeline: the roles every editor knows ("the music", "the dialogue").
QString withoutClipReferences(const QString& normalized);
/// The same with each reference written as kClipReference followed by letters that
/// index `typed`, which gets each reference as written (numbers as digits); the
/// roles are `timeline`'s, or the ones every editor knows without one.
QString markedClipReferences(const Timeline* timeline, const QString& normalized, QStringList& typed);
/// Where `normalized` lists clips by their places in words ("the 2nd and 3rd
/// clips", "the first, third and last clips"): each list's start and end, so that
/// its "and" is never read as joining two requests.
QList<std::pair<qsizetype, qsizetype>> ordinalListSpans(const QString& normalized);
/// The clips of `ids` whose value differs between `before` and `after`, in order.
QList<QString> changedClips(const Timeline& before, const Timeline& after, const QList<QString>& ids);
/// A timeline frame for `seconds` at `fps`, none when out of range.
std::optional<qint64> framesFor(double seconds, double fps);
/// Neither a gap nor locked nor protected.
bool removable(const Clip& c);
/// Runs `edit` (any number of store edits) and records what it changed as one
/// AI-made undo step named `name`; records nothing and returns false when the
/// timeline came out as it went in.
bool aiStep(EditorStore& store, const QString& name, const std::function<void()>& edit);
/// Builds each clip's command (on the timeline the clips before it left) and
/// keeps all of their changes as one change of the store, as the inspector's
/// batches do: a pass over N clips costs N clips' work, not N timelines' each.
/// A clip the timeline no longer holds, or one `edit` gives no command, is left.
using ClipCommand = std::function<std::shared_ptr<const TimelineCommand>(const Timeline& timeline, const Clip& clip)>;
bool editEachClip(EditorStore& store, const QList<QString>& ids, const ClipCommand& edit);
/// Records `command`'s change as one AI-made step under its own name; false and
/// nothing recorded when it changes nothing.
bool executeAsAI(EditorStore& store, const TimelineSnapshotCommand& command);
/// "1 clip", "2 clips".
QString plural(qsizetype n, const char* word);

} // namespace AICommandGrammarSupport

} // namespace oryn
