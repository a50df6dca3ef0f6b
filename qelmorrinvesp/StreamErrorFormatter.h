#ifndef QELMORRINVESP_STREAMERRORFORMATTER_H
#define QELMORRINVESP_STREAMERRORFORMATTER_H

#include <qelmorrinvesp/Export.h>

#include <brantel/line_position.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>

#include <istream>
#include <stdexcept>

namespace qelmorrinvesp {

/// The starting position for parsing `stream`: it names the stream and fetches a line
/// of it again when a parse error is shown. With `copyStream` the text is copied first
/// and the position stays valid after the stream is gone; otherwise the line is read
/// back from the stream (at most 1023 characters), which must then outlive the position.
QELMORRINVESP_API brantel::line_position_t make_stream_error_formatter(std::istream& stream,
                                                                       const brantel::string_t& name,
                                                                       bool copyStream);

/// What a caller of the view runtime receives for an error of a text (a parse error, a
/// failed update of a sheet, a refused layout): a std::runtime_error whose text is
/// brantel::format_stream_error of it, the message and then every place it names.
QELMORRINVESP_API std::runtime_error to_runtime_error(const brantel::stream_error_t& error);

} // namespace qelmorrinvesp

#endif
