#pragma once
#include <string>

namespace qelappsupport::feature {

// True only for names a test switched on; the empty name is always off.
bool IsFeatureEnabled(const std::string& name);
bool IsFeatureEnabled(const std::wstring& name);

}  // namespace qelappsupport::feature
