#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class QMimeData;
class QMouseEvent;
class QWidget;

namespace oryn {

/// Makes a view a drag source for one identifier carried as plain text (an asset
/// id, a template drag identifier, an "effect:" name), or leaves it undraggable
/// when there is none. The view forwards its press and move events; a move past
/// the platform's drag distance starts the drag. Nothing but the text is offered:
/// no file, URL or custom type.
class ORYNOptionalAssetDragModifier {
public:
    explicit ORYNOptionalAssetDragModifier(std::optional<QString> assetID = std::nullopt)
        : m_assetID(std::move(assetID))
    {
    }

    void setAssetID(std::optional<QString> assetID) { m_assetID = std::move(assetID); }
    const std::optional<QString>& assetID() const { return m_assetID; }

    /// Remembers where a left press began.
    void press(const QMouseEvent* event);
    /// Starts the drag once the pointer has moved far enough; true when a drag ran
    /// (the view should then forget the press: no click follows).
    bool move(QWidget* source, const QMouseEvent* event);
    void release() { m_pressAt.reset(); }

    /// A new payload holding the identifier verbatim, as plain text.
    static QMimeData* makeMimeData(const QString& assetID);

private:
    std::optional<QString> m_assetID;
    std::optional<QPoint> m_pressAt;
};

} // namespace oryn
