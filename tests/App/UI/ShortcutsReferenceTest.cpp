#include "App/UI/EditorWindowFixture.h"
#include "Core/Store/Settings/ShortcutReference.h"

#include <QKeySequence>
#include <QRegularExpression>

#include <algorithm>

namespace oryn::app {
namespace {

class ShortcutsReference : public test::EditorWindowTest { };

// "Ctrl+Shift+Z" as the router keys it; none for text that is no single key.
std::optional<KeyCombo> comboOf(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return KeyCombo{sequence[0].keyboardModifiers(), sequence[0].key()};
}

TEST_F(ShortcutsReference, EveryRowIsAKeyTheEditorBindsToThatAction)
{
    openEditor([this] { writeStoryline({90}); });
    int keys = 0;
    for (const ShortcutReference::Group& group : ShortcutReference::groups()) {
        for (const ShortcutReference::Row& row : group.rows) {
            const QStringList parts = row.keys.split(QStringLiteral(" / "));
            for (const QString& part : parts) {
                const std::optional<KeyCombo> combo = comboOf(part);
                ASSERT_TRUE(combo) << group.title.toStdString() << " › " << row.action.toStdString() << ": "
                                   << part.toStdString() << " is not a key";
                ++keys;
                const QList<ShortcutRouter::Binding> bound = router().bindings(*combo);
                // The key runs what the row names: a word of the row's action (or its
                // stand-in below) is in the bound action's title.
                QStringList words = row.action.split(QRegularExpression(QStringLiteral("[ /]+")), Qt::SkipEmptyParts);
                if (row.action == u"JKL Transport")
                    words = {QStringLiteral("Playback")};
                const bool named = std::any_of(bound.cbegin(), bound.cend(), [&](const ShortcutRouter::Binding& b) {
                    return std::any_of(words.cbegin(), words.cend(), [&](const QString& w) {
                        return w.size() > 2 && b.actionId.contains(w, Qt::CaseInsensitive);
                    });
                });
                EXPECT_TRUE(named) << group.title.toStdString() << " › " << row.action.toStdString() << ": "
                                   << part.toStdString()
                                   << (bound.isEmpty() ? " runs nothing" : " runs another action");
            }
        }
    }
    EXPECT_GE(keys, 30);
    EXPECT_EQ(ShortcutReference::groups().size(), 6);
}

} // namespace
} // namespace oryn::app
