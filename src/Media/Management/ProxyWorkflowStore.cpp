/*
 * Passes the parent to QObject; the members keep their in-class defaults.
 */
#include "Media/Management/ProxyWorkflowStore.h"

namespace oryn {

ProxyWorkflowStore::ProxyWorkflowStore(QObject* parent)
    : QObject(parent)
{
}

} // namespace oryn
