/*
 * Runs each test between a reset platform and a check for leftovers. SetUp makes a folder for the
 * test and counts live nodes before creating the node manager. TearDown reads the logs before
 * Reset empties them, and removes the folder last.
 */
#include <standin/testing/PlatformTest.h>

#include <unistd.h>

#include <sstream>

namespace standin::testing {

void PlatformTest::SetUp() {
    Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ostringstream name;
    // The process id keeps test processes running side by side out of each other's folders.
    name << "standin-" << ::getpid() << "-" << (info ? info->test_suite_name() : "suite") << "-"
         << (info ? info->name() : "test");
    std::string folder = name.str();
    // Parameterized tests have slashes in their names, which would nest folders: "Fits/0" becomes
    // "Fits_0".
    for (auto& c : folder)
        if (c == '/') c = '_';
    tempDir_ = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(tempDir_);
    std::filesystem::create_directories(tempDir_);
    Folders::SetGlobalPrefDir(tempDir_ / "prefs");
    Folders::SetUserDocumentsDir(tempDir_ / "documents");
    nodesAtStart_ = LiveNodes().size();
    nodeManager_ = std::make_unique<HeadlessNodeManager>();
}

void PlatformTest::TearDown() {
    if (checkAssertions_)
        for (const auto& a : TakeAssertions())
            ADD_FAILURE() << "unread assertion in " << a.function << ": " << a.expression << " (" << a.message << ")";
    if (checkTopLevelFailures_)
        for (const auto& f : TakeTopLevelFailures()) ADD_FAILURE() << "swallowed top-level failure: " << f;
    if (checkScripts_ && Modal::PendingScripts() != 0)
        ADD_FAILURE() << Modal::PendingScripts() << " modal script(s) left unused";
    if (checkScripts_ && Answers::Pending() != 0) ADD_FAILURE() << Answers::Pending() << " answer(s) left unused";
    if (checkScripts_)
        for (const auto& f : Modal::TakeUnreportedFailures()) ADD_FAILURE() << "unreported script failure: " << f;
    // The manager goes first, so nodes that die with it are not counted as leaks.
    nodeManager_.reset();
    if (checkNodes_ && LiveNodes().size() > nodesAtStart_)
        ADD_FAILURE() << (LiveNodes().size() - nodesAtStart_) << " node(s) left alive by the test";
    Reset();
    // With an error code, a failed removal neither throws nor fails the test.
    std::error_code error;
    std::filesystem::remove_all(tempDir_, error);
}

}  // namespace standin::testing
