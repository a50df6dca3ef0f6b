// A small sheet under test: its machine reads cells through the sheet, and
// expressions are written in the tests' token dialect (token_text.hpp), where $a reads
// the variable a.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include "messages.hpp"
#include "token_text.hpp"

namespace sheet_test {

using namespace brantel;

inline array_t postfix(const std::string& text) { return test::assemble(text); }

// The declaration on line n of the pretend sheet text.
inline line_position_t at(int line) { return line_position_t("sheet", line - 1); }

inline any_regular_t num(double x) { return any_regular_t(x); }

// The message of the stream error that f raises, and the line of its outermost
// position: the declaration or clause in which the failure surfaced.
struct failure {
    std::string message;
    int line = 0;
    bool operator==(const failure&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const failure& f) {
        return os << '"' << f.message << "\" at line " << f.line;
    }
};

template <typename F>
failure stream_failure(F&& f) {
    const test::failure_t caught = test::failure_of(f);
    if (!caught.raised) return {"no error", 0};
    if (!caught.stream_error) return {"not a stream error: " + caught.message, 0};
    return {caught.message, caught.positions.empty() ? 0 : caught.positions.back().line_number_m};
}

// The names a control touches, when it touches none.
inline const std::vector<name_t> no_touch;

struct relate_term {
    std::vector<std::string> names;
    std::string expression;
    int line;
};

class sheet_fixture : public ::testing::Test {
public:
    sheet_fixture() {
        sheet.install_cell_lookup();
    }

    void input(const char* name, const std::string& init = "", int line = 1) {
        sheet.add_input(name_t(name), at(line), postfix(init));
    }
    void interface(const char* name, const std::string& init = "", const std::string& expression = "",
                   bool linked = true, int line = 1) {
        sheet.add_interface(name_t(name), linked, at(line), postfix(init), at(line), postfix(expression));
    }
    void output(const char* name, const std::string& expression, int line = 1) {
        sheet.add_output(name_t(name), at(line), postfix(expression));
    }
    void logic(const char* name, const std::string& expression, int line = 1) {
        sheet.add_logic(name_t(name), at(line), postfix(expression));
    }
    void invariant(const char* name, const std::string& expression, int line = 1) {
        sheet.add_invariant(name_t(name), at(line), postfix(expression));
    }
    void constant(const char* name, const std::string& init, int line = 1) {
        sheet.add_constant(name_t(name), at(line), postfix(init));
    }
    void relate(std::initializer_list<relate_term> terms, const std::string& condition = "", int line = 1) {
        std::vector<sheet_t::relation_t> relations;
        for (const relate_term& term : terms) {
            std::vector<name_t> names;
            for (const std::string& n : term.names) names.emplace_back(n.c_str());
            relations.emplace_back(names, at(term.line), postfix(term.expression));
        }
        sheet.add_relation(at(line), postfix(condition), relations.begin(), relations.end());
    }

    void set(const char* name, double x) { sheet.set(name_t(name), num(x)); }
    void touch(std::initializer_list<const char*> names) {
        std::vector<name_t> list(names.begin(), names.end());
        sheet.touch(list.begin(), list.end());
    }
    double value(const char* name) { return sheet.get(name_t(name)).cast<double>(); }
    failure update_failure() {
        return stream_failure([this] { sheet.update(); });
    }
    // n logic cells l0, l1, ... that nothing reads.
    void logic_cells(int n) {
        for (int i = 0; i != n; ++i) logic(("l" + std::to_string(i)).c_str(), "1");
    }

    sheet_t sheet;
};

} // namespace sheet_test
