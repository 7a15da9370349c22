#pragma once

#include "Core/Models/Export/SendToApp.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>

namespace oryn {

/// Everything one hand-off writes, copied when the send starts.
struct HandoffBundleRequest {
    SendToApp target = SendToApp::audioDAW;
    /// The interchange document, ready made.
    QString xml;
    QString projectName;
    Timeline timeline;
    /// The timelines its clips nest (compound clips' and the like): their clips'
    /// sound goes with the hand-off where the nesting clips play it.
    QMap<QString, Timeline> nested;
    /// The project's frame size (the sequence's default where it has none).
    qint64 frameWidth = 1920;
    qint64 frameHeight = 1080;
    QHash<QString, MediaAsset> assets;
    bool renderBeforeSend = false;
    QString renderQuality;
    /// The folder the hand-off goes in ("ORYN Handoffs").
    QString folder;
    /// The one reading of the clock the names come from.
    QDateTime now;
    /// A finished render of the timeline moved into the bundle; empty for none.
    QString renderedMovie;
};

} // namespace oryn
