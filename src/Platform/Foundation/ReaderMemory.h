#pragma once

#include <QString>

#include <new>
#include <utility>

namespace oryn {

/// What a reader of outside data (a project document, a history archive, a caption
/// or interchange file) does when the file asks for more memory than there is.
///
/// The readers bound what a file may hold before they allocate for it (its size,
/// what it inflates to, how many values or elements it has), but a file within
/// every bound can still need more than the system has free at that moment. That
/// is the file's failure, not the editor's: the reader's edge catches the
/// allocation failure and refuses the file with one sentence, the same for every
/// reader, so no file ends the process.
namespace ReaderMemory {

/// "reading it needs more memory than is free": the reason every reader gives,
/// after its own words for the file ("Caption file refused: …").
QString needsMoreMemory();

/// Whether a reader's message is that refusal, so a reader above it (a caption
/// reader over the file reader) can say the same rather than "unreadable".
bool saidBy(const QString& message);

/// Runs `read()`; when it runs out of memory, gives `refuse()` instead. The memory
/// `read` held is freed by then, so `refuse` may allocate its message.
template <class Read, class Refuse>
auto orRefuse(Read&& read, Refuse&& refuse) -> decltype(read())
{
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        return std::forward<Refuse>(refuse)();
    }
}

} // namespace ReaderMemory
} // namespace oryn
