#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace oryn {

/// What happens to a secret-store call that the Secret Service answers with a prompt
/// of its own (create a keyring, unlock one).
enum class SecretPromptEvent {
    /// The service shows its prompt; the call now waits for the user, without a bound.
    opened,
    /// The bound for a service that does not answer ran out while the prompt was
    /// open: the call keeps waiting, since the service did answer.
    outlastedBound,
    /// The prompt is gone (answered or dismissed); the call goes on.
    closed,
};

/// Set by whoever runs secret-store calls on a worker thread, for the calls made on
/// that thread while it lives: a flag that stops them early (a Cancel button) and a
/// listener told of the service's prompts (on the calling thread; it must not block).
/// Stores that have no prompts (memory) ignore it.
class SecretCallScope {
public:
    SecretCallScope(std::shared_ptr<std::atomic<bool>> cancel, std::function<void(SecretPromptEvent)> onPrompt);
    ~SecretCallScope();
    SecretCallScope(const SecretCallScope&) = delete;
    SecretCallScope& operator=(const SecretCallScope&) = delete;

    /// The scope of this thread; none outside one.
    static const SecretCallScope* current();

    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    void tell(SecretPromptEvent event) const
    {
        if (m_onPrompt)
            m_onPrompt(event);
    }

private:
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::function<void(SecretPromptEvent)> m_onPrompt;
    const SecretCallScope* m_outer;
};

} // namespace oryn
