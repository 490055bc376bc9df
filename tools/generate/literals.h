// Feature names and document texts as they must be written into generated
// sources. Names may hold any bytes (quotes, backslashes, control bytes,
// "??", bytes that are not UTF-8), and each literal gives back exactly those
// bytes; the generated files themselves are printable ASCII.
#ifndef QVFM_TOOLS_GENERATE_LITERALS_H_
#define QVFM_TOOLS_GENERATE_LITERALS_H_

#include <string>
#include <string_view>

namespace qvfm_tool::generate {

// A C and C++ string literal of `bytes`: printable ASCII as it is, but
// '"', '\' and '?' escaped (a "??" can never form a trigraph), every other
// byte a three-digit octal escape (which, unlike \x, ends after three
// digits whatever follows).
std::string CStringLiteral(std::string_view bytes);

// A C++ expression convertible to std::string_view that holds all of
// `bytes`: the literal, or ::std::string_view(literal, size) when a NUL byte
// would end the literal's string early.
std::string CppNameExpression(std::string_view bytes);

// A Python literal of `bytes`: a str ("...") when they are UTF-8, with
// \uXXXX or \UXXXXXXXX for every code point outside printable ASCII; a bytes
// literal (b"...") with \xHH escapes when they are not.
std::string PythonLiteral(std::string_view bytes);

// `text` for a one-line comment in any of the three languages: printable
// ASCII as it is, but '\', a '?' after a '?' (a trigraph to C), and the
// second byte of "*/" and "/*" as \xHH, like every other byte.
std::string CommentText(std::string_view text);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_LITERALS_H_
