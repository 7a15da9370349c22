#include "Platform/Foundation/ReaderMemory.h"

namespace oryn::ReaderMemory {

QString needsMoreMemory()
{
    return QStringLiteral("reading it needs more memory than is free");
}

bool saidBy(const QString& message)
{
    return message.contains(needsMoreMemory());
}

} // namespace oryn::ReaderMemory
