#pragma once

#include <QtGlobal>

#include <memory>

namespace oryn {

class TimelineCommand;

/// An edit worked out by a pure function over a timeline: the command that makes
/// it (for EditorStore::execute) and how many items it changes or adds.
struct CountedEdit {
    std::shared_ptr<const TimelineCommand> command;
    qint64 count = 0;
};

} // namespace oryn
