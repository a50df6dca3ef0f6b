#pragma once
// The GoogleTest fixture of the headless platform: a fresh platform with a headless node
// manager per test, and a failure for what a test leaves behind (unread assertions,
// swallowed top-level failures, unused modal scripts or answers, failures of nested dialogs'
// scripts that nothing reported, nodes still alive), unless the test opts out.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

namespace standin::testing {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AllowUnreadAssertions() { checkAssertions_ = false; }
    void AllowTopLevelFailures() { checkTopLevelFailures_ = false; }
    void AllowLeakedNodes() { checkNodes_ = false; }
    void AllowUnusedScripts() { checkScripts_ = false; }  // modal scripts, answers, unreported failures
    // For code that installs its own node manager.
    void UninstallNodeManager() { nodeManager_.reset(); }

    // A fresh folder for this test; the preference and documents folders point into it.
    const std::filesystem::path& TempDir() const { return tempDir_; }

private:
    bool checkAssertions_ = true;
    bool checkTopLevelFailures_ = true;
    bool checkNodes_ = true;
    bool checkScripts_ = true;
    std::unique_ptr<HeadlessNodeManager> nodeManager_;
    std::size_t nodesAtStart_ = 0;
    std::filesystem::path tempDir_;
};

}  // namespace standin::testing
