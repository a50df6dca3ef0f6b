// Expressions: a generated corpus of numeric expressions over the variables a..z,
// compiled once and evaluated many times, one variable changing every iteration and the
// results summed. Ours: token arrays from the expression parser (given the text in
// memory, as the peers are) run by the virtual machine with a variable lookup. Peers: muparser and fparser with the same expressions
// and variables, in the same program.
//
// Cases (each also as "muparser/<case>" and "fparser/<case>", the peers'):
//   expressions/evaluate   one evaluation of one expression of the corpus
//   expressions/compile    compiling one expression and its first evaluation
#include "compare_common.hpp"

#include <brantel/expression_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <fparser.hh>
#include <muParser.h>

#include <array>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

using namespace brantel;

constexpr std::size_t corpus_size = 256;
constexpr int checked_iterations = 40;

// Generates expressions that every language reads alike: + - * / with parentheses only
// where precedence needs them, and conditionals whose conditions compare subexpressions,
// joined by "and" and "or". Comparisons appear only as conditions: their results are truth
// values in one language and numbers in the others. Each expression is written twice: in
// our syntax, which muparser shares, and in fparser's ("=" for equality, "&" and "|",
// "if(c, a, b)" for the conditional).
struct texts_t {
    std::string ours;
    std::string fparser;
};

class corpus_generator {
public:
    explicit corpus_generator(unsigned seed) : random_m(seed) {}

    texts_t expression() {
        part_t p = numeric(4);
        return {p.ours, p.fparser};
    }

private:
    struct part_t {
        std::string ours, fparser;
        int precedence; // 1 additive, 2 multiplicative, 3 primary
    };

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_m() % n); }

    static part_t operand(const part_t& p, int precedence, bool right) {
        const bool wrap = right ? p.precedence <= precedence : p.precedence < precedence;
        return wrap ? part_t{"(" + p.ours + ")", "(" + p.fparser + ")", 3} : p;
    }

    static part_t join(const part_t& l, const char* ours, const char* fparser, const part_t& r, int precedence) {
        return {l.ours + " " + ours + " " + r.ours, l.fparser + " " + fparser + " " + r.fparser, precedence};
    }

    part_t leaf() {
        static const char* const numbers[] = {"1", "2", "3", "5", "7", "0.5", "1.25", "2.5", "10"};
        if (pick(10) < 7) {
            const std::string name(1, static_cast<char>('a' + pick(26)));
            return {name, name, 3};
        }
        const char* number = numbers[pick(std::size(numbers))];
        return {number, number, 3};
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
        return join(operand(left, precedence, false), ops[op], ops[op], operand(right, precedence, true), precedence);
    }

    part_t comparison(int depth) {
        static const char* const ours[] = {"<", ">", "<=", ">=", "==", "!="};
        static const char* const fparser[] = {"<", ">", "<=", ">=", "=", "!="};
        const unsigned op = pick(6);
        part_t left = numeric(depth);
        part_t right = numeric(depth);
        return join(left, ours[op], fparser[op], right, 0);
    }

    part_t conditional(int depth) {
        part_t condition = comparison(depth);
        const unsigned how = pick(4);
        // fparser's "&" and "|" bind looser than its comparisons, as ours do.
        if (how == 1) condition = join(condition, "&&", "&", comparison(depth), 0);
        if (how == 2) condition = join(condition, "||", "|", comparison(depth), 0);
        part_t yes = numeric(depth), no = numeric(depth);
        return {"(" + condition.ours + " ? " + yes.ours + " : " + no.ours + ")",
                "if(" + condition.fparser + ", " + yes.fparser + ", " + no.fparser + ")", 3};
    }

    std::mt19937 random_m;
};

const std::vector<texts_t>& corpus() {
    static const std::vector<texts_t> texts = [] {
        corpus_generator generate(20261227);
        std::vector<texts_t> out;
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

// Each side compiles the corpus once (`compile(i)`), evaluates expression i
// (`evaluate(i)`), and can compile and evaluate one text again (`compile_and_evaluate(i)`,
// the compile case).

// Ours: token arrays and one machine whose lookup reads the variables.
struct ours_t {
    static constexpr const char* name = "";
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
        for (const texts_t& text : corpus()) compiled.push_back(compile(text.ours));
    }

    // The text as it stands in memory, as fparser's and muparser's take it: no stream.
    static array_t compile(const std::string& text) {
        expression_parser parser(std::string_view(text), line_position_t("corpus"));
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
    double compile_and_evaluate(std::size_t i) { return evaluate(compile(corpus()[i].ours)); }
};

// muparser: one parser object per expression, bound to the same variables. Compiling is
// SetExpr and the first Eval, which builds the byte code; the parser object is made once.
struct muparser_t {
    static constexpr const char* name = "muparser/";
    variables_t vars;
    std::vector<std::unique_ptr<mu::Parser>> compiled;
    std::unique_ptr<mu::Parser> scratch = make();

    muparser_t() {
        for (const texts_t& text : corpus()) {
            compiled.push_back(make());
            compiled.back()->SetExpr(text.ours);
            compiled.back()->Eval();
        }
    }

    double evaluate(std::size_t i) { return compiled[i]->Eval(); }
    double compile_and_evaluate(std::size_t i) {
        scratch->SetExpr(corpus()[i].ours);
        return scratch->Eval();
    }

    std::unique_ptr<mu::Parser> make() {
        auto parser = std::make_unique<mu::Parser>();
        for (std::size_t i = 0; i != vars.value.size(); ++i)
            parser->DefineVar(std::string(1, static_cast<char>('a' + i)), &vars.value[i]);
        return parser;
    }
};

// fparser: one parser object per expression, compiled to its byte code by Parse, the
// variables passed as an array; comparisons exact (epsilon 0).
struct fparser_t {
    static constexpr const char* name = "fparser/";
    static constexpr const char* variable_names = "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z";
    variables_t vars;
    std::vector<std::unique_ptr<FunctionParser>> compiled;
    FunctionParser scratch;

    fparser_t() {
        FunctionParser::setEpsilon(0);
        for (const texts_t& text : corpus()) {
            compiled.push_back(std::make_unique<FunctionParser>());
            parse(*compiled.back(), text.fparser);
        }
    }

    static void parse(FunctionParser& parser, const std::string& text) {
        if (parser.Parse(text, variable_names) >= 0)
            throw std::runtime_error("fparser: " + std::string(parser.ErrorMsg()) + " in " + text);
    }

    double evaluate(std::size_t i) { return compiled[i]->Eval(vars.value.data()); }
    double compile_and_evaluate(std::size_t i) {
        parse(scratch, corpus()[i].fparser);
        return scratch.Eval(vars.value.data());
    }
};

template <class Side>
std::vector<double> checked_values() {
    Side side;
    std::vector<double> values;
    for (int k = 0; k != checked_iterations; ++k) {
        side.vars.step(static_cast<std::size_t>(k));
        for (std::size_t i = 0; i != corpus_size; ++i) values.push_back(side.evaluate(i));
    }
    return values;
}

compare::results_t results() {
    compare::results_t out;
    out.add("expressions/evaluate", checked_values<ours_t>());
    out.add("muparser/expressions/evaluate", checked_values<muparser_t>());
    out.add("fparser/expressions/evaluate", checked_values<fparser_t>());
    return out;
}

template <class Side>
void evaluate(benchmark::State& state) {
    Side side;
    std::size_t k = 0;
    // One untimed pass first, as muparser's first Eval is made when it is built: each
    // side runs its evaluation form from the first timed pass on.
    for (std::size_t i = 0; i != corpus_size; ++i) benchmark::DoNotOptimize(side.evaluate(i));
    {
        compare::collected counted;
        for (auto _ : state) {
            side.vars.step(k++);
            double sum = 0;
            for (std::size_t i = 0; i != corpus_size; ++i) sum += side.evaluate(i);
            benchmark::DoNotOptimize(sum);
        }
    }
    compare::per_unit(state, "evaluation", static_cast<double>(corpus_size));
}

template <class Side>
void compile(benchmark::State& state) {
    Side side;
    {
        compare::collected counted;
        for (auto _ : state)
            for (std::size_t i = 0; i != corpus_size; ++i) benchmark::DoNotOptimize(side.compile_and_evaluate(i));
    }
    compare::per_unit(state, "expression", static_cast<double>(corpus_size));
}

template <class Side>
void register_side() {
    benchmark::RegisterBenchmark((std::string(Side::name) + "expressions/evaluate").c_str(), evaluate<Side>);
    benchmark::RegisterBenchmark((std::string(Side::name) + "expressions/compile").c_str(), compile<Side>);
}

[[maybe_unused]] const bool registered = [] {
    register_side<ours_t>();
    register_side<muparser_t>();
    register_side<fparser_t>();
    return true;
}();

} // namespace

int main(int argc, char** argv) { return compare::main(argc, argv, results); }
