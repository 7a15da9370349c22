/*
 * Builds the shared empty stack on first use and returns that object afterwards.
 */
#include "Core/Models/Color/LUTStack.h"

#include <QUuid>

namespace oryn {

const LUTStack& LUTStack::empty()
{
    static const LUTStack stack{QUuid::createUuid().toString(QUuid::WithoutBraces), {}};
    return stack;
}

} // namespace oryn
