#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The trademark notice of the About texts: one sentence per owner naming the
/// other makers' marks that the editor's own texts show (platform targets, codecs,
/// camera log formats), then the closing sentence.
namespace TrademarkAttribution {

struct Mark {
    QString name;
    QString owner;
};

/// The marks the editor shows, in the order their owners' sentences come.
QList<Mark> marks();
/// "YouTube is a trademark of Google LLC. … All other trademarks are the property
/// of their respective owners."
QString notice();
/// The notice for `marks`: owners in first-appearance order, "is a trademark of"
/// for one mark and "are trademarks of" for several.
QString notice(const QList<Mark>& marks);

} // namespace TrademarkAttribution

} // namespace oryn
