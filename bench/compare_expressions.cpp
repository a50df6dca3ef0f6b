// Expressions: a generated corpus of numeric expressions over the variables a..z,
// compiled once and evaluated many times, one variable changing every iteration and the
// results summed. Ours: token arrays from the expression parser run by the virtual
// machine with a variable lookup. Peer: muparser with the same texts and variables.
//
// Cases (the "peer/" ones are muparser's):
//   expressions/evaluate   one evaluation of one expression of the corpus
//   expressions/compile    compiling one expression and its first evaluation
#include "compare_common.hpp"

#include <brantel/expression_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <muParser.h>

#include <array>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

using namespace brantel;

constexpr std::size_t corpus_size = 256;
constexpr int checked_iterations = 40;

// Generates expressions both languages read alike: + - * / with parentheses only where
// precedence needs them, and conditionals whose conditions compare subexpressions,
// joined by && and ||. Comparisons appear only as conditions: their results are truth
// values in one language and numbers in the other.
class corpus_generator {
public:
    explicit corpus_generator(unsigned seed) : random_m(seed) {}

    std::string expression() { return numeric(4).text; }

private:
    struct part_t {
        std::string text;
        int precedence; // 1 additive, 2 multiplicative, 3 primary
    };

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_m() % n); }

    static std::string operand(const part_t& p, int precedence, bool right) {
        const bool wrap = right ? p.precedence <= precedence : p.precedence < precedence;
        return wrap ? "(" + p.text + ")" : p.text;
    }

    part_t leaf() {
        static const char* const numbers[] = {"1", "2", "3", "5", "7", "0.5", "1.25", "2.5", "10"};
        if (pick(10) < 7) return {std::string(1, static_cast<char>('a' + pick(26))), 3};
        return {numbers[pick(std::size(numbers))], 3};
    }

    part_t numeric(int depth) {
        if (depth == 0 || pick(8) == 0) return leaf();
        const unsigned kind = pick(10);
        if (kind == 0 && depth > 1) return conditional(depth - 1);
        static const char* const ops[] = {"+", "-", "*", "/"};
        const unsigned op = pick(4);
        const int precedence = op < 2 ? 1 : 2;
        part_t left = numeric(depth - 1);
        part_t right = numeric(depth - 1);
        return {operand(left, precedence, false) + " " + ops[op] + " " + operand(right, precedence, true),
                precedence};
    }

    std::string comparison(int depth) {
        static const char* const ops[] = {"<", ">", "<=", ">=", "==", "!="};
        return numeric(depth).text + " " + ops[pick(6)] + " " + numeric(depth).text;
    }

    part_t conditional(int depth) {
        std::string condition = comparison(depth);
        const unsigned join = pick(4);
        if (join == 1) condition += " && " + comparison(depth);
        if (join == 2) condition += " || " + comparison(depth);
        return {"(" + condition + " ? " + numeric(depth).text + " : " + numeric(depth).text + ")", 3};
    }

    std::mt19937 random_m;
};

const std::vector<std::string>& corpus() {
    static const std::vector<std::string> texts = [] {
        corpus_generator generate(20261227);
        std::vector<std::string> out;
        for (std::size_t i = 0; i != corpus_size; ++i) out.push_back(generate.expression());
        return out;
    }();
    return texts;
}

// The variables a..z, and the change of iteration k: one variable takes a new value.
struct variables_t {
    std::array<double, 26> value;
    variables_t() {
        for (std::size_t i = 0; i != value.size(); ++i) value[i] = 1.0 + 0.37 * static_cast<double>(i);
    }
    void step(std::size_t k) { value[k % 26] = 1.0 + 0.001 * static_cast<double>(k % 1000); }
};

// Ours: token arrays and one machine whose lookup reads the variables.
struct ours_t {
    variables_t vars;
    virtual_machine_t machine;
    std::vector<array_t> compiled;

    ours_t() {
        machine.set_variable_lookup([this](name_t name) {
            const char* text = name.c_str();
            if (text[0] < 'a' || text[0] > 'z' || text[1] != '\0')
                throw std::logic_error(std::string("unknown variable ") + text);
            return any_regular_t(vars.value[static_cast<std::size_t>(text[0] - 'a')]);
        });
        for (const std::string& text : corpus()) compiled.push_back(compile(text));
    }

    static array_t compile(const std::string& text) {
        std::istringstream in(text);
        expression_parser parser(in, line_position_t("corpus"));
        array_t tokens;
        parser.require_expression(tokens);
        return tokens;
    }

    double evaluate(const array_t& tokens) {
        machine.evaluate(tokens);
        const double result = machine.back().cast<double>();
        machine.pop_back();
        return result;
    }
    double evaluate(std::size_t i) { return evaluate(compiled[i]); }
};

// The peer: one parser object per expression, bound to the same variables.
struct peer_t {
    variables_t vars;
    std::vector<std::unique_ptr<mu::Parser>> compiled;

    peer_t() {
        for (const std::string& text : corpus()) {
            compiled.push_back(make());
            compiled.back()->SetExpr(text);
            compiled.back()->Eval();
        }
    }

    double evaluate(std::size_t i) { return compiled[i]->Eval(); }

    std::unique_ptr<mu::Parser> make() {
        auto parser = std::make_unique<mu::Parser>();
        for (std::size_t i = 0; i != vars.value.size(); ++i)
            parser->DefineVar(std::string(1, static_cast<char>('a' + i)), &vars.value[i]);
        return parser;
    }
};

compare::results_t results() {
    ours_t ours;
    peer_t peer;
    std::vector<double> ours_values, peer_values;
    for (int k = 0; k != checked_iterations; ++k) {
        ours.vars.step(static_cast<std::size_t>(k));
        peer.vars.step(static_cast<std::size_t>(k));
        for (std::size_t i = 0; i != corpus_size; ++i) {
            ours_values.push_back(ours.evaluate(i));
            peer_values.push_back(peer.evaluate(i));
        }
    }
    compare::results_t out;
    out.add("expressions/evaluate", ours_values);
    out.add("peer/expressions/evaluate", peer_values);
    return out;
}

// Side is ours_t or peer_t.
template <class Side>
void evaluate(benchmark::State& state) {
    Side side;
    std::size_t k = 0;
    for (auto _ : state) {
        side.vars.step(k++);
        double sum = 0;
        for (std::size_t i = 0; i != corpus_size; ++i) sum += side.evaluate(i);
        benchmark::DoNotOptimize(sum);
    }
    compare::per_unit(state, "evaluation", static_cast<double>(corpus_size));
}

void ours_compile(benchmark::State& state) {
    ours_t ours;
    for (auto _ : state) {
        for (const std::string& text : corpus()) benchmark::DoNotOptimize(ours.evaluate(ours_t::compile(text)));
    }
    compare::per_unit(state, "expression", static_cast<double>(corpus_size));
}

// The parser object is made once: compiling is SetExpr and the first Eval, which
// builds the byte code.
void peer_compile(benchmark::State& state) {
    peer_t peer;
    std::unique_ptr<mu::Parser> parser = peer.make();
    for (auto _ : state) {
        for (const std::string& text : corpus()) {
            parser->SetExpr(text);
            benchmark::DoNotOptimize(parser->Eval());
        }
    }
    compare::per_unit(state, "expression", static_cast<double>(corpus_size));
}

BENCHMARK_TEMPLATE(evaluate, ours_t)->Name("expressions/evaluate");
BENCHMARK_TEMPLATE(evaluate, peer_t)->Name("peer/expressions/evaluate");
BENCHMARK(ours_compile)->Name("expressions/compile");
BENCHMARK(peer_compile)->Name("peer/expressions/compile");

} // namespace

int main(int argc, char** argv) { return compare::main(argc, argv, results); }
