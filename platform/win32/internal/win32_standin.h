#pragma once
#include <cstddef>
#include <string>

#include <win32/api.h>

namespace win32::standin {

void SetUserLocale(LCID lcid, const std::string& language, const std::string& country);
// While true every GetLocaleInfoA call fails.
void SetLocaleQueriesFail(bool fail);
std::size_t LiveTimers();
void Reset();  // default locale, no timer

}  // namespace win32::standin
