#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorSession;
struct Clip;
struct MediaAsset;

/// Read-only answers about one editor window, worked out from its store and window
/// state on every read (nothing is cached, so nothing can go stale).
namespace SessionReadouts {

/// The clip the inspector, viewer and single-clip commands act on: the first clip of
/// the store's selection in timeline order (storyline, then connected clips), else
/// the first selected id; empty exactly when nothing is selected.
QString selectedClipID(const EditorSession& session);
std::optional<Clip> selectedClip(const EditorSession& session);
QString selectedClipName(const EditorSession& session);
/// The project's name, or the name the window was opened with before it loads.
QString projectName(const EditorSession& session);
/// "m:ss" of the current timeline.
QString projectDuration(const EditorSession& session);
/// The media of the selected clip.
std::optional<MediaAsset> selectedAsset(const EditorSession& session);
std::optional<MediaAsset> selectedBrowserAsset(const EditorSession& session);
/// The media file of the selected timeline clip; none without one.
std::optional<QString> viewerAssetURL(const EditorSession& session);
/// The beats placed by the user or a beat tool, else those of the timeline's tempo.
QList<qint64> effectiveBeatMarkerFrames(const EditorSession& session);
double viewerSeekSeconds(const EditorSession& session);
std::optional<QString> viewerSourceTimecode(const EditorSession& session);
std::optional<QString> activeFavoriteID(const EditorSession& session);
/// The selected clip's waveform from the cache (marks it recently used); never loads.
std::optional<QList<float>> clipWaveformSamples(const EditorSession& session);
/// The frame as the toolbar writes it at the timeline's rate.
QString formatTimecode(qint64 frame, double frameRate);

} // namespace SessionReadouts

} // namespace oryn
