#ifndef QELMORRINVESP_STREAMERRORFORMATTER_H
#define QELMORRINVESP_STREAMERRORFORMATTER_H

#include <qelmorrinvesp/Export.h>

#include <brantel/line_position.hpp>
#include <brantel/string.hpp>

#include <istream>

namespace qelmorrinvesp {

/// The starting position for parsing `stream`: it names the stream and fetches a line
/// of it again when a parse error is shown. With `copyStream` the text is copied first
/// and the position stays valid after the stream is gone; otherwise the line is read
/// back from the stream (at most 1023 characters), which must then outlive the position.
QELMORRINVESP_API brantel::line_position_t make_stream_error_formatter(std::istream& stream,
                                                                       const brantel::string_t& name,
                                                                       bool copyStream);

} // namespace qelmorrinvesp

#endif
