#pragma once

#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"

#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// The one attribute clipboard of an editor store: "Copy Attributes" from the
/// command route and from a clip's context menu fill it, and every paste (the
/// command, the context menu, the paste attributes sheet) reads it.
/// Main thread only; it lives as long as its store.
class AttributeClipboard : public QObject {
    Q_OBJECT

public:
    /// The clipboard of `store`, made on first use.
    static AttributeClipboard& of(EditorStore& store);

    const std::optional<ClipAttributesCopy>& copy() const { return m_copy; }
    void set(ClipAttributesCopy copy);

    /// Which attributes the paste attributes sheet pastes: all seven when the store
    /// is made, then as the user left them, for the store's life.
    const PasteAttributeSelection& selection() const { return m_selection; }
    void setSelection(const PasteAttributeSelection& selection);

Q_SIGNALS:
    void changed();

private:
    explicit AttributeClipboard(QObject* parent);
    std::optional<ClipAttributesCopy> m_copy;
    PasteAttributeSelection m_selection;
};

} // namespace oryn
