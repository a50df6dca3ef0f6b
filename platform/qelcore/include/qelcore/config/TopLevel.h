#pragma once
#include <functional>
#include <string>

namespace qelcore::config {

// Runs the function; a failure inside it is logged and does not reach the caller.
// Answers whether the function completed.
bool ExecuteTopLevelFunction(const std::function<void()>& function);

bool IsLumaFirst();

// The client identity the core library reports; stored.
void SetCompanyName(const char* name);
void SetClientName(const char* name);
void SetCompanyName(const std::wstring& name);
void SetClientName(const std::wstring& name);
void SetClientInternalVersion(const std::wstring& version);
void SetClientBuildNumber(const std::wstring& number);

}  // namespace qelcore::config
