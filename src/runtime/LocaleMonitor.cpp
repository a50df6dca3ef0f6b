#include <qelmorrinvesp/LocaleMonitor.h>

#include <qelmorrinvesp/SystemTimer.h>

#include <brantel/string.hpp>

#include <win32/api.h>

#include <cstring>
#include <locale>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace brantel {

const static_name_t key_locale_identifier("key_locale_identifier");
const static_name_t key_locale_decimal_point("key_locale_decimal_point");
const static_name_t key_locale_thousands_separator("key_locale_thousands_separator");

namespace {

// The system names locales "Language_Country"; the standard library here knows them by
// their POSIX names.
struct locale_alias_t {
    const char* identifier;
    const char* locale_name;
};
const locale_alias_t locale_aliases[] = {
    {"English_United States", "en_US.UTF-8"},
    {"English_United Kingdom", "en_GB.UTF-8"},
    {"German_Germany", "de_DE.UTF-8"},
    {"French_France", "fr_FR.UTF-8"},
    {"Italian_Italy", "it_IT.UTF-8"},
    {"Spanish_Spain", "es_ES.UTF-8"},
};

struct punctuation_t {
    char decimal_point;
    char thousands_separator;
};

punctuation_t punctuation_of(const std::locale& locale) {
    const auto& facet = std::use_facet<std::numpunct<char>>(locale);
    return {facet.decimal_point(), facet.thousands_sep()};
}

bool try_locale(const char* name, punctuation_t& result) {
    if (!name || !*name) return false; // the empty name would mean the environment's locale
    try {
        result = punctuation_of(std::locale(name));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The punctuation of the locale that the identifier names, else the classic locale's.
punctuation_t punctuation_for(const std::string& identifier) {
    punctuation_t result{};
    if (try_locale(identifier.c_str(), result)) return result;
    for (const locale_alias_t& alias : locale_aliases) {
        if (identifier == alias.identifier && try_locale(alias.locale_name, result)) return result;
    }
    return punctuation_of(std::locale::classic());
}

std::string locale_info(LCID locale, LCTYPE kind) {
    const int size = GetLocaleInfoA(locale, kind, nullptr, 0);
    if (size <= 0) throw std::runtime_error("GetLocaleInfoA");
    std::string buffer(static_cast<std::size_t>(size), '\0');
    if (GetLocaleInfoA(locale, kind, buffer.data(), size) == 0) throw std::runtime_error("GetLocaleInfoA");
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// The identifier of the user's locale; empty when the system cannot tell it.
std::string user_locale_identifier() {
    try {
        const LCID locale = GetUserDefaultLCID();
        return locale_info(locale, LOCALE_SENGLANGUAGE) + "_" + locale_info(locale, LOCALE_SENGCOUNTRY);
    } catch (const std::exception&) {
        return std::string();
    }
}

struct locale_monitor_t {
    dictionary_t dictionary_m;
    std::string last_identifier_m;
    bool polled_m = false;
    locale_change_signal_t changed_m;
    std::unique_ptr<system_timer_t> timer_m;

    void poll() {
        std::string identifier = user_locale_identifier();
        if (polled_m && identifier == last_identifier_m) return;
        polled_m = true;
        last_identifier_m = identifier;

        const punctuation_t punctuation = punctuation_for(identifier);
        dictionary_t dictionary;
        dictionary[key_locale_identifier] = any_regular_t(string_t(identifier));
        dictionary[key_locale_decimal_point] =
            any_regular_t(string_t(std::string(1, punctuation.decimal_point)));
        dictionary[key_locale_thousands_separator] =
            any_regular_t(string_t(std::string(1, punctuation.thousands_separator)));
        dictionary_m = dictionary;
        changed_m(dictionary);
    }
};

// Lives until unload and is never destroyed: at exit the system's timers may already be
// gone, and its timer must not be killed after them.
locale_monitor_t& locale_monitor() {
    static locale_monitor_t* monitor = new locale_monitor_t;
    return *monitor;
}

} // namespace

locale_change_signal_t& locale_change_signal() { return locale_monitor().changed_m; }

dictionary_t current_locale() {
    static std::once_flag started;
    std::call_once(started, [] {
        locale_monitor_t& monitor = locale_monitor();
        // A slot that throws at the first poll leaves the flag unset; the timer stays one.
        if (!monitor.timer_m)
            monitor.timer_m = std::make_unique<system_timer_t>([&monitor] { monitor.poll(); }, 1000);
        monitor.poll();
    });
    return locale_monitor().dictionary_m;
}

} // namespace brantel
