// The floor of start-up: what any reader of a feature document must do at
// least, done with pugixml, a fast in-place XML parser. The text is read from
// the stream into one buffer, parsed in place, and every feature's
// attributes are visited once; nothing is built from them.
#ifndef QVFM_BENCH_PUGIXML_FLOOR_H_
#define QVFM_BENCH_PUGIXML_FLOOR_H_

#include <cstddef>
#include <istream>

namespace qv::bench {

// Reads the stream to its end, parses it and walks it; returns a checksum of
// what the walk read, so that the compiler keeps the walk. Throws
// std::runtime_error when pugixml refuses the text.
std::size_t PugixmlReadAndWalk(std::istream& stream);

// The same for the built-in document: inflated, then parsed in place and
// walked.
std::size_t PugixmlInflateAndWalkBuiltin();

}  // namespace qv::bench

#endif  // QVFM_BENCH_PUGIXML_FLOOR_H_
