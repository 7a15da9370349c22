// The transition span asks the picture engine which transition types it draws; the
// engine is not linked into the fuzz build. Every named type counts as drawn, so the
// interchange writer's transition paths are fuzzed for all of them.

#include <QString>

namespace oryn::TransitionNodes {

bool draws(const QString& type);

bool draws(const QString& type)
{
    return !type.isEmpty();
}

} // namespace oryn::TransitionNodes
