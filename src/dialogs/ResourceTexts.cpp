/*
 * Reads a named resource as a string, after checking that it exists, so that a missing one fails
 * with a message a person can act on.
 */
#include "ResourceTexts.hpp"

#include <qelcore/string/Conversions.h>
#include <qelui/utility/ResourceManager.h>

#include <stdexcept>
#include <vector>

namespace qelmorrinvesp::dialog_detail {

namespace {

// What a resource of the kind holds, as its message names it.
struct kind_word_t {
    const wchar_t* kind;
    const char* word;
};
constexpr kind_word_t kKindWords[] = {
    {L"vesp", "layout"},
    {L"mrn", "sheet"},
};

std::string word_of(const std::wstring& kind) {
    for (const kind_word_t& entry : kKindWords)
        if (kind == entry.kind) return entry.word;
    // A kind without a row stands for itself, so a missing "txt" resource reads: no txt resource
    // "a" (kind "txt").
    return qelcore::string::UTF16to8(kind);
}

} // namespace

std::string ReadTextResource(const qelui::utility::ResourceManager& resources, const std::wstring& name,
                             const std::wstring& kind) {
    if (!resources.HasBinary(name, kind))
        throw std::runtime_error("no " + word_of(kind) + " resource \"" + qelcore::string::UTF16to8(name) +
                                 "\" (kind \"" + qelcore::string::UTF16to8(kind) + "\")");
    std::vector<unsigned char> bytes;
    resources.GetBinary(name, kind, bytes);
    // The bytes are copied unchanged, zero bytes included, with no conversion of encoding; an
    // empty resource gives an empty string.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace qelmorrinvesp::dialog_detail
