#pragma once

#include "Creator/Quotes/GeneratedQuote.h"
#include "Platform/Foundation/PersistedList.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;

/// The creator's price quotes, kept under "oryn.creator.quotes.v1" and saved after
/// each change; a stored quote that cannot be read is kept as it is. Main thread.
class QuoteStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* defaultsKey = "oryn.creator.quotes.v1";

    explicit QuoteStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~QuoteStore() override;

    const QList<GeneratedQuote>& quotes() const;
    /// Adds the quote, or replaces the one with its id.
    void save(const GeneratedQuote& quote);
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<GeneratedQuote>> m_quotes;
};

} // namespace oryn
