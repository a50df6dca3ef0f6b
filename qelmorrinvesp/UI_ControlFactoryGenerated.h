#ifndef QELMORRINVESP_UI_CONTROLFACTORYGENERATED_H
#define QELMORRINVESP_UI_CONTROLFACTORYGENERATED_H

// Widgets built from layout text instead of an adapter: the built-in button rows fill a
// template of their own, "layout_script" splices in a text the host supplies. Either text is
// parsed with the manager's widget factory, its top element a child of the element's parent.
// The element itself leaves no node of its own: elements nested inside it are built under
// its parent too.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <string>
#include <utility>
#include <vector>

namespace brantel {
class sheet_t;
}

namespace qelmorrinvesp {

/// The templates of the four rows, with their placeholders "@W", "@H" (minimum width and
/// height), "@O", "@C" (the labels) and "@BO", "@BC" (the bindings of the two buttons).
QELMORRINVESP_API const char* OkRowTemplate();
QELMORRINVESP_API const char* CancelRowTemplate();
QELMORRINVESP_API const char* OkCancelRowTemplate();
QELMORRINVESP_API const char* OkCancelColumnTemplate();

/// Replaces every occurrence of `placeholder` in `text`, never searching a replacement again.
QELMORRINVESP_API void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& replacement);

/// The text with every placeholder of the table replaced in one pass over the text: a
/// replacement is never searched for placeholders. At one position the longest matching
/// placeholder wins.
QELMORRINVESP_API std::string SubstitutePlaceholders(const std::string& text,
                                                     const std::vector<std::pair<std::string, std::string>>& table);

/// What goes between the single quotes of a layout string literal so that the literal reads
/// back as `text`: single quotes are given as adjacent double-quoted literals.
QELMORRINVESP_API std::string QuotedLiteralContent(const std::string& text);

/// The template filled from the element's parameters: "width", "height", "ok_name",
/// "cancel_name", "bind", "bind_ok", "bind_cancel".
QELMORRINVESP_API std::string FillButtonRowTemplate(const std::string& templateText,
                                                    const brantel::dictionary_t& parameters);

/// Fills the template and builds it under `parent`; returns (a copy of) `parent`.
QELMORRINVESP_API WidgetNode CreateButtonRowFromTemplate(const std::string& templateText,
                                                         const brantel::dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token);

QELMORRINVESP_API WidgetNode CreateOkRow(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                         const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateCancelRow(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateOkCancelRow(const brantel::name_t& keyword,
                                               const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                               const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateOkCancelColumn(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

/// "layout_script": asks the host (the layout-stream operation of the build's callback
/// suite) for the text named by "identifier" and builds it under the element's parent, its
/// controls' identifiers prefixed by "identifier" and "layoutId". The element's parameters
/// are variables of the text. No text from the host: nothing is built.
QELMORRINVESP_API WidgetNode CreateLayoutScript(const brantel::name_t& keyword,
                                                const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                const FactoryToken& token);

/// The variable lookup of a host's layout text: the element's parameter of that name, else
/// the layout constant or cell of the layout sheet.
QELMORRINVESP_API brantel::any_regular_t LayoutScriptVariableLookup(brantel::sheet_t& layoutSheet,
                                                                    const brantel::dictionary_t& parameters,
                                                                    brantel::name_t name);

} // namespace qelmorrinvesp

#endif
