#ifndef QELMORRINVESP_VIRTUALMACHINEUTILITIES_H
#define QELMORRINVESP_VIRTUALMACHINEUTILITIES_H

// Value utilities for hosts and expressions: names and strings, values written as trl_cel
// text and read back, token arrays made from values or texts and evaluated, dictionary
// merging. The same utilities are offered to expressions as the standard function pack.
//
// The utilities that read text or evaluate never throw for bad input: they give the empty
// value (evaluate_serialization, evaluate_token_stream) or an empty array
// (tokenize_serialization). They evaluate on one machine shared by the whole process, which
// has no lookups installed (only the built-in functions can be called) and is for the
// thread that drives the library.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/function_pack.hpp>
#include <brantel/name.hpp>
#include <brantel/sheet.hpp> // brantel::implementation::find_variable, the standard variable lookup
#include <brantel/string.hpp>
#include <brantel/vector.hpp>

namespace qelmorrinvesp {

// The process-wide standard pack (positional functions only): default_maximum,
// default_minimum, evaluate_serialization, evaluate_token_stream, has_key, name_to_string,
// serialize_regular, serialize_token_stream, string_to_name, tokenize_regular,
// dictionary_union and tokenize_serialization.
QELMORRINVESP_API const brantel::function_pack_t& GetStandardFunctionPack();

// The layout names an expression may write as bare words, sorted by text.
QELMORRINVESP_API const brantel::vector<brantel::name_t>& GetStandardReflectedVariableSet();

// The largest finite double.
QELMORRINVESP_API double default_maximum();
// The smallest positive normal double.
QELMORRINVESP_API double default_minimum();

// Reads a text as one expression and evaluates it; the empty value for a bad text.
QELMORRINVESP_API brantel::any_regular_t evaluate_serialization(const brantel::string_t& text);

// Evaluates a token array; the empty value for an empty array or a failing evaluation.
QELMORRINVESP_API brantel::any_regular_t evaluate_token_stream(const brantel::array_t& tokens);

QELMORRINVESP_API bool has_key(const brantel::dictionary_t& dictionary, brantel::name_t key);

// Merges an array of dictionaries, later ones winning. An element that is no dictionary
// stops the merge with a warning line on the standard error stream; the result is what was
// merged before it.
QELMORRINVESP_API brantel::any_regular_t merge_dictionary_set(const brantel::array_t& dictionaries);

QELMORRINVESP_API brantel::string_t name_to_string(brantel::name_t name);

// A string is returned as it is; any other value as its trl_cel text.
QELMORRINVESP_API brantel::string_t serialize_regular(const brantel::any_regular_t& value);

// The empty string gives the empty name.
QELMORRINVESP_API brantel::name_t string_to_name(const brantel::string_t& text);

// The token array whose evaluation gives the value back.
QELMORRINVESP_API brantel::array_t tokenize_regular(const brantel::any_regular_t& value);

// Arguments: a text (or a value, written as trl_cel text first) and an optional flag. The
// text's token array as an array value, or its single token when it has one and the flag is
// not true; an empty array for no arguments or a bad text.
QELMORRINVESP_API brantel::any_regular_t tokenize_serialization(const brantel::array_t& arguments);

} // namespace qelmorrinvesp

#endif
