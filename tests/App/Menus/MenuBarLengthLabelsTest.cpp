// The menu bar is the same at every rate, so a length its titles name is a count
// of frames ("Nudge Left 10 Frames"), never seconds that a rate would turn into
// another number of frames: generated from the menus themselves.

#include "App/Menus/MenuModel.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

void collect(const QList<MenuEntry>& entries, const QString& path, QStringList& out)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::submenu) {
            out.append(path + u" › "_s + e.submenuTitle);
            collect(e.children, path + u" › "_s + e.submenuTitle, out);
        } else if (e.kind == MenuEntry::Kind::item) {
            out.append(path + u" › "_s + e.item.title);
        }
    }
}

TEST(MenuLengthLabels, MenuBarTitlesNameLengthsInFramesOnly)
{
    static const QRegularExpression seconds(u"(?<![\\w.])(\\d+|¼|½)(?:-| )?(?:s|sec|secs|second|seconds)\\b"_s,
                                            QRegularExpression::UseUnicodePropertiesOption
                                                | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression frames(u"\\b\\d+ (?:frame|frames)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList titles;
    for (const Menu& menu : menuBarModel())
        collect(menu.entries, menu.title, titles);
    ASSERT_FALSE(titles.isEmpty());
    int inFrames = 0;
    for (const QString& title : std::as_const(titles)) {
        EXPECT_FALSE(seconds.match(title).hasMatch()) << title.toStdString();
        inFrames += frames.match(title).hasMatch() ? 1 : 0;
    }
    EXPECT_GT(inFrames, 0) << "the nudges and steps name their frames";
}

} // namespace
} // namespace oryn
