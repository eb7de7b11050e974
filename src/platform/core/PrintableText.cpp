/*
 * Turns arbitrary bytes into printable text one character at a time. AppendOne writes a character
 * plain or escaped and returns how many source bytes it used, asking VisibleUtf8 about bytes from
 * 0x80 up. Both public functions advance by that count, and EscapedPiece also counts the steps, so
 * its limit is in source characters, not output bytes.
 */
#include "platform/core/PrintableText.h"

namespace {

// Length of the well-formed UTF-8 sequence at the start of text when a terminal
// shows it as a plain visible character, else 0.
std::size_t VisibleUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and ends as
        // 0x20AC.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length. E0 80 80 decodes to 0, below the 0x800 that needs three bytes, and is
    // refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF) return 0;  // overlong, too big
    if (point >= 0xD800 && point <= 0xDFFF) return 0;             // surrogate
    if (point < 0xA0) return 0;                                   // C1 control
    if (point == 0x2028 || point == 0x2029) return 0;             // line breaks
    if ((point >= 0x200B && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
        (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF)
        return 0;  // invisible or reordering marks
    return length;
}

// Appends the escaped character at text[at]; returns how many bytes it took.
std::size_t AppendOne(std::string& out, std::string_view text, std::size_t at, char quote) {
    constexpr char kHex[] = "0123456789abcdef";
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\\') {
        out += "\\\\";
    } else if (c == '\n') {
        out += "\\n";
    } else if (c == '\t') {
        out += "\\t";
    } else if (c == '\r') {
        out += "\\r";
    } else if (quote == '\'' && c == '\'') {
        out += "\\'";
    } else if (c >= 0x20 && c < 0x7F && c != static_cast<unsigned char>(quote)) {
        // A quote other than the apostrophe is kept out here and falls through to the hex form, so
        // a double quote becomes \x22.
        out += static_cast<char>(c);
    } else if (const std::size_t n = c >= 0x80 ? VisibleUtf8(text.substr(at)) : 0) {
        out.append(text.substr(at, n));
        return n;
    } else {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return 1;
}

}  // namespace

std::string EscapedText(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) at += AppendOne(out, text, at, quote);
    return out;
}

std::string EscapedPiece(std::string_view text, std::size_t limit, char quote) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t shown = 0; at < text.size() && shown < limit; ++shown)
        at += AppendOne(out, text, at, quote);
    // Only leftover text earns the dots: with a limit of 3, "abc" stays whole and "abcd" gives
    // "abc...".
    if (at < text.size()) out += "...";
    return out;
}
