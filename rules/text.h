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

} // namespace rules
