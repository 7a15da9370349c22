#include "Views/Creator/StyleInsight/StyleInsightFonts.h"

#include <QHash>
#include <QString>

namespace oryn::StyleInsightFonts {

QFont font(double size, ORYNFontWeight weight, bool mono)
{
    static QHash<QString, QFont> fonts;
    const QString key = QString::number(size) + u'/' + QString::number(int(weight)) + (mono ? u'm' : u'p');
    auto it = fonts.constFind(key);
    if (it == fonts.cend())
        it = fonts.insert(key, ORYNType::systemFont(size, weight, mono));
    return *it;
}

} // namespace oryn::StyleInsightFonts
