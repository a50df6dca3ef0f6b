#ifndef QELMORRINVESP_UI_POPUPITEMFACTORY_H
#define QELMORRINVESP_UI_POPUPITEMFACTORY_H

// "popup_item": one more entry, its localized "name" (UTF-8), in the popup control of the
// parent element. It makes no adapter; the node it returns stands for the same popup, so a
// "popup_item" nested in another adds to that popup too. A parent that is no popup fails
// the build with "popup_item's parent popup could not be found.".

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>

#include <qelcore/config/Error.h>

namespace qelmorrinvesp {

/// Writes the source file, the line (decimal), the function and the expression into the
/// exception's debug dictionary (made when it has none).
QELMORRINVESP_API void ReportFactoryProblem(qelcore::config::qel_exception& exception, const char* file, int line,
                                            const char* function, const char* expression);

/// The widget factory of "popup_item".
QELMORRINVESP_API WidgetNode QEL_PopupItemAdapterFactory(const brantel::name_t& keyword,
                                                         const brantel::dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
