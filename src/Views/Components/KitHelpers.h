#pragma once

#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace oryn {

/// Gives `widget` a context menu built fresh by `build` each time it is requested, so
/// its items always reflect the current state.
void attachContextMenu(QWidget* widget, std::function<void(QMenu& menu, QPoint localPos)> build);

/// Drag payloads carry identifiers of one kind ("clip", "asset", ...) under their own
/// MIME type, one canonical UUID per line.
struct DragIdentifiers {
    static QString mimeType(const QString& kind);
    static QMimeData* encode(const QString& kind, const QStringList& ids);
    /// The identifiers of `kind` in `mime`; lines that are not canonical UUIDs are dropped.
    static QStringList decode(const QMimeData* mime, const QString& kind);
};

} // namespace oryn
