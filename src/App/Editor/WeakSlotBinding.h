#pragma once

#include "App/EditorCommandCenter.h"

#include <QPointer>
#include <QString>

namespace oryn {

/// Fills the command slot `slot` with `run(*owner)`, holding the owner weakly:
/// once the owner is gone the slot does nothing.
template <class Owner, class Run>
void bindWeakly(EditorCommandCenter& commands, const char* slot, Owner* owner, Run run)
{
    commands.setAction(QString::fromLatin1(slot), [self = QPointer<Owner>(owner), run] {
        if (self)
            run(*self);
    });
}

} // namespace oryn
