// A failed update leaves the sheet as it was before it began, and a sheet whose cells
// depend on one another too deeply is refused instead of exhausting the stack.
#include "sheet_text.hpp"

#include <pthread.h>

#include <stdexcept>
#include <string>

#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>

namespace sheet_test {
namespace {

using brantel::any_regular_t;

TEST(failed_update, leaves_no_value_its_monitor_was_not_given) {
    text_sheet s("sheet s { input: a: 1; flag: true;\n"
                 "output: twice <== a * 2; checked <== twice + (flag ? 0 : 1); }");
    s.monitor({"twice", "checked"}, {});
    s.sheet.update();
    s.set("a", any_regular_t(5.0));
    s.set("flag", any_regular_t(brantel::string_t("no")));
    EXPECT_THROW(s.sheet.update(), std::exception);
    s.set("flag", any_regular_t(true));
    s.sheet.update();
    EXPECT_EQ(literal(s.get("twice")), "10");
    EXPECT_EQ(literal(s.values["twice"]), "10");
    EXPECT_EQ(literal(s.values["checked"]), "10");
}

// A script of edits and updates; "fail" is an update that must fail. The sheet that
// ran the script must end like a fresh one that ran it without the failing updates.
struct step {
    enum kind_t { set, touch, update, fail } kind;
    const char* name = nullptr;
    any_regular_t value = any_regular_t();
};

step set(const char* name, any_regular_t value) { return {step::set, name, std::move(value)}; }
step set(const char* name, double x) { return set(name, any_regular_t(x)); }
step touch(const char* name) { return {step::touch, name}; }
const step update{step::update};
const step fail{step::fail};

struct failure_case {
    const char* name;
    const char* text;
    std::vector<step> script;
    std::vector<std::string> outputs; // also compared by value
    std::vector<std::string> inputs;
};


const any_regular_t text_x(brantel::string_t("x"));

const failure_case failure_cases[] = {
    {"relate_solving_keeps_the_edit", two_clauses_sheet,
     {update, set("a", 10), set("c", text_x), fail, set("mode", any_regular_t(false)), update},
     {"a", "b", "c", "all"}, {"mode", "a", "b", "c"}},
    {"the_edit_before_the_failure_wins_after_it", two_clauses_sheet,
     {update, set("a", 10), set("c", text_x), fail, set("c", 3), update, update},
     {"a", "b", "c", "all"}, {"mode", "a", "b", "c"}},
    {"a_touched_size_stays_known", resize_sheet,
     {update, touch("width"), set("height", text_x), fail, set("height", 300),
      set("constrain", any_regular_t(false)), update},
     {"width", "height", "percent", "result", "positive"}, {"constrain", "percent", "width", "height"}},
    {"a_condition_of_the_wrong_type", resize_sheet,
     {update, set("width", 800), set("constrain", text_x), fail, set("constrain", any_regular_t(true)), update,
      set("height", 150), update},
     {"width", "height", "percent", "result", "positive"}, {"constrain", "percent", "width", "height"}},
    {"two_failures_in_a_row", resize_sheet,
     {update, set("width", 800), set("percent", text_x), fail, fail, set("height", 150),
      set("percent", 50), update},
     {"width", "height", "percent", "result", "positive"}, {"constrain", "percent", "width", "height"}},
};

void run(text_sheet& s, const std::vector<step>& script, bool with_failures) {
    for (const step& e : script) {
        switch (e.kind) {
        case step::set: s.set(e.name, e.value); break;
        case step::touch: {
            const brantel::name_t names[] = {brantel::name_t(e.name)};
            s.sheet.touch(std::begin(names), std::end(names));
            break;
        }
        case step::update: s.sheet.update(); break;
        case step::fail:
            if (with_failures) {
                EXPECT_THROW(s.sheet.update(), std::exception);
            }
            break;
        }
    }
}

void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

class failed_update_table : public testing::TestWithParam<failure_case> {};

TEST_P(failed_update_table, ends_like_a_sheet_that_never_took_it) {
    const failure_case& c = GetParam();
    text_sheet failed(c.text), fresh(c.text);
    failed.monitor(c.outputs, c.inputs);
    fresh.monitor(c.outputs, c.inputs);
    run(failed, c.script, true);
    run(fresh, c.script, false);
    EXPECT_EQ(failed.state(c.outputs), fresh.state(c.outputs));
}

INSTANTIATE_TEST_SUITE_P(cases, failed_update_table, testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(failed_update, lets_the_edit_made_before_it_decide) {
    text_sheet s(two_clauses_sheet);
    run(s, {update, set("a", 10), set("c", text_x), fail, set("mode", any_regular_t(false)), update}, true);
    EXPECT_EQ(literal(s.get("all")), "[ 10, 10, \"x\" ]");
}

/**************************************************************************************************/

// x, then l0 <== x, l1 <== l0 + 1, ... and an output o that reads the last one.
void declare_chain(brantel::sheet_t& sheet, int n) {
    using brantel::name_t;
    const brantel::line_position_t at("chain");
    const any_regular_t read(name_t(".variable")), add(name_t(".add")), one(1.0);
    sheet.add_input(name_t("x"), at, brantel::array_t{one});
    name_t previous("x");
    for (int i = 0; i != n; ++i) {
        brantel::array_t expression{any_regular_t(previous), read};
        if (i != 0) {
            expression.push_back(one);
            expression.push_back(add);
        }
        const name_t cell(("l" + std::to_string(i)).c_str());
        sheet.add_logic(cell, at, expression);
        previous = cell;
    }
    sheet.add_output(name_t("o"), at, brantel::array_t{any_regular_t(previous), read});
}

const char* const depth_message = "sheet_t: cells depend on one another too deeply to be evaluated.";

// Each on both ways of reading cells (the cell lookup takes one frame fewer a link).
constexpr reads_t both_reads[] = {reads_t::through_get, reads_t::cell_lookup};
std::string named(reads_t reads) { return reads == reads_t::cell_lookup ? "the cell lookup" : "a lookup through get"; }

TEST(deep_chain, of_a_thousand_cells_evaluates) {
    for (const reads_t reads : both_reads) {
        SCOPED_TRACE(named(reads));
        text_sheet s("", reads);
        declare_chain(s.sheet, 1000);
        s.sheet.update();
        EXPECT_EQ(literal(s.get("o")), "1000");
    }
}

TEST(deep_chain, too_deep_for_the_stack_is_refused_and_the_sheet_works_on) {
    for (const reads_t reads : both_reads) {
        SCOPED_TRACE(named(reads));
        text_sheet s("", reads);
        declare_chain(s.sheet, 100000);
        s.monitor({"o"}, {"x"});
        std::string message;
        try {
            s.sheet.update();
        } catch (const std::exception& error) {
            message = error.what();
        }
        ASSERT_EQ(message, depth_message);
        // Near its start the chain is short enough; the failed update left the output and
        // its monitor as they were.
        EXPECT_EQ(literal(s.get("l99")), "100");
        EXPECT_EQ(literal(s.values["o"]), "empty");
        EXPECT_THROW(s.get("o"), std::logic_error);
    }
}

TEST(deep_chain, on_a_thread_with_a_small_stack_is_refused) {
    // 100,000 links fit no stack; on a stack of 512 KiB even a few hundred do not.
    struct run_t {
        reads_t reads;
        std::string message;
        static void* body(void* self) {
            auto& run = *static_cast<run_t*>(self);
            text_sheet s("", run.reads);
            declare_chain(s.sheet, 100000);
            try {
                s.sheet.update();
            } catch (const std::exception& error) {
                run.message = error.what();
            }
            return nullptr;
        }
    };
    for (const reads_t reads : both_reads) {
        SCOPED_TRACE(named(reads));
        run_t run{reads, {}};
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_attr_init(&attributes), 0);
        ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attributes, &run_t::body, &run), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        EXPECT_EQ(run.message, depth_message);
    }
}

/**************************************************************************************************/

// Cells declared from several texts, in turns, each failing in its update: the error
// stands at the cell's own stream, line and place, with that stream's line callback.
TEST(failed_update, reports_each_cell_at_its_own_text) {
    using brantel::line_position_t;
    brantel::sheet_t sheet;
    sheet.machine_m.set_variable_lookup([&sheet](brantel::name_t name) { return sheet.get(name); });
    struct text_t {
        const char* stream;
        const char* text;
        const char* cell;
        int line; // of the expression; 0: the cell does not fail
        std::streamoff place; // of the expression, as the lexer counts it
    };
    const text_t texts[] = {
        {"a", "sheet a { output:\n  p <== missing_p; }", "p", 2, 27},
        {"b", "sheet b {\noutput: q <== 1; }", "q", 0, 0},
        {"", "sheet c { output: r <== missing_r; }", "r", 1, 25},
        {"a", "sheet a {\n\n output: s <== missing_s; }", "s", 3, 27},
    };
    std::vector<line_position_t::getline_proc_t> callbacks;
    for (const text_t& t : texts) {
        std::istringstream in(t.text);
        const std::string stream = t.stream;
        callbacks.push_back(std::make_shared<line_position_t::getline_proc_impl_t>(
            [stream](brantel::name_t, std::streampos) { return stream; }));
        const line_position_t start(brantel::name_t(t.stream), callbacks.back(), 1, 0, -1);
        brantel::parse_sheet(in, start, brantel::bind_to_sheet(sheet));
    }
    // The cells fail one at a time, in the order the update reaches them; the name each
    // one misses is then declared, and the next update reaches the next one.
    for (int failing = 3; failing != 0; --failing) {
        try {
            sheet.update();
            ADD_FAILURE() << "no error";
            break;
        } catch (const brantel::stream_error_t& error) {
            const std::string what = error.what();
            std::size_t i = 0;
            while (i != std::size(texts) && what.find(std::string("missing_") + texts[i].cell) == std::string::npos)
                ++i;
            ASSERT_NE(i, std::size(texts)) << what;
            const text_t& t = texts[i];
            SCOPED_TRACE(t.cell);
            ASSERT_FALSE(error.line_position_set().empty());
            const line_position_t& at = error.line_position_set().back();
            EXPECT_STREQ(at.stream_name(), t.stream);
            EXPECT_EQ(at.getline_proc_m, callbacks[i]);
            EXPECT_EQ(at.line_number_m, t.line);
            EXPECT_EQ(std::streamoff(at.position_m), t.place);
            sheet.add_constant(brantel::name_t((std::string("missing_") + t.cell).c_str()), any_regular_t(1.0));
        }
    }
    sheet.update();
}

} // namespace
} // namespace sheet_test
