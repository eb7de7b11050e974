#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text from files, scripts or the store as one line that a terminal shows as it
// is, for messages and listings. A backslash, a line break, a tab and a carriage
// return become \\, \n, \t and \r; every other byte that would move the cursor,
// change colours or hide what the text holds (control bytes, ESC, bytes that are
// not UTF-8, C1 controls, invisible and reordering marks) becomes \xHH, one per
// byte. Other UTF-8 characters stay. When quote is given it is written \' (or
// \xHH for a character other than the apostrophe), so the text can sit between
// two of them.
std::string EscapedText(std::string_view text, char quote = '\0');

// How many characters of a word a message quotes: more than the longest object
// path of a scene, so that a mistyped path is shown whole.
inline constexpr std::size_t kQuotedChars = 64;

// EscapedText of at most limit characters of text, followed by "..." when cut.
std::string EscapedPiece(std::string_view text, std::size_t limit = kQuotedChars,
                         char quote = '\0');
