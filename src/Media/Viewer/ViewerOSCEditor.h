#pragma once

#include "Core/Models/Timeline/Transform.h"

#include <QString>

namespace oryn {

class EditorStore;

/// Writes the transforms an on-screen drag produces into the selected clip, as
/// one undo step per gesture named "OSC Transform".
///
/// The first change of a gesture opens a store gesture; each change is executed
/// at once under one merge key (so the handles and the picture follow the drag)
/// and the store folds them into one step; the end of the gesture closes it. A
/// gesture that produced no change records nothing. Without a current timeline
/// or a selected clip the values are dropped.
class ViewerOSCEditor {
public:
    explicit ViewerOSCEditor(EditorStore& store);
    ~ViewerOSCEditor();
    ViewerOSCEditor(const ViewerOSCEditor&) = delete;
    ViewerOSCEditor& operator=(const ViewerOSCEditor&) = delete;

    static constexpr const char* kUndoName = "OSC Transform";

    void apply(const Transform& transform);
    void endGesture();
    bool inGesture() const { return m_open; }

private:
    EditorStore& m_store;
    QString m_clipID;
    bool m_open = false;
};

} // namespace oryn
