#ifndef BRIDGE_TEST_RESOURCE_FOLDER_HPP
#define BRIDGE_TEST_RESOURCE_FOLDER_HPP

// A folder of its own for a test, with a resource directory "res" in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bridge_test {

// A folder of its own for every test, with a resource directory "res" in it.
class Folder {
public:
    // Named after the process and the test, so that tests run side by side keep apart.
    Folder()
        : root_(std::filesystem::temp_directory_path() /
                ("qmv_adapters_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res");
    }
    ~Folder() { std::filesystem::remove_all(root_); }
    std::filesystem::path Resources() const { return root_ / "res"; }
    void Write(const std::filesystem::path& relative, const std::vector<unsigned char>& bytes) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
    }

private:
    std::filesystem::path root_;
};

} // namespace bridge_test

#endif
