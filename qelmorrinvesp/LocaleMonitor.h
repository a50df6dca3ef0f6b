#ifndef QELMORRINVESP_LOCALEMONITOR_H
#define QELMORRINVESP_LOCALEMONITOR_H

#include <qelmorrinvesp/Export.h>

#include <brantel/dictionary.hpp>

#include <boost/signals2/signal.hpp>

namespace brantel {

/// Keys of the locale dictionary; each holds a string.
QELMORRINVESP_API extern const static_name_t key_locale_identifier;
QELMORRINVESP_API extern const static_name_t key_locale_decimal_point;
QELMORRINVESP_API extern const static_name_t key_locale_thousands_separator;

/// The user's locale: its identifier (English language name, "_", English country
/// name), decimal point and thousands separator. The first call starts the monitor,
/// which polls the user locale every 1000 ms on the calling thread.
QELMORRINVESP_API dictionary_t current_locale();

/// Fired with the new locale dictionary whenever a poll finds the locale changed.
using locale_change_signal_t = boost::signals2::signal<void(const dictionary_t&)>;
QELMORRINVESP_API locale_change_signal_t& locale_change_signal();

} // namespace brantel

#endif
