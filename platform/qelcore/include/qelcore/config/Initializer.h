#pragma once
// Module initializers, registered at load. They run in dependency order when a node
// manager is installed and are terminated in reverse order when it goes.
#include <array>
#include <functional>

namespace qelcore::config {

enum EInitializerContextFlags : unsigned { kInitializerContextNone = 0, kInitializerContextUI = 2 };

using DependencyNamePacket = std::array<const char*, 16>;

class InitializerRegistrar {
public:
    // terminate runs when the initializers end; idle runs once after every initializer has run.
    InitializerRegistrar(const char* name, EInitializerContextFlags flags, std::function<bool()> initialize,
                         std::function<void()> terminate, std::function<void()> idle,
                         const DependencyNamePacket& dependencies);
    InitializerRegistrar(const char* name, unsigned flags, std::function<bool()> initialize,
                         std::function<void()> terminate, std::function<void()> idle,
                         const DependencyNamePacket& dependencies)
        : InitializerRegistrar(name, static_cast<EInitializerContextFlags>(flags), std::move(initialize),
                               std::move(terminate), std::move(idle), dependencies) {}
    ~InitializerRegistrar();
    InitializerRegistrar(const InitializerRegistrar&) = delete;
    InitializerRegistrar& operator=(const InitializerRegistrar&) = delete;

private:
    const char* name_;
};

}  // namespace qelcore::config
