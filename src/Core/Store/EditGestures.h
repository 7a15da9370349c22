#pragma once

#include <QObject>

namespace oryn {

/// Where the UI kit's controls say that the user is holding one: a slider's press
/// and release, a colour wheel's drag, a viewer handle. Every editor store listens
/// and folds the keyed edits made while a gesture is held into one undo step (see
/// EditorStore::execute(command, mergeKey)).
///
/// The controls do not know which store they edit, and one pointer holds one
/// control at a time, so the gesture is process-wide. Gestures nest; an end
/// without a begin is ignored, so a control torn down mid-drag that ends its own
/// gesture cannot unbalance the count. Main thread only.
class EditGestures : public QObject {
    Q_OBJECT
public:
    static EditGestures& shared();

    void begin();
    void end();
    bool isActive() const { return m_depth > 0; }

Q_SIGNALS:
    void began();
    void ended();

private:
    using QObject::QObject;
    qint64 m_depth = 0;
};

} // namespace oryn
