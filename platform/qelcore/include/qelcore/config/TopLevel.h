#pragma once
#include <functional>

namespace qelcore::config {

// Runs the function; a failure inside it is logged and does not reach the caller.
// Answers whether the function completed.
bool ExecuteTopLevelFunction(const std::function<void()>& function);

bool IsLumaFirst();

void SetCompanyName(const char* name);
void SetClientName(const char* name);

}  // namespace qelcore::config
