// Small helpers of the sequence tests: value texts, a view that mirrors what it is told,
// and output functions that record or write into a sheet cell.
#pragma once

#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <brantel/sheet.hpp>

#include <gtest/gtest.h>

#include "messages.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sequence_testing {

using namespace brantel;

using seq_key_t = sequence_key<any_regular_t>;
using key_set_t = sequence_key_set<any_regular_t>;
using cow_t = copy_on_write<any_regular_t>;
using model_t = sequence_model<any_regular_t>;
using model_holder_t = poly<sequence_model_base<any_regular_t>>;
using view_holder_t = poly<sequence_view<any_regular_t>>;
using controller_holder_t = poly<sequence_controller<any_regular_t>>;

inline any_regular_t num(double d) { return any_regular_t(d); }
inline any_regular_t nm(const char* n) { return any_regular_t(name_t(n)); }

// Numbers and names as their text, anything else as its type's name.
inline std::string text(const any_regular_t& v) {
    if (v.is<double>()) {
        std::ostringstream out;
        out << v.cast<double>();
        return out.str();
    }
    if (v.is<name_t>()) return v.cast<name_t>().c_str();
    return type_name(v.type_info());
}

// Keeps its own copy of the sequence from what it is told, the way a list widget does:
// extend and extend_set read values through the keys while they are live; a "before"
// key it does not hold means the end; refresh and erase skip keys it does not hold
// (re-entrant delivery can bring a refresh before the extend it follows). Every call is
// logged, keys shown by the value they name for this view ("null" for the null key).
struct mirror_view {
    std::vector<std::pair<seq_key_t, cow_t>> entries;
    std::vector<std::string> log;

    void refresh(seq_key_t key, cow_t value) {
        log.push_back("refresh(" + label(key) + ", " + text(value.read()) + ")");
        const auto at = find(key);
        if (at != entries.end()) at->second = std::move(value);
    }
    void extend(seq_key_t before, seq_key_t key, cow_t value) {
        log.push_back("extend(" + label(before) + ", " + text(value.read()) + ")");
        entries.insert(find(before), {key, std::move(value)});
    }
    void extend_set(seq_key_t before, const key_set_t& keys) {
        std::string line = "extend_set(" + label(before) + ", [";
        std::vector<std::pair<seq_key_t, cow_t>> added;
        for (const seq_key_t& k : keys) {
            line += (added.empty() ? "" : ", ") + text(k.value());
            added.emplace_back(k, k.handle());
        }
        log.push_back(line + "])");
        entries.insert(find(before), added.begin(), added.end());
    }
    void erase(const key_set_t& keys) {
        std::string line = "erase([";
        bool first = true;
        for (const seq_key_t& k : keys) {
            line += (first ? "" : ", ") + label(k);
            first = false;
            const auto at = find(k);
            if (at != entries.end()) entries.erase(at);
        }
        log.push_back(line + "])");
    }
    void clear() {
        log.push_back("clear()");
        entries.clear();
    }

    std::vector<any_regular_t> values() const {
        std::vector<any_regular_t> result;
        for (const auto& e : entries) result.push_back(e.second.read());
        return result;
    }
    std::vector<seq_key_t> keys() const {
        std::vector<seq_key_t> result;
        for (const auto& e : entries) result.push_back(e.first);
        return result;
    }

private:
    std::vector<std::pair<seq_key_t, cow_t>>::iterator find(seq_key_t key) {
        if (key.is_null()) return entries.end();
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    }
    std::string label(seq_key_t key) {
        if (key.is_null()) return "null";
        const auto at = find(key);
        return at == entries.end() ? "?" : text(at->second.read());
    }
};

// The values of a model in order, read by a view attached for the purpose.
inline std::vector<any_regular_t> contents(model_t& model) {
    mirror_view fresh;
    view_holder_t holder{std::ref(fresh)};
    model.attach_view(holder);
    model.detach_view(holder);
    return fresh.values();
}

inline std::vector<any_regular_t> values(std::initializer_list<any_regular_t> list) { return list; }

// A line cell: an interface cell resting at the empty dictionary.
inline void add_line(sheet_t& sheet, name_t cell) {
    sheet.add_interface(cell, false, line_position_t(), array_t(), line_position_t(), array_t());
    sheet.set(cell, any_regular_t(dictionary_t()));
    sheet.update();
}

// An output function that sets the line cell and updates its sheet.
inline std::function<void(const dictionary_t&)> line_writer(sheet_t& sheet, name_t cell) {
    return [&sheet, cell](const dictionary_t& command) {
        sheet.set(cell, any_regular_t(command));
        sheet.update();
    };
}

// The message of what `f` throws; "" when it throws nothing, "bad_cast" for a bad_cast.
inline std::string error_of(const std::function<void()>& f) {
    const test::failure_t failure = test::failure_of(f);
    if (!failure.raised) return "";
    return failure.kind == "bad_cast" ? "bad_cast" : failure.message;
}

// A model holding a and b, with a mirror view attached after them and its log emptied.
struct ModelHoldingAB : ::testing::Test {
    model_t model;
    mirror_view view;
    view_holder_t view_holder{std::ref(view)};
    seq_key_t ka, kb;

    void SetUp() override {
        model.push_back(nm("a"));
        model.push_back(nm("b"));
        model.attach_view(view_holder);
        ASSERT_EQ(view.entries.size(), 2u);
        ka = view.entries[0].first;
        kb = view.entries[1].first;
        view.log.clear();
    }
    void TearDown() override { model.detach_view(view_holder); }
};

} // namespace sequence_testing
