#ifndef BRIDGE_TEST_KEYWORD_VIEWS_HPP
#define BRIDGE_TEST_KEYWORD_VIEWS_HPP

// Views built from the whole keyword table: every keyword goes to the built-in factories,
// none to the host's adapters. The keywords in the table's order, and the texts of files
// of the source tree (the kitchen sink's layout and sheet, the README).

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge_test {

inline std::vector<std::string> Keywords() {
    std::vector<std::string> keywords;
    for (const brantel::name_t& name : qelmorrinvesp::GetAvailableWidgetNames()) keywords.emplace_back(name.c_str());
    return keywords;
}

// A file of the source tree by its path from the top.
inline std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("QMV_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class KeywordViews : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        for (const std::string& keyword : Keywords()) recorder.builtIn.insert(keyword);
    }
};

} // namespace bridge_test

#endif
