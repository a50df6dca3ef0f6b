// Prepared programs against the token loop: seeded random token streams (well formed and
// broken, with values of every kind, lookups that return other types, throw or evaluate
// again) must give the same result or error, the same lookup calls in the same order,
// and leave the same stack, on the first run, the runs after it, a copy, and after the
// stream changed.
#include "vm_test_support.hpp"

#include <brantel/localization.hpp>
#include <brantel/string.hpp>
#include <brantel/virtual_machine.hpp>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::name_t;
using brantel::virtual_machine_t;

// How logged_machine_t::run evaluates: the token loop, the prepared program with the
// result left on the stack, or handed back by evaluate_to_value (also inside the lookup
// that evaluates on the same machine).
enum class run_mode_t { tokens, stack, to_value };

// A machine whose lookups write what they were asked into a log.
struct logged_machine_t {
    virtual_machine_t machine;
    run_mode_t mode = run_mode_t::stack;
    std::vector<std::string> log;
    array_t again = test::assemble("$a 1 .add");
    bool flips = false;

    logged_machine_t() {
        machine.set_variable_lookup([this](name_t name) -> any_regular_t {
            const std::string text = name.c_str();
            log.push_back("v " + text);
            if (text == "flag") return any_regular_t(true);
            if (text == "off") return any_regular_t(false);
            if (text == "s") return any_regular_t(brantel::string_t("text"));
            if (text == "list") return any_regular_t(test::assemble("1 2 3"));
            if (text == "boom") throw std::runtime_error("boom");
            if (text == "flip") { // a number, then a text, then a number ...
                flips = !flips;
                if (flips) return any_regular_t(2.0);
                return any_regular_t(brantel::string_t("flip"));
            }
            if (text == "poke") { // replaces the value under the read (a value of the run's)
                machine.back() = any_regular_t(brantel::string_t("poked"));
                return any_regular_t(0.5);
            }
            if (text == "renumber") { // the same with a number
                machine.back() = any_regular_t(-4.0);
                return any_regular_t(0.25);
            }
            if (text == "again") { // evaluates on the same machine, inside the run
                if (mode == run_mode_t::to_value) return machine.evaluate_to_value(again);
                machine.evaluate(again);
                any_regular_t result = machine.back();
                machine.pop_back();
                return result;
            }
            if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'e') return any_regular_t(double(text[0] - 'a') - 1.5);
            throw std::logic_error("unknown variable " + text);
        });
        machine.set_array_function_lookup([this](name_t name, const array_t& arguments) -> any_regular_t {
            log.push_back(std::string("f ") + name.c_str() + " " + std::to_string(arguments.size()));
            if (name == name_t("fail")) throw std::runtime_error("fail");
            return any_regular_t(double(arguments.size()));
        });
        machine.set_dictionary_function_lookup([this](name_t name, const brantel::dictionary_t& arguments) {
            log.push_back(std::string("d ") + name.c_str() + " " + std::to_string(arguments.size()));
            return any_regular_t(name);
        });
    }

    // The outcome, the calls it made and what the stack holds under it afterwards.
    std::string run(const array_t& stream, bool tokens_only) { return run(stream, tokens_only ? run_mode_t::tokens : run_mode_t::stack); }
    std::string run(const array_t& stream, run_mode_t how) {
        log.clear();
        flips = false;
        mode = how;
        machine.evaluate(test::assemble("@under"));
        std::string result;
        try {
            if (how == run_mode_t::to_value) {
                result = test::show(machine.evaluate_to_value(stream));
            } else {
                if (how == run_mode_t::tokens) brantel::implementation::evaluate_tokens_only(machine, stream);
                else machine.evaluate(stream);
                result = test::show(machine.back());
                machine.pop_back();
            }
        } catch (const std::exception& e) {
            result = std::string("! ") + e.what();
        }
        // Which NaN an operation on two NaNs gives is the compiler's choice (it may swap
        // the operands of + and *), so a NaN's sign is not compared.
        for (std::size_t at; (at = result.find("-nan")) != std::string::npos;) result.erase(at, 1);
        result += " | under " + test::show(machine.back());
        machine.pop_back();
        for (const std::string& call : log) result += " | " + call;
        return result;
    }
};

// Random token text: expressions of every operator, some of them broken afterwards.
class stream_generator_t {
public:
    explicit stream_generator_t(unsigned seed) : random_m(seed) {}

    std::vector<std::string> stream() {
        // Half of the streams hold only what numbers accept, so that they run to the end.
        wild_m = pick(2) == 0;
        std::vector<std::string> tokens;
        expression(tokens, 5);
        if (wild_m && pick(2) == 0) mutate(tokens);
        return tokens;
    }

    std::string token() {
        static const char* const tokens[] = {"1", "0", "-2.5", "nan", "true", "false", "@a", "\"t\"", "empty",
                                             ".add", ".ifelse", ".and", ".or", ".not", ".variable", ".array",
                                             ".bogus", "[ 1 ]", "[ ]", "2.5", "-1", "{ }", ".index", ".equal"};
        return tokens[pick(std::size(tokens))];
    }

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_m() % n); }

private:
    // Mostly numbers, so that most streams run to their end.
    void leaf(std::vector<std::string>& out) {
        static const char* const numbers[] = {"1", "2", "0", "-3", "0.5", "nan", "$a", "$b", "$c", "$d", "$e"};
        static const char* const others[] = {"true",  "false", "$flag",  "$off", "$s",  "$list", "$boom",
                                             "$again", "$nope", "@k", "\"t\"", "empty", "{ }"};
        if (!wild_m || pick(8) != 0) out.push_back(numbers[pick(std::size(numbers))]);
        else out.push_back(others[pick(std::size(others))]);
    }

    void nested(std::vector<std::string>& out, int depth) {
        out.push_back("[");
        expression(out, depth);
        out.push_back("]");
    }

    void expression(std::vector<std::string>& out, int depth) {
        if (depth <= 0 || pick(6) == 0) return leaf(out);
        static const char* const binary[] = {".add",  ".subtract", ".multiply",   ".divide",
                                             ".modulus", ".less",  ".greater",    ".less_equal",
                                             ".greater_equal", ".equal", ".not_equal"};
        static const char* const unary[] = {".not", ".unary_negate", ".bitwise_negate"};
        static const char* const bitwise[] = {".bitwise_and", ".bitwise_or", ".bitwise_xor", ".bitwise_lshift",
                                              ".bitwise_rshift"};
        unsigned kind = pick(24);
        if (!wild_m && (kind == 3 || kind == 10 || kind == 11)) kind = 0; // they fail on numbers
        switch (kind) {
        default:
            expression(out, depth - 1);
            expression(out, depth - 1);
            out.push_back(binary[pick(wild_m ? std::size(binary) : 4)]); // first the number operators
            break;
        case 3:
            expression(out, depth - 1);
            if (pick(2)) out.push_back(".unary_negate");
            else out.push_back(unary[pick(std::size(unary))]);
            break;
        case 4:
            expression(out, depth - 1);
            if (pick(2)) nested(out, depth - 1);
            else expression(out, depth - 1);
            out.push_back(bitwise[pick(std::size(bitwise))]);
            break;
        case 5:
        case 6: // a number from a truth value
            condition(out, depth - 1);
            out.push_back("[");
            condition(out, depth - 1);
            out.push_back("]");
            out.push_back(pick(2) ? ".and" : ".or");
            out.push_back("[ 1 ] [ 0 ] .ifelse");
            break;
        case 7:
        case 8:
            condition(out, depth - 1);
            nested(out, depth - 1);
            if (pick(4) == 0) { // both branches from the stack
                out.push_back("[");
                nested(out, depth - 1);
                out.push_back("] 0 .index");
            } else {
                nested(out, depth - 1);
            }
            out.push_back(".ifelse");
            break;
        case 9: {
            const unsigned n = pick(3);
            for (unsigned i = 0; i != n; ++i) expression(out, depth - 1);
            out.push_back(std::to_string(n));
            out.push_back(".array");
            if (!wild_m || pick(2)) {
                static const char* const functions[] = {"@min", "@max", "@typeof", "@user", "@fail"};
                out.push_back(functions[pick(wild_m ? std::size(functions) : 2)]);
                out.push_back(".function");
            }
            break;
        }
        case 10:
            out.push_back("@k");
            expression(out, depth - 1);
            out.push_back("1 .dictionary");
            out.push_back(pick(2) ? "@k .index" : "@named .function");
            break;
        case 11:
            condition(out, depth - 1);
            expression(out, depth - 1);
            expression(out, depth - 1);
            out.push_back(".equal .ifelse"); // not a stream in place: the token loop decides
            break;
        }
    }

    void condition(std::vector<std::string>& out, int depth) {
        if (wild_m && pick(5) == 0) return expression(out, depth);
        expression(out, depth);
        expression(out, depth);
        static const char* const comparisons[] = {".less", ".greater", ".equal", ".not_equal"};
        out.push_back(comparisons[pick(std::size(comparisons))]);
    }

    // Drops, repeats, swaps or inserts tokens; the brackets may no longer match.
    void mutate(std::vector<std::string>& tokens) {
        for (unsigned n = 1 + pick(2); n > 0 && !tokens.empty(); --n) {
            const std::size_t at = pick(static_cast<unsigned>(tokens.size()));
            switch (pick(4)) {
            case 0: tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 1: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), tokens[at]); break;
            case 2:
                if (at + 1 < tokens.size()) std::swap(tokens[at], tokens[at + 1]);
                break;
            default: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), token()); break;
            }
        }
    }

    std::mt19937 random_m;
    bool wild_m = false;
};

std::string joined(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& t : tokens) text += t + " ";
    return text;
}

TEST(PreparedProgram, MatchesTheTokenLoopOnRandomStreams) {
    brantel::set_localization_routine({});
    stream_generator_t generate(20261227);
    logged_machine_t prepared, tokens;
    int streams = 0, results = 0;
    for (int i = 0; i != 3000; ++i) {
        const std::string text = joined(generate.stream());
        array_t stream;
        try {
            stream = test::assemble(text);
        } catch (const std::exception&) {
            continue; // brackets broken by a mutation
        }
        ++streams;
        const std::string expected = tokens.run(stream, true);
        results += expected[0] != '!';
        ASSERT_EQ(prepared.run(stream, false), expected) << text << " (first run)";
        ASSERT_EQ(prepared.run(stream, false), expected) << text << " (second run)";
        const array_t copy = stream;
        ASSERT_EQ(prepared.run(copy, false), expected) << text << " (copy)";
        ASSERT_EQ(prepared.run(stream, run_mode_t::to_value), expected) << text << " (handed back)";

        // Changed through non-const access after a run: the program goes with the change.
        if (stream.empty()) continue;
        const std::size_t at = generate.pick(static_cast<unsigned>(stream.size()));
        const array_t replacement = test::assemble(generate.token());
        if (generate.pick(2)) stream[at] = replacement.empty() ? any_regular_t() : replacement[0];
        else stream.push_back(replacement.empty() ? any_regular_t(1.0) : replacement[0]);
        ASSERT_EQ(prepared.run(stream, false), tokens.run(stream, true)) << text << " changed at " << at;
    }
    EXPECT_GT(streams, 2000);
    EXPECT_GT(results, streams / 4); // not only errors
}

// Inline streams count their nesting as nested runs do: the limit falls at the same depth,
// also for a stream that is itself run nested in another and for streams from the stack.
TEST(PreparedProgram, NestingLimitAsTheTokenLoop) {
    const auto nest = [](std::size_t levels, const std::string& inner) {
        std::string text = inner;
        for (std::size_t i = 0; i != levels; ++i) text = "true [ " + text + " ] [ 0 ] .ifelse";
        return text;
    };
    const std::string from_stack = "true [ 2 ] [ [ 3 ] ] 0 .index .ifelse";
    for (std::size_t levels : {1u, 31u, 32u, 33u, 64u, 1022u, 1023u, 1024u, 1025u}) {
        for (const std::string& inner : {std::string("1"), from_stack, nest(40, "$a $a .add")}) {
            const std::string text = nest(levels, inner);
            const array_t stream = test::assemble(text);
            logged_machine_t prepared, tokens;
            EXPECT_EQ(prepared.run(stream, false), tokens.run(stream, true)) << levels;
            EXPECT_EQ(prepared.run(stream, false), tokens.run(stream, true)) << levels;
        }
    }
}

// Machines on several threads prepare and run the same const streams at once.
TEST(PreparedProgram, SharedByThreads) {
    std::vector<array_t> streams;
    std::vector<std::string> expected;
    stream_generator_t generate(7);
    while (streams.size() != 64) {
        try {
            streams.push_back(test::assemble(joined(generate.stream())));
        } catch (const std::exception&) {
            continue;
        }
        // Each stream's result from the token loop, on a copy, so that the stream itself
        // is first prepared by the threads.
        logged_machine_t tokens;
        expected.push_back(tokens.run(array_t(streams.back()), true));
    }
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t != seen.size(); ++t)
        threads.emplace_back([&, t] {
            logged_machine_t machine;
            for (int round = 0; round != 20; ++round)
                for (const array_t& stream : streams) seen[t].push_back(machine.run(stream, false));
        });
    for (std::thread& thread : threads) thread.join();
    for (const auto& results : seen)
        for (std::size_t i = 0; i != results.size(); ++i) ASSERT_EQ(results[i], expected[i % streams.size()]);
}

// Long regions of numbers and number reads, where a read in the middle answers another
// kind (a truth value, a text, an array), fails, evaluates again or changes the value
// under it: the prepared program gives what the token loop gives,
// with the same reads in the same order, on its first run and on the runs after it.
class number_region_generator_t {
public:
    explicit number_region_generator_t(unsigned seed) : random_m(seed) {}

    std::string stream() {
        std::string text;
        expression(text, 3 + pick(5));
        return text;
    }

private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(random_m() % n); }

    void leaf(std::string& out) {
        static const char* const numbers[] = {"1", "2", "0", "-3", "0.5", "nan", "$a", "$b", "$c", "$d", "$e",
                                              "$a", "$b", "$c", "$d", "$e"};
        static const char* const others[] = {"$flag", "$off", "$s", "$list", "$boom", "$again", "$nope",
                                             "$flip", "$poke", "$renumber", "true", "\"t\""};
        if (pick(14) != 0) out += numbers[pick(std::size(numbers))];
        else out += others[pick(std::size(others))];
        out += ' ';
    }

    void expression(std::string& out, int depth) {
        if (depth <= 0 || pick(9) == 0) return leaf(out);
        static const char* const arithmetic[] = {".add ", ".subtract ", ".multiply ", ".divide "};
        static const char* const comparisons[] = {".less ", ".greater ", ".less_equal ", ".greater_equal ",
                                                  ".equal ", ".not_equal "};
        switch (pick(12)) {
        default:
            expression(out, depth - 1);
            expression(out, depth - 1);
            out += arithmetic[pick(std::size(arithmetic))];
            break;
        case 0: // a truth value in the middle, made a number again
            expression(out, depth - 1);
            expression(out, depth - 1);
            out += comparisons[pick(std::size(comparisons))];
            out += "[ ";
            expression(out, depth - 1);
            out += "] [ ";
            expression(out, depth - 1);
            out += "] .ifelse ";
            break;
        case 1:
            expression(out, depth - 1);
            out += ".unary_negate ";
            break;
        }
    }

    std::mt19937 random_m;
};

TEST(PreparedProgram, NumberRegionsWithOtherKindsMatchTheTokenLoop) {
    brantel::set_localization_routine({});
    number_region_generator_t generate(20261228);
    logged_machine_t prepared, tokens;
    int results = 0, others = 0;
    for (int i = 0; i != 4000; ++i) {
        const std::string text = generate.stream();
        const array_t stream = test::assemble(text);
        const std::string expected = tokens.run(stream, true);
        results += expected[0] != '!';
        others += text.find("$flag") != std::string::npos || text.find("$s ") != std::string::npos ||
                  text.find("$poke") != std::string::npos || text.find("$flip") != std::string::npos;
        ASSERT_EQ(prepared.run(stream, false), expected) << text << " (first run)";
        ASSERT_EQ(prepared.run(stream, false), expected) << text << " (second run)";
        ASSERT_EQ(prepared.run(stream, run_mode_t::to_value), expected) << text << " (handed back)";
    }
    EXPECT_GT(results, 1000); // not only errors
    EXPECT_GT(others, 400);   // and reads of other kinds in the regions
}

// A lookup that changes the stream being run (a token already read): the run in
// progress finishes with what it had read, later runs see the change.
TEST(PreparedProgram, StreamChangedByItsOwnLookup) {
    for (bool tokens_only : {true, false}) {
        array_t changing = test::assemble("true [ $change 1 .add ] [ 0 ] .ifelse");
        logged_machine_t machine;
        machine.machine.set_variable_lookup([&](name_t name) {
            if (name == name_t("change")) changing[0] = any_regular_t(false);
            return any_regular_t(2.0);
        });
        EXPECT_EQ(machine.run(changing, tokens_only), "3 | under @under");
        EXPECT_EQ(machine.run(changing, tokens_only), "0 | under @under");
    }
}

// Lookups that pop values from inside a run. A lookup may pop what its own evaluations
// left (at once, or in a later read of the same run); popping any other value, one of the
// running stream's or one under it, is refused at the pop, by both executors alike, so
// that a prepared program never reads below the values it pushed (it once read past the
// start of the stack's storage here). Each stream runs on an empty stack and over a
// value, on the token loop, the first run and a second one; the stack must be as before.
TEST(PreparedProgram, LookupsThatPopFromInsideARun) {
    virtual_machine_t machine;
    const array_t five = test::assemble("5");
    machine.set_variable_lookup([&](name_t name) -> any_regular_t {
        const std::string text = name.c_str();
        if (text == "pop") machine.pop_back(); // a value it did not leave
        if (text == "leave") machine.evaluate(five);
        if (text == "again") {
            machine.evaluate(five);
            any_regular_t result = machine.back();
            machine.pop_back();
            return result;
        }
        if (text == "nested") return machine.evaluate_to_value(test::assemble("$pop 1 .add"));
        return any_regular_t(text == "leave" ? 2.0 : 1.0);
    });
    const std::string refused = "! virtual_machine_t: a lookup may pop only the results of its own evaluations";
    const struct {
        const char* stream;
        std::string expected;
    } cases[] = {
        {"1 $pop .add", refused},
        {"$pop $pop .add", refused},
        {"1 2 $pop .add .add", refused},
        {"$nested", refused},
        {"$leave $pop $pop .add .add", refused},
        {"true [ 1 $pop .add ] [ 0 ] .ifelse", refused},
        {"$again $again .add", "10"},
        {"$leave $pop .add", "6"},  // the second read pops the first read's result
        {"$leave $pop .add $again .add", "11"},
        {"$leave 1 .add", "! Invalid token stream: it leaves 2 values instead of one"},
    };
    for (const auto& c : cases) {
        for (bool under : {false, true}) {
            SCOPED_TRACE(std::string(c.stream) + (under ? " over a value" : " on an empty stack"));
            const array_t stream = test::assemble(c.stream);
            for (int run = 0; run != 3; ++run) {
                if (under) machine.evaluate(test::assemble("@under"));
                std::string result;
                try {
                    if (run == 0) brantel::implementation::evaluate_tokens_only(machine, stream);
                    else machine.evaluate(stream);
                    result = test::show(machine.back());
                    machine.pop_back();
                } catch (const std::exception& e) {
                    result = std::string("! ") + e.what();
                }
                EXPECT_EQ(result, c.expected) << "run " << run;
                if (under) {
                    EXPECT_EQ(test::show(machine.back()), "@under");
                    machine.pop_back();
                }
                EXPECT_THROW(machine.back(), std::logic_error); // nothing else is left
            }
        }
    }
}

} // namespace
