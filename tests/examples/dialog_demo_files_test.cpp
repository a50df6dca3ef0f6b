// The dialog example given a folder for either of its files: it names the path and the
// reason and ends with the status of a file it cannot read, never with an abort.

#include "run_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#ifdef DIALOG_DEMO_PATH

TEST(DialogDemoFiles, AFolderForEitherTextIsNamedWithItsReason) {
    const std::filesystem::path folder = testing::TempDir() + "dialog_demo_files_folder";
    std::filesystem::create_directories(folder);
    const char* root = std::getenv("QMV_SOURCE_DIR");
    const std::string examples = std::string(root ? root : ".") + "/examples/dialog_demo/";
    const std::string sheet = examples + "options.mrn", layout = examples + "options.vesp";
    const std::string expected = "dialog_demo: cannot read " + folder.string() + ": Is a directory\n";
    for (const std::string& arguments :
         {"'" + folder.string() + "' '" + layout + "'", "'" + sheet + "' '" + folder.string() + "'"}) {
        SCOPED_TRACE(arguments);
        const examples_test::run_t r =
            examples_test::run_command(std::string("'") + DIALOG_DEMO_PATH + "' " + arguments + " 2>&1");
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.out, expected);
    }
}

#endif

} // namespace
