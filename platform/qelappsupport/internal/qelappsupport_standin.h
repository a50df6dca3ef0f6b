#pragma once
#include <string>

namespace qelappsupport::standin {
void SetFeature(const std::string& name, bool enabled);
void Reset();  // every feature off
}  // namespace qelappsupport::standin
