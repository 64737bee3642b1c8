/*
 * Formats a float with five decimals, trims trailing zeros down to minDecimals and pads it on the
 * left to width.
 */
#include "design/window_texts.h"

#include "common/format.h"

namespace lvt {

std::u16string FieldNumber(float value, size_t minDecimals, size_t width) {
    std::u16string s = Format("%.5f", value);
    const size_t point = s.find(u'.');
    // With 2.5, minDecimals 2 and width 6, "2.50000" becomes "  2.50".
    while (point != std::u16string::npos && s.size() > point + 1 + minDecimals && s.back() == u'0')
        s.pop_back();
    if (s.size() < width)
        s.insert(0, width - s.size(), u' ');
    return s;
}

} // namespace lvt
