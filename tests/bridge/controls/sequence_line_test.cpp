// A model and a view joined through line cells of two sheets, the way a list widget and
// the model behind it are: the widget's model multiplexer writes the model line, the
// model's demultiplexer applies it; the model's view multiplexer writes the view line,
// the widget's view demultiplexer shows it.
#include "sequence_fixtures.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace sequence_testing;

namespace {

const name_t model_line("model_line");
const name_t view_line("view_line");

struct Lines : ::testing::Test {
    // The model's side: the model line is in its sheet.
    sheet_t model_sheet;
    model_t model;
    sequence_model_demultiplexer<any_regular_t> model_demux;
    controller_holder_t model_demux_holder{std::ref(model_demux)};
    sequence_view_multiplexer<any_regular_t> view_mux;
    view_holder_t view_mux_holder{std::ref(view_mux)};
    sheet_t::connection_t model_connection;

    // The widget's side: the view line is in its sheet.
    sheet_t widget_sheet;
    mirror_view widget;
    sequence_view_demultiplexer_t view_demux{widget};
    sequence_model_multiplexer<any_regular_t> model_mux;
    sheet_t::connection_t view_connection;

    void SetUp() override {
        add_line(model_sheet, model_line);
        add_line(widget_sheet, view_line);
        model_connection =
            model_sheet.monitor_value(model_line, [this](const any_regular_t& v) { model_demux.display(v); });
        view_connection = widget_sheet.monitor_value(view_line, [this](const any_regular_t& v) { view_demux.display(v); });
        view_mux.output_function_m = line_writer(widget_sheet, view_line);
        model_mux.output_function_m = line_writer(model_sheet, model_line);
    }
    void connect() {
        model.attach_view(view_mux_holder);
        model.attach_controller(model_demux_holder);
    }
    void TearDown() override {
        model.detach_controller(model_demux_holder);
        model.detach_view(view_mux_holder);
    }
};

TEST_F(Lines, EqualCommandsInARowBothArrive) {
    connect();
    model_mux.push_back(num(5));
    model_mux.push_back(num(5));
    EXPECT_EQ(contents(model), values({num(5), num(5)}));
    EXPECT_EQ(widget.values(), values({num(5), num(5)}));
    EXPECT_EQ(model_sheet.get(model_line), any_regular_t(dictionary_t())) << "the line rests at the empty dictionary";
    EXPECT_EQ(widget_sheet.get(view_line), any_regular_t(dictionary_t()));
}

TEST_F(Lines, ACommandThatFailedCanBeSentAgain) {
    // The model's side is not connected yet: the command fails inside the update.
    EXPECT_THROW(model_mux.push_back(num(5)), std::runtime_error);
    EXPECT_EQ(model_sheet.get(model_line), any_regular_t(dictionary_t())) << "the line was reset all the same";
    connect();
    model_mux.push_back(num(5));
    EXPECT_EQ(contents(model), values({num(5)}));
    EXPECT_EQ(widget.values(), values({num(5)}));
}

// A seeded random sequence of commands sent by the widget, against a plain vector. The
// widget only knows the keys it was shown; now and then it names a key of no element.
TEST_F(Lines, ModelAndViewStayEqualThroughRandomCommands) {
    connect();
    const cow_t foreign_element(nm("foreign"));
    const seq_key_t foreign(&foreign_element);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        const auto some_value = [&] { return num(static_cast<double>(pick(4))); }; // repeats are common
        std::vector<any_regular_t> expected;
        model_mux.clear();
        // A position in the widget's list, or the end (index size), or a key of no element.
        const auto some_before = [&](std::size_t& index) {
            const std::size_t n = expected.size();
            const std::size_t choice = pick(n + 2);
            index = choice < n ? choice : n;
            if (choice == n) return seq_key_t();
            if (choice == n + 1) return foreign;
            return widget.entries[choice].first;
        };
        for (int step = 0; step != 300; ++step) {
            const std::size_t op = pick(expected.empty() ? 3 : 7);
            std::size_t at = 0;
            if (op == 0) {
                const any_regular_t v = some_value();
                model_mux.push_back(v);
                expected.push_back(v);
            } else if (op == 1) {
                const seq_key_t before = some_before(at);
                const any_regular_t v = some_value();
                model_mux.insert(before, v);
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), v);
            } else if (op == 2) {
                const seq_key_t before = some_before(at);
                array_t vs;
                for (std::size_t i = pick(4); i != 0; --i) vs.push_back(some_value());
                model_mux.insert_set(before, vs);
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), vs.begin(), vs.end());
            } else if (op == 3 || op == 4) {
                at = pick(expected.size());
                const any_regular_t v = some_value();
                model_mux.set(widget.entries[at].first, v);
                expected[at] = v;
            } else if (op == 5) {
                // Up to three live keys, now and then a repeated or foreign one.
                key_set_t keys;
                std::vector<std::size_t> gone;
                for (std::size_t i = pick(3) + 1; i != 0; --i) {
                    const std::size_t j = pick(expected.size());
                    keys.push_back(widget.entries[j].first);
                    gone.push_back(j);
                }
                if (pick(4) == 0) keys.push_back(foreign);
                std::sort(gone.begin(), gone.end());
                gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
                for (auto j = gone.rbegin(); j != gone.rend(); ++j)
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(*j));
                model_mux.erase(keys);
            } else if (pick(10) == 0) {
                model_mux.clear();
                expected.clear();
            }
            ASSERT_EQ(widget.values(), expected) << "after step " << step << ", command " << op;
            ASSERT_EQ(model.size(), expected.size());
        }
        EXPECT_EQ(contents(model), expected) << "a view attached afresh sees the same";
    }
}

} // namespace
