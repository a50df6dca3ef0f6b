#pragma once
// The core library's XML parser factory; the headless library parses no XML.

namespace qelcore::xml {

// Drops the parser factory so that it is made anew on next use; counted.
void ResetParserFactory();

}  // namespace qelcore::xml
