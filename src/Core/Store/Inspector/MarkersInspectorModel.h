#pragma once

#include "Core/Models/Timeline/Marker.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The markers tab's state and actions over the editor store: a colour filter and
/// a search that narrow the current timeline's markers, at most one marker open in
/// the inline editor, seeking, and deletes. The list is recomputed from the store
/// on every read; only the view state lives here, starting empty.
///
/// Edits go through the store as undo steps: "Edit Marker", "Remove Marker", and
/// "Delete Markers" for everything listed at once (one step).
class MarkersInspectorModel : public QObject {
    Q_OBJECT
public:
    explicit MarkersInspectorModel(EditorStore& store, QObject* parent = nullptr);

    /// The filter colours, in display order, each with its dot colour.
    static const QList<QPair<QString, QColor>>& colorNames();
    /// The dot colour of a marker colour key; the secondary text colour for any other text.
    static QColor markerColor(const QString& key);

    EditorStore& store() const { return m_store; }
    const std::optional<QString>& filterColor() const { return m_filterColor; }
    void setFilterColor(std::optional<QString> key);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const std::optional<QString>& editingMarkerID() const { return m_editingMarkerID; }
    const QString& editName() const { return m_editName; }
    void setEditName(const QString& name);
    const QString& editNote() const { return m_editNote; }
    void setEditNote(const QString& note);

    /// The current timeline's markers that pass the colour filter and the search, in stored order.
    QList<Marker> filteredMarkers() const;
    /// Whether the current timeline has any marker at all (the empty state's wording).
    bool timelineHasMarkers() const;
    /// "HH:MM:SS:FF" at the current timeline's rate truncated to a whole number (30 without one).
    QString timecodeLabel(qint64 frame) const;
    /// "0 markers", "1 marker", "12 markers" of the listed markers.
    QString countLabel() const;

    void seek(const Marker& marker);
    void beginEdit(const Marker& marker);
    void cancelEdit();
    void commitEdit(const Marker& marker);
    void deleteMarker(const Marker& marker);
    /// Removes every listed marker as one undo step; hidden markers stay.
    void deleteAllListed();

Q_SIGNALS:
    /// The view state changed (the store's own changes come through the store).
    void changed();

private:
    EditorStore& m_store;
    std::optional<QString> m_filterColor;
    QString m_searchText;
    std::optional<QString> m_editingMarkerID;
    QString m_editName;
    QString m_editNote;
};

} // namespace oryn
