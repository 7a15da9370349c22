#include "Views/Components/EmptyPasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace oryn {
namespace {

struct Box {
    const char* name;
    std::function<QWidget*()> make;
    std::function<QString(QWidget*)> text;
};

const Box kBoxes[] = {
    {"plain text box", [] { return new QPlainTextEdit(QStringLiteral("Harbour")); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
    {"rich text box", [] { return new QTextEdit(QStringLiteral("Harbour")); },
     [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
    {"line field", [] { return new QLineEdit(QStringLiteral("Harbour")); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
};

// An empty clipboard entry, as an X11 desktop gives when nothing has been copied:
// the text boxes of this Qt crash on pasting it unless the guard drops the paste.
// With text on the clipboard, the same keys paste it.
TEST(EmptyPasteGuard, APasteOfAnEmptyClipboardChangesNothingAndARealOnePastes)
{
    EmptyPasteGuard::install();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> pastes[] = {{Qt::Key_V, Qt::ControlModifier},
                                                                {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const Box& kind : kBoxes) {
        for (const auto& [key, modifiers] : pastes) {
            SCOPED_TRACE(testing::Message() << kind.name << ", key " << key);
            std::unique_ptr<QWidget> box(kind.make());
            box->show();
            QApplication::setActiveWindow(box.get());
            box->setFocus();
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            QTest::keyClick(box.get(), Qt::Key_End);
            QTest::keyClick(box.get(), key, modifiers);
            EXPECT_EQ(kind.text(box.get()), u"Harbour");

            QGuiApplication::clipboard()->setText(QStringLiteral(" Bay"));
            QTest::keyClick(box.get(), key, modifiers);
            EXPECT_EQ(kind.text(box.get()), u"Harbour Bay");
        }
    }
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace oryn
