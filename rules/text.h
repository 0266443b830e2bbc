#pragma once

#include <string>
#include <string_view>

// Text services for the rules. Texts are UTF-16, like the toolkit's own strings, so an answer
// typed into a dialog reaches the rules unchanged, character for character.
namespace rules {

// Reads the number that a text starts with: the value of its leading run of decimal digits
// '0'..'9', correctly rounded to double. Anything else gives 0: the empty text, a text that
// starts with another character (a blank, a sign, a letter), and so every text that holds no
// leading digit. A run too long for a double gives infinity. Never fails.
double numberFromText(std::u16string_view text);

// Writes a number as text. A whole number comes out as plain decimal digits, with '-' before a
// negative one and no blank, point, exponent or grouping: "5", "15", "105". Any other finite
// number comes out in the shortest decimal form that reads back the same ("2.5"); infinities
// and NaN as "inf", "-inf" and "nan".
std::u16string textFromNumber(double number);

// A text from a file made fit to quote in a one-line message, on a terminal or in a dialog: every
// control character (C0, DEL, C1) and the Unicode line and paragraph separators are written as
// escapes (\n, \x1b, \u2028), so that a quoted text can neither end the line nor send
// a terminal a command. Everything else, invalid UTF-8 included, is left as it is.
std::string oneLine(std::string_view utf8);

} // namespace rules
