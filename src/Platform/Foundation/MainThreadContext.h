#pragma once

#include <QCoreApplication>
#include <QObject>

namespace oryn {

/// The context to bind a QFuture continuation to when it must run on the main
/// thread for an object that may be destroyed before the work finishes.
///
/// QFuture::then(context, …) requires its context to outlive the work: a
/// context destroyed first trips an assertion on the worker thread and leaves
/// the continuation's future unfinished. The application object lives until
/// every pool is joined, so bind to it and let the continuation check a
/// QPointer to the requester; that check runs on the requester's own thread,
/// so it cannot race the requester's destruction.
inline QObject* mainThreadContext()
{
    return QCoreApplication::instance();
}

} // namespace oryn
