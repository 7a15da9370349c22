#pragma once

#include <cstdint>

namespace oryn::media_detail {

/// One plane of a decoded picture: its first line and the bytes from one line to
/// the next.
struct FieldPlane {
    const std::uint8_t* data = nullptr;
    int stride = 0;
};

namespace FieldDeinterlacer {

/// Motion-adaptive deinterlacing of one plane, one picture out per picture in.
///
/// The lines of the first field (the top lines when `topFirst`) are kept. Each
/// line of the second field is rebuilt for the first field's moment: where the
/// picture stands still, from the same lines of the fields before and after it
/// (the previous picture's second field and this one's), which gives back the
/// line exactly; where it moves, from the lines above and below along the
/// direction of the nearest edge, held within the change the neighbouring
/// fields show. `previous` and `next` may be the picture itself at the ends of a
/// run. Samples are bytes, or 16-bit words in the machine's order when `wide`.
void deinterlacePlane(FieldPlane previous, FieldPlane current, FieldPlane next, std::uint8_t* out, int outStride,
                      int width, int height, bool topFirst, bool wide);

} // namespace FieldDeinterlacer

} // namespace oryn::media_detail
