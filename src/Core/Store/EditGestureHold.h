#pragma once

#include "Core/Store/EditGestures.h"

namespace oryn {

/// Holds one gesture for a control: begin() and end() are idempotent, and the
/// destructor ends a gesture still held, so a widget deleted between press and
/// release never leaves the editor merging edits.
class EditGestureHold {
public:
    EditGestureHold() = default;
    ~EditGestureHold() { end(); }
    EditGestureHold(const EditGestureHold&) = delete;
    EditGestureHold& operator=(const EditGestureHold&) = delete;

    void begin()
    {
        if (!m_held) {
            m_held = true;
            EditGestures::shared().begin();
        }
    }
    void end()
    {
        if (m_held) {
            m_held = false;
            EditGestures::shared().end();
        }
    }
    bool isHeld() const { return m_held; }

private:
    bool m_held = false;
};

} // namespace oryn
