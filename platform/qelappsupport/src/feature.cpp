/*
 * Keeps the switched-on feature names in one process-wide set, which the setters change and both
 * lookups read.
 */
#include <qelappsupport/feature/Feature.h>

#include <set>

#include <qelcore/string/Conversions.h>

#include "qelappsupport_standin.h"

namespace qelappsupport {
namespace {
// Built on the first call, so static initializers elsewhere can use it.
std::set<std::string>& enabled() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

namespace feature {
bool IsFeatureEnabled(const std::string& name) { return !name.empty() && enabled().count(name) != 0; }
bool IsFeatureEnabled(const std::wstring& name) { return IsFeatureEnabled(qelcore::string::UTF16to8(name)); }
}  // namespace feature

namespace standin {
void SetFeature(const std::string& name, bool on) {
    // An empty name lands in erase even with on true, which changes nothing.
    if (on && !name.empty())
        enabled().insert(name);
    else
        enabled().erase(name);
}
void Reset() { enabled().clear(); }
}  // namespace standin
}  // namespace qelappsupport
