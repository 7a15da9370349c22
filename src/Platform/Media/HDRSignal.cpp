/*
 * Stores a picture's HDR signal as two text entries on the QImage itself and reads them back, so
 * the description travels with its copies.
 */
#include "Platform/Media/HDRSignal.h"

namespace oryn {

namespace {

const QString kTransferKey = QStringLiteral("oryn.hdr.transfer");
const QString kPrimariesKey = QStringLiteral("oryn.hdr.primaries");

} // namespace

void tagHDRSignal(QImage& picture, HDRSignal signal)
{
    picture.setText(kTransferKey, signal.transfer == HDRTransfer::pq ? QStringLiteral("pq") : QStringLiteral("hlg"));
    picture.setText(kPrimariesKey, signal.bt2020 ? QStringLiteral("bt2020") : QStringLiteral("bt709"));
}

std::optional<HDRSignal> hdrSignalOf(const QImage& picture)
{
    // A picture reduced to 32 bits reads as SDR even if it still carries the texts.
    if (picture.isNull() || picture.depth() != 64)
        return std::nullopt;
    const QString transfer = picture.text(kTransferKey);
    HDRSignal signal;
    if (transfer == QLatin1String("pq"))
        signal.transfer = HDRTransfer::pq;
    else if (transfer == QLatin1String("hlg"))
        signal.transfer = HDRTransfer::hlg;
    else
        return std::nullopt;
    // Missing or unknown primaries count as BT.2020, the struct's default.
    signal.bt2020 = picture.text(kPrimariesKey) != QLatin1String("bt709");
    return signal;
}

} // namespace oryn
