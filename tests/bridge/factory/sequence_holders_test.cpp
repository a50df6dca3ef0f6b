// Holders over the sequence protocol's objects: the list-backed model, the two
// multiplexers and the model demultiplexer, each reached through a reference.
#include <qelmorrinvesp/UI_VespViewWrappers.h>
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include "values.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace holders_test;
using brantel::poly;
using key_t = brantel::sequence_key<any_regular_t>;
using key_set_t = brantel::sequence_key_set<any_regular_t>;
using model_holder_t = poly<brantel::sequence_model_base<any_regular_t>>;
using view_holder_t = poly<brantel::sequence_view<any_regular_t>>;
using controller_holder_t = poly<brantel::sequence_controller<any_regular_t>>;

// The command names a line carries, the resting empty dictionaries left out.
struct Line {
    std::vector<std::string> commands;
    // An empty dictionary returns early and leaves both commands and last as they were, so last is
    // the latest real command.
    void operator()(const brantel::dictionary_t& d) {
        if (d.empty()) return;
        brantel::name_t command;
        brantel::get_value(d, brantel::name_t("command"), command);
        commands.push_back(command.c_str());
        // The whole dictionary is kept, not just the command name, so two lines can be compared on
        // their other entries too.
        last = d;
    }
    brantel::dictionary_t last;
};

TEST(ProtocolHolders, BothMultiplexersEraseAndClearAlike) {
    Line model_line, view_line;
    // std::ref makes the multiplexer write to this very Line; a copied function object would leave
    // the test's own record empty. The lines are declared first and so outlive the multiplexers.
    brantel::sequence_model_multiplexer<any_regular_t> model_mux(std::ref(model_line));
    brantel::sequence_view_multiplexer<any_regular_t> view_mux(std::ref(view_line));
    model_holder_t model(std::ref(model_mux));
    view_holder_t view(std::ref(view_mux));

    const any_regular_t element(1.0);
    const key_set_t keys{key_t(), key_t()};
    model.erase(keys);
    view.erase(keys);
    // Compared before clear is sent, because the next command overwrites last.
    EXPECT_EQ(model_line.last, view_line.last);
    model.clear();
    view.clear();
    EXPECT_EQ(model_line.last, view_line.last);
    EXPECT_EQ(model_line.last, Dict({{"command", Name("clear")}}));

    // Goes to the model line alone. The view line keeps its two commands, which shows that the
    // multiplexers do not share a line.
    model.push_back(element);
    EXPECT_EQ(model_line.commands, (std::vector<std::string>{"erase", "clear", "push_back"}));
    EXPECT_EQ(view_line.commands, (std::vector<std::string>{"erase", "clear"}));
}

// A view that records what it is told.
struct RecordingView {
    std::string name;
    // Both views write to one log, so it records the order between them as well as the calls.
    std::vector<std::string>* log;
    void refresh(key_t, brantel::copy_on_write<any_regular_t>) { log->push_back(name + " refresh"); }
    void extend(key_t, key_t, brantel::copy_on_write<any_regular_t>) { log->push_back(name + " extend"); }
    void extend_set(key_t, const key_set_t& k) { log->push_back(name + " extend_set " + std::to_string(k.size())); }
    void erase(const key_set_t&) { log->push_back(name + " erase"); }
    void clear() { log->push_back(name + " clear"); }
};

TEST(ProtocolHolders, CommandsShownToTheDemultiplexerDriveTheModel) {
    brantel::sequence_model<any_regular_t> model;
    std::vector<std::string> log;
    RecordingView first{"first", &log}, second{"second", &log};
    view_holder_t first_holder(std::ref(first)), second_holder(std::ref(second));
    model.attach_view(first_holder);
    model.attach_view(second_holder);

    brantel::sequence_model_demultiplexer<any_regular_t> demux;
    controller_holder_t controller(std::ref(demux));
    model.attach_controller(controller);
    // Attaching the controller is what gives the demultiplexer its model. The commands below act
    // through that pointer, so the test stops here if it is null.
    ASSERT_NE(demux.model(), nullptr);

    // The line's cell reaches the demultiplexer through a view holder.
    poly<brantel::view> line(std::ref(demux));
    // Drops whatever attaching the views has logged, leaving just the effects of the commands.
    log.clear();
    // The push_back reaches the views as extend, first view before second, in the order they were
    // attached; clear follows the same order.
    line.display(any_regular_t(Dict({{"command", Name("push_back")}, {"value", Number(7)}})));
    line.display(any_regular_t(Dict({{"command", Name("clear")}})));
    EXPECT_EQ(log, (std::vector<std::string>{"first extend", "second extend", "first clear", "second clear"}));
    // A number is no dictionary, so it is refused before it can be read as a command.
    EXPECT_THROW(line.display(Number(1)), brantel::bad_cast);

    // Detaches while the holders still exist. They are declared after the model and so are
    // destroyed before it.
    model.detach_controller(controller);
    model.detach_view(first_holder);
    model.detach_view(second_holder);
}

} // namespace
