// Literal spellings that are easy to split wrongly: a double quote inside a character literal,
// apostrophes as digit separators, prefixes and a suffix.
u8"a" u"b" U"c" L"d" "Atlas"sv '"' u8'a' 1'000'000 0x1'F 1.5e+3f .5 "\N{LATIN SMALL LETTER E WITH ACUTE}" "\u{e9}\x41\101"
