#pragma once

#include <QObject>
#include <QString>

namespace oryn {

class EditorSession;

/// Points a media asset of the open project at another file (the clip menu's
/// relink of missing media). Every clip of the asset follows, since clips refer
/// to the asset.
///
/// The asset's proxy was made from the old file, so the relink drops it: a stale
/// proxy would otherwise keep playing the old picture. The change is a document
/// change (saved, player rebuilt) but not an undo step.
///
/// Main thread only; the session must outlive the handler.
class MediaRelinkHandler : public QObject {
    Q_OBJECT
public:
    explicit MediaRelinkHandler(EditorSession& session, QObject* parent = nullptr);

    /// Asks for the new file of the asset (the panel names `clipName`); cancelling does nothing.
    void relinkMissingAsset(const QString& assetID, const QString& clipName);
    /// The menu's Relink Media…: the selected clip's asset, else the browser's
    /// selected asset; with neither it says what to select.
    void relinkSelection();

private:
    EditorSession& m_session;
};

} // namespace oryn
