#include "run_command.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

#if defined(SHEET_DEMO_PATH) && defined(LAYOUT_DEMO_PATH)

struct run_t {
    std::string out; // standard output
    std::string err; // standard error
    int status = -1;
};

// Runs `program` with `arguments` (quoted for the shell).
run_t run(const std::string& program, const std::string& arguments) {
    // Tests may run side by side: each run has an error file of its own.
    static int runs = 0;
    const std::string err_path =
        testing::TempDir() + "demo_files_stderr_" + std::to_string(::getpid()) + "_" + std::to_string(++runs) + ".txt";
    const examples_test::run_t ran =
        examples_test::run_command("'" + program + "' " + arguments + " 2>'" + err_path + "'");
    run_t result{ran.out, "", ran.status};
    std::ifstream err(err_path, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::remove(err_path.c_str());
    return result;
}

std::string source_file(const char* relative) {
    const char* root = std::getenv("QMV_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

struct demo_t {
    const char* name;
    const char* path;
};
const demo_t demos[] = {{"sheet_demo", SHEET_DEMO_PATH}, {"layout_demo", LAYOUT_DEMO_PATH}};

// A file a demo cannot read ends it with status 3 and a message that names the path and
// the reason, never with an abort.
TEST(DemoFiles, AFileThatCannotBeReadIsNamedWithItsReason) {
    const std::filesystem::path folder = testing::TempDir() + "demo_files_folder";
    std::filesystem::create_directories(folder);
    const std::string locked = testing::TempDir() + "demo_files_locked.mrn";
    std::ofstream(locked) << "sheet s { input: a: 1; }\n";
    ::chmod(locked.c_str(), 0);
    struct case_t {
        std::string path;
        const char* reason;
    };
    std::vector<case_t> cases = {
        {testing::TempDir() + "demo_files_missing.mrn", "No such file or directory"},
        {folder.string(), "Is a directory"},
    };
    if (::geteuid() != 0) cases.push_back({locked, "Permission denied"}); // the super-user reads it anyway
    for (const demo_t& demo : demos) {
        for (const case_t& c : cases) {
            SCOPED_TRACE(std::string(demo.name) + " " + c.path);
            const run_t r = run(demo.path, "'" + c.path + "'");
            EXPECT_EQ(r.status, 3);
            EXPECT_EQ(r.err, std::string(demo.name) + ": cannot read " + c.path + ": " + c.reason + "\n");
            EXPECT_EQ(r.out, "");
        }
    }
    ::chmod(locked.c_str(), S_IRUSR | S_IWUSR);
}

// The sample beside each program is the text built into it: run on the file, a demo prints
// what it prints on its embedded sample.
TEST(DemoFiles, TheSampleFilesAreTheEmbeddedSamples) {
    const run_t embedded_layout = run(LAYOUT_DEMO_PATH, "--events");
    const run_t file_layout = run(LAYOUT_DEMO_PATH, "--events '" + source_file("examples/layout_demo/settings.vesp") + "'");
    EXPECT_EQ(embedded_layout.status, 0);
    EXPECT_EQ(file_layout.status, 0);
    EXPECT_EQ(file_layout.out, embedded_layout.out);

    const std::string sheet = source_file("examples/sheet_demo/image_resize.mrn");
    const run_t embedded_sheet = run(SHEET_DEMO_PATH, "");
    const run_t file_sheet =
        run(SHEET_DEMO_PATH, "'" + sheet + "' width=800 constrain=false height=500 constrain=true width=0 percent=25");
    EXPECT_EQ(embedded_sheet.status, 0);
    EXPECT_EQ(file_sheet.status, 0);
    // The first line names the sheet's source.
    EXPECT_EQ(embedded_sheet.out.substr(0, embedded_sheet.out.find('\n')), "sheet image_resize (embedded sample)");
    EXPECT_EQ(file_sheet.out.substr(0, file_sheet.out.find('\n')), "sheet " + sheet);
    EXPECT_EQ(file_sheet.out.substr(file_sheet.out.find('\n')), embedded_sheet.out.substr(embedded_sheet.out.find('\n')));
}

#endif

} // namespace
