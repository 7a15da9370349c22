/*
 * Links the scopes of a thread into a stack through a thread-local pointer, so they must be
 * destroyed in reverse order on the thread that made them.
 */
#include "Platform/Security/SecretCallScope.h"

namespace oryn {

namespace {
thread_local const SecretCallScope* t_scope = nullptr;
}

SecretCallScope::SecretCallScope(std::shared_ptr<std::atomic<bool>> cancel,
                                 std::function<void(SecretPromptEvent)> onPrompt)
    : m_cancel(std::move(cancel))
    , m_onPrompt(std::move(onPrompt))
    , m_outer(t_scope)
{
    t_scope = this;
}

SecretCallScope::~SecretCallScope()
{
    t_scope = m_outer;
}

const SecretCallScope* SecretCallScope::current()
{
    return t_scope;
}

} // namespace oryn
