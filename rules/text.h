#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text services for the rules. Texts are UTF-16, like the toolkit's own strings, so an answer
// typed into a dialog reaches the rules unchanged, character for character.
namespace rules {

// Reads the whole number that a text starts with: the value of its leading run of decimal digits
// '0'..'9', and 0 for a text that starts with anything else (the empty text, a blank, a sign, a
// letter). The score is the game's own text, the digits of a number below 200; a run longer than
// 18 digits is read as its first 18, so that reading never overflows.
long long numberFromText(std::u16string_view text);

// Writes a whole number as plain decimal digits, with '-' before a negative one and no blank,
// point or grouping: "5", "15", "105".
std::u16string textFromNumber(long long number);

// A number with its noun as Serbian counts, the noun's forms for 1, for 2 to 4 and for 5 given:
// "1 runda", "3 runde", "5 rundi", "12 rundi", "21 runda".
std::string counted(long long n, std::string_view one, std::string_view few, std::string_view many);

// A text from a file made fit to quote in a one-line message, on a terminal or in a dialog: every
// control character (C0, DEL, C1), the Unicode line and paragraph separators and the
// bidirectional controls are written as escapes (\n, \x1b, \u2028, \u202e), so that a quoted text
// can neither end the line, nor turn it around, nor send a terminal a command. Everything else, invalid UTF-8 included, is left as it is.
std::string oneLine(std::string_view utf8);

// A text as UTF-8; a lone surrogate is written as U+FFFD.
std::string utf8Of(std::u16string_view text);
// UTF-8 read back as UTF-16; none where it is no UTF-8 (a stray or missing continuation, an
// overlong form, a surrogate, beyond U+10FFFF), so that utf8Of gives back what was read.
std::optional<std::u16string> utf16Of(std::string_view utf8);

// Unicode's blanks (White_Space), with the zero-width space and the byte-order mark, which show
// as nothing.
bool isBlank(char16_t c);

// The text with its capitals small (Latin, with its Latin-1 and Extended-A letters and the digraph
// letters, and Cyrillic), as a name is told from another whatever its case: "Orlovi" and "ORLOVI"
// are "orlovi".
std::u16string smallLetters(std::u16string_view text);

// Unicode's bidirectional formatting characters (the marks, embeddings, overrides and isolates),
// which turn the text around them where it is shown.
bool isBidiControl(char16_t c);

// Whether a typed answer and a listed one are the same to a reader of Serbian, who writes it in
// either script and may leave out what a keyboard makes hard: both are compared after blanks at
// their ends are dropped and every run of blanks inside is one space (a zero-width space or a
// byte-order mark is nothing), Cyrillic is written in Latin letter for letter (ђ đ, ж ž, љ lj,
// њ nj, ћ ć, ч č, џ dž, ш š, the rest one to one), capitals are small (Latin, with its Latin-1 and
// Extended-A letters, and Cyrillic), the digraph letters ǆ ǉ ǌ are their two letters, and č and
// ć are c, š s, ž z, and đ dj, or d: "Đorđe", "djordje", "Dorde" and "Ђорђе" are the same. Both
// are taken as they are otherwise, in Unicode's composed form where the caller brought them to it.
bool sameToAReader(std::u16string_view typed, std::u16string_view listed);

} // namespace rules
