/*
 * Turns UTF-8 into UTF-16 in one pass: the lead byte sets the sequence's length and the second
 * bytes it allows, and each further byte adds six bits.
 */
#include "platform/ui/Utf16.h"

namespace freerun {

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence gives more units than it has bytes.
    out.reserve(utf8.size());
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = byte(i);
        // The length of the sequence and the range its second byte must fall in.
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        char32_t c = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else if (lead >= 0x80) {
            length = 0;  // cannot start a sequence
        }
        std::size_t read = 1;
        for (; length > 1 && read < length && i + read < utf8.size(); ++read) {
            unsigned char next = byte(i + read);
            if (next < (read == 1 ? low : 0x80) || next > (read == 1 ? high : 0xBF)) break;
            c = (c << 6) | (next & 0x3F);
        }
        // The byte that broke a sequence is left to be read as the next lead: E2 82 41 gives
        // U+FFFD, then "A".
        i += read;
        if (read != length) {
            out.push_back(u'\uFFFD');
        } else if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // A surrogate pair: U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten
            // 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

}  // namespace freerun
