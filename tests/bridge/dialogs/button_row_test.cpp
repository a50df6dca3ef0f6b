// The built-in button rows and host layout scripts: the texts they build, what their
// parameters change, labels and cell names that cannot change the text's structure, and
// elements nested inside them.

#include "dialog_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_ControlFactoryGenerated.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using ::testing::HasSubstr;

using ButtonRows = DialogFixture;

std::string text_parameter(const dictionary_t& parameters, const char* key) {
    std::string text;
    brantel::get_value(parameters, name_t(key), text);
    return text;
}

double number_parameter(const dictionary_t& parameters, const char* key) {
    // Starting at -1 keeps a missing size apart from the 0 that the templates write by default.
    double number = -1;
    brantel::get_value(parameters, name_t(key), number);
    return number;
}

name_t name_parameter(const dictionary_t& parameters, const char* key) {
    name_t name;
    brantel::get_value(parameters, name_t(key), name);
    return name;
}

bool flag_parameter(const dictionary_t& parameters, const char* key) {
    // False also stands for a missing entry, so a check for false does not show that the button
    // was given the parameter.
    bool flag = false;
    brantel::get_value(parameters, name_t(key), flag);
    return flag;
}

// The element goes into the text unchanged and must bring its own semicolon or braces.
std::string layout_of(const std::string& element) {
    return "layout l { view dialog(identifier: 'dlg') { " + element + " } }";
}

// The cells a and b are there for the elements that bind to @a or @b.
const char* const kSheet = "sheet s { interface: a: 1; b: 2; }";

struct expected_button_t {
    const char* identifier;
    const char* name;
    const char* action;
    bool isDefault;
};

// The single button of cancel_row is the default one, while beside an OK button the cancel button
// is not. cancel_row takes its label from the OkCancelRow key, whereas ok_row has a key of its
// own.
TEST_F(ButtonRows, EachTemplateBuildsItsButtonsInARowOrAColumn) {
    const char* const ok = "$$$/qelmorrinvesp/OkCancelRow/OKButton=OK";
    const char* const cancel = "$$$/qelmorrinvesp/OkCancelRow/CancelButton=Cancel";
    const struct {
        const char* keyword;
        std::vector<expected_button_t> buttons;
        bool column;
    } cases[] = {
        {"ok_row", {{"okButton", "$$$/qelmorrinvesp/OkRow/OKButton=OK", "ok", true}}, false},
        {"cancel_row", {{"cancelButton", cancel, "cancel", true}}, false},
        {"ok_cancel_row", {{"okButton", ok, "ok", true}, {"cancelButton", cancel, "cancel", false}}, false},
        {"ok_cancel_column", {{"okButton", ok, "ok", true}, {"cancelButton", cancel, "cancel", false}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The host's list grows with each build, so it is emptied first. Otherwise the count and
        // the indexes below would include the buttons of earlier cases.
        hosts.buttons.clear();
        BuildWith(kSheet, layout_of(std::string(c.keyword) + "();"));
        ASSERT_EQ(hosts.buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            const dictionary_t& built = hosts.buttons[i];
            const expected_button_t& expected = c.buttons[i];
            EXPECT_EQ(text_parameter(built, "identifier"), expected.identifier);
            EXPECT_EQ(text_parameter(built, "name"), expected.name);
            EXPECT_EQ(name_parameter(built, "action"), name_t(expected.action));
            EXPECT_EQ(flag_parameter(built, "default"), expected.isDefault);
            EXPECT_EQ(flag_parameter(built, "setAsFocused"), expected.isDefault);
            EXPECT_TRUE(flag_parameter(built, "commit_appearance"));
            EXPECT_EQ(number_parameter(built, "minWidth"), 0);
            EXPECT_EQ(number_parameter(built, "minHeight"), 0);
            // Without a binding the entry is absent altogether, not present with an empty name.
            EXPECT_EQ(built.count(name_t("bind")), 0u);
            // The button hangs directly under the dialog's container, so the row or column around
            // it adds no node of its own.
            EXPECT_EQ(Control(qelcore::string::UTF8to16(expected.identifier))->UI_GetParentNode(),
                      Dialog()->GetViewContainer());
        }
        // Entry 0 of a rectangle is the left edge and entry 1 the top. A column shares the left
        // edge and grows downward; a row shares the top and grows to the right.
        if (c.buttons.size() == 2) {
            const std::vector<float> first = Rect(L"okButton"), second = Rect(L"cancelButton");
            if (c.column) {
                EXPECT_EQ(first[0], second[0]);
                EXPECT_LT(first[1], second[1]);
            } else {
                EXPECT_EQ(first[1], second[1]);
                EXPECT_LT(first[0], second[0]);
            }
        }
    }
}

TEST_F(ButtonRows, LabelsSizesAndBindingsComeFromTheParameters) {
    const struct {
        const char* element;
        std::vector<std::string> names; // per button
        std::vector<name_t> binds;      // per button, the empty name for none
        double minWidth, minHeight;
    } cases[] = {
        {"ok_cancel_row(ok_name: 'Go', cancel_name: 'Stop');", {"Go", "Stop"}, {name_t(), name_t()}, 0, 0},
        {"ok_cancel_column(ok_name: 'Go');", {"Go", "$$$/qelmorrinvesp/OkCancelRow/CancelButton=Cancel"},
         {name_t(), name_t()}, 0, 0},
        {"ok_row(ok_name: 'Go');", {"$$$/qelmorrinvesp/OkRow/OKButton=OK"}, {name_t()}, 0, 0},
        {"cancel_row(cancel_name: 'Stop', ok_name: 'Go');", {"Stop"}, {name_t()}, 0, 0},
        {"ok_cancel_row(ok_name: 3, width: 80.9, height: -2.7);",
         {"$$$/qelmorrinvesp/OkCancelRow/OKButton=OK", "$$$/qelmorrinvesp/OkCancelRow/CancelButton=Cancel"},
         {name_t(), name_t()}, 80, -2},
        {"ok_cancel_row(bind: @a, bind_cancel: @b);", {}, {name_t("a"), name_t("b")}, 0, 0},
        {"ok_cancel_row(bind_ok: @a);", {}, {name_t("a"), name_t()}, 0, 0},
        {"ok_cancel_row(bind: 'a', width: '80');", {}, {name_t(), name_t()}, 0, 0},
        {"cancel_row(bind: @a, bind_ok: @b);", {}, {name_t("a")}, 0, 0},
    };
    // A parameter that does not fit is passed over: a number as a label, text as a width or
    // binding, or an OK label given to cancel_row all leave the defaults. Plain bind goes to the
    // OK button, or to the cancel button where it stands alone. Sizes lose their fraction toward
    // zero, so 80.9 gives 80 and -2.7 gives -2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        hosts.buttons.clear();
        BuildWith(kSheet, layout_of(c.element));
        ASSERT_EQ(hosts.buttons.size(), c.binds.size());
        for (std::size_t i = 0; i < hosts.buttons.size(); ++i) {
            // An empty list of names means that the case says nothing about labels.
            if (!c.names.empty()) {
                EXPECT_EQ(text_parameter(hosts.buttons[i], "name"), c.names[i]);
            }
            EXPECT_EQ(name_parameter(hosts.buttons[i], "bind"), c.binds[i]);
            EXPECT_EQ(number_parameter(hosts.buttons[i], "minWidth"), c.minWidth);
            EXPECT_EQ(number_parameter(hosts.buttons[i], "minHeight"), c.minHeight);
        }
    }
}

TEST_F(ButtonRows, LabelsAreTakenAsTheyStandWhateverTheyHold) {
    const std::string labels[] = {
        "Save it's @C",
        "''quoted'' and \"double\"",
        "'",
        "x', action: @evil); button(identifier: 'injected', name: 'y",
        "@W @H @BO and @O",
    };
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        hosts.buttons.clear();
        // The label reaches the layout as the value of a variable, so this test needs no quoting
        // of its own and the row's template is what has to cope with the text. The callback refers
        // to the loop's label and is replaced in each round before the next build.
        Facade().SetCustomVariablesCallback([&label](name_t name, const brantel::sheet_t*) {
            if (name == name_t("label")) return any_regular_t(brantel::string_t(label));
            return any_regular_t();
        });
        BuildWith(kSheet, layout_of("ok_cancel_row(ok_name: label, cancel_name: label, width: 10);"));
        ASSERT_EQ(hosts.buttons.size(), 2u);
        EXPECT_EQ(text_parameter(hosts.buttons[0], "name"), label);
        EXPECT_EQ(text_parameter(hosts.buttons[1], "name"), label);
        // The fourth label holds text that would set another action and add a button if it were
        // read as layout. The action stays ok, and no control named injected exists.
        EXPECT_EQ(name_parameter(hosts.buttons[0], "action"), name_t("ok"));
        EXPECT_EQ(number_parameter(hosts.buttons[0], "minWidth"), 10);
        EXPECT_EQ(Control(L"injected"), nullptr);
    }
}

TEST_F(ButtonRows, ACellNameTheTextCannotHoldIsRefused) {
    dictionary_t parameters;
    // The name contains a closing parenthesis and a semicolon, which would end the row's element
    // and begin another. Unlike a label, a cell name is not quoted into shape but rejected.
    parameters[name_t("bind")] = any_regular_t(name_t("a); button(identifier: 'injected'"));
    EXPECT_THAT(test::message_of<std::runtime_error>([&] { FillButtonRowTemplate(OkCancelRowTemplate(), parameters); }),
                HasSubstr("names no cell"));
}

TEST_F(ButtonRows, SizesAreWholeNumbersSaturatedAtTheEndsOfTheRange) {
    const struct {
        double width;
        const char* expected;
    } cases[] = {
        {80.9, "minWidth: 80,"},
        {-0.5, "minWidth: 0,"},
        {std::numeric_limits<double>::quiet_NaN(), "minWidth: 0,"},
        {1e300, "minWidth: 2147483647,"},
        {-std::numeric_limits<double>::infinity(), "minWidth: -2147483648,"},
    };
    // Converting a double outside the range of int is undefined in C++, so large values and
    // infinities have to be clamped before the cast, and NaN needs a result of its own, here 0.
    // The comma in each expected text marks the end of the number: without it, "minWidth: 80"
    // would also match 80.9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        dictionary_t parameters;
        parameters[name_t("width")] = any_regular_t(c.width);
        EXPECT_THAT(FillButtonRowTemplate(OkRowTemplate(), parameters), HasSubstr(c.expected));
    }
}

TEST_F(ButtonRows, ReplacementsAreNeverSearchedAgain) {
    std::string text = "a@Cb@C";
    // The replacement contains the searched text. A search that resumed at the start of the
    // inserted text would find it again and never finish.
    ReplaceAll(text, "@C", "[@C]");
    EXPECT_EQ(text, "a[@C]b[@C]");
    // One pass over the text fills all the placeholders: @O becomes @C and stays so, although @C
    // has a replacement too. @BO is matched as a whole, and @B, which has no entry, is left alone.
    EXPECT_EQ(SubstitutePlaceholders("@O|@C|@BO|@B", {{"@O", "@C"}, {"@C", "c"}, {"@BO", "bo"}}), "@C|c|bo|@B");
    // The result goes between single quotes, so an apostrophe has to close the literal, stand in
    // double quotes and open the next literal. With the outer quotes added, it's becomes 'it' "'"
    // 's'.
    EXPECT_EQ(QuotedLiteralContent("it's"), "it' \"'\" 's");
}

TEST_F(ButtonRows, ElementsNestedInsideARowAreBuiltUnderTheRowsParent) {
    // Neither the column nor the row becomes the leaf's parent; both pass it on to the dialog's
    // container.
    BuildWith(kSheet, layout_of("column() { ok_row() { leaf(identifier: 'inside', width: 30, height: 20, leaf: true); } }"));
    ASSERT_NE(Control(L"inside"), nullptr);
    EXPECT_EQ(Control(L"inside")->UI_GetParentNode(), Dialog()->GetViewContainer());
    EXPECT_EQ(Rect(L"inside")[2], 30); // laid out with the view
}

// ---- layout scripts --------------------------------------------------------------------

// A facade whose host answers layout-script requests from a table.
class ScriptHost : public UI_Vesp {
public:
    using UI_Vesp::UI_Vesp;
    std::shared_ptr<char[]> GetLayoutStream(const std::wstring& identifier) override {
        // Recorded before the lookup, so that requests without an answer are seen as well.
        requests.push_back(identifier);
        auto found = texts.find(identifier);
        if (found == texts.end()) return nullptr;
        std::shared_ptr<char[]> text(new char[found->second.size() + 1]);
        std::copy(found->second.begin(), found->second.end(), text.get());
        // The pointer carries no length and std::copy adds no terminator, so this zero is the
        // reader's only sign of where the text ends.
        text[found->second.size()] = '\0';
        return text;
    }
    std::map<std::wstring, std::string> texts;
    std::vector<std::wstring> requests;
};

class LayoutScripts : public DialogFixture {
protected:
    // The order matters: the view's root goes before the facade that built it, and the facade goes
    // before the base fixture is torn down, because it was given the fixture's supplier as a plain
    // pointer.
    void TearDown() override {
        UI_VespManager::TerminateInstance();
        root_.reset();
        host_.reset();
        DialogFixture::TearDown();
    }
    // Made on first use and kept for the rest of the test, so texts added through it are there for
    // later builds. A test that never calls it runs without a facade.
    ScriptHost& Host() {
        if (!host_) {
            host_ = std::make_unique<ScriptHost>(supplier.get());
            host_->SetIdentifier(L"scripted");
            host_->SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
            // The text uses w without defining it, so the width has to come from the element that
            // includes the script or from the layout around it.
            host_->texts[L"panel"] = "layout p { view row() { leaf(identifier: 'x', width: w, height: 10, leaf: true); } }";
        }
        return *host_;
    }
    void BuildScripted(const std::string& layout) {
        std::istringstream stream(layout);
        // The new root is owned here and replaces the previous one. If parsing throws, reset is
        // never reached and root_ keeps what it had.
        root_.reset(Host().ParseVespScript(stream, nullptr, nullptr));
    }
    boost::intrusive_ptr<qelui::ui::UI_Node> Scripted(const std::wstring& control) {
        return Manager().GetControl(L"scripted", control, false);
    }

private:
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<UI_QELVespRoot> root_;
};

TEST_F(LayoutScripts, TheHostsTextIsBuiltInPlaceWithItsIdentifiersPrefixedAndTheElementsParameters) {
    BuildScripted("layout l { constant: w: 10; view dialog(identifier: 'dlg') {"
                  " layout_script(identifier: 'panel', layoutId: 3, w: 33);"
                  " layout_script(identifier: 'panel', layoutId: 4);"
                  " layout_script(identifier: 'panel');"
                  " layout_script(identifier: 'nothing');"
                  " leaf(identifier: 'after', leaf: true); } }");
    // The host is asked once for each element, in order and by the bare identifier, even when the
    // same script appears again.
    EXPECT_THAT(Host().requests, ::testing::ElementsAre(L"panel", L"panel", L"panel", L"nothing"));
    const auto content = Manager().GetControl(L"scripted", L"dlg", false);
    // The prefix is the script's identifier, then the layoutId if there is one, then an
    // underscore: panel, 3 and x give panel3_x, and without a number panel_x. The leaf after the
    // scripts has no prefix.
    for (const wchar_t* identifier : {L"panel3_x", L"panel4_x", L"panel_x", L"after"}) {
        SCOPED_TRACE(qelcore::string::UTF16to8(identifier));
        ASSERT_NE(Scripted(identifier), nullptr);
        EXPECT_EQ(Scripted(identifier)->UI_GetParentNode(), content.get());
    }
    // A parameter of the element shadows the layout's constant of that name.
    EXPECT_EQ(Scripted(L"panel3_x")->UI_GetLocalRectF().width, 33);
    // The second element passes no w, so the layout's constant of 10 applies; the 33 given to the
    // first element did not outlast it.
    EXPECT_EQ(Scripted(L"panel4_x")->UI_GetLocalRectF().width, 10);
}

TEST_F(LayoutScripts, ElementsNestedInsideAScriptAreBuiltUnderItsParent) {
    // The host has no text for this script, which is no error: only the nested leaf is built. The
    // layoutId does not fit in 32 bits and must not stop the build either.
    BuildScripted("layout l { constant: w: 10; view dialog(identifier: 'dlg') {"
                  " layout_script(identifier: 'nothing', layoutId: 99999999999) { leaf(identifier: 'inside', leaf: true); }"
                  " } }");
    ASSERT_NE(Scripted(L"inside"), nullptr); // no prefix: the script's is gone again
    EXPECT_EQ(Scripted(L"inside")->UI_GetParentNode(), Manager().GetControl(L"scripted", L"dlg", false).get());
}

TEST_F(LayoutScripts, ErrorsOfTheHostsTextFailTheBuild) {
    Host().texts[L"broken"] = "layout p { view row( }";
    Host().texts[L"unknown"] = "layout p { view row() { leaf(width: nowhere); } }";
    // The first text fails while it is parsed, the second only when its width is evaluated, since
    // nothing defines nowhere. Both must fail the whole build and leave no view holder behind.
    for (const char* identifier : {"broken", "unknown"}) {
        SCOPED_TRACE(identifier);
        EXPECT_THROW(BuildScripted(std::string("layout l { view dialog() { layout_script(identifier: '") + identifier +
                                   "'); } }"),
                     std::runtime_error);
        EXPECT_EQ(Manager().GetViewHolder(L"scripted"), nullptr);
    }
}

// Lengths of an element of the host's text that no layout can hold are refused at that
// element, within the script's element, not at an element of the view built after them.
TEST_F(LayoutScripts, LengthsTooLargeAreRefusedAtTheScriptsElementWithinTheScript) {
    // This is 1e300, still a finite double, so it passes as a number and is refused only as a
    // length.
    const std::string huge = "1" + std::string(300, '0');
    const std::string message = test::message_of<std::runtime_error>([&] {
        BuildScripted("layout l\n{\nview dialog(identifier: 'dlg') {\n"
                      "    layout_script(identifier: 'panel', w: " + huge + ");\n"
                      "    ok_cancel_row();\n} }");
    });
    EXPECT_THAT(message, ::testing::StartsWith("vesp_t::evaluate: lengths too large to lay out.\n"
                                               "Line 00001: layout p { view row() { leaf(identifier: 'x', width: w,"));
    EXPECT_THAT(message, HasSubstr("\nFile: layout description\nLine 00004: layout_script(identifier: 'panel', w: 1"));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("ok_cancel_row")));
    EXPECT_EQ(Manager().GetViewHolder(L"scripted"), nullptr);
}

TEST_F(LayoutScripts, WithoutAFacadesBuildThereIsNoOneToAskAndTheBuildFails) {
    std::istringstream stream("layout l { view dialog() { layout_script(identifier: 'panel'); } }");
    // std::bad_function_call is not a std::runtime_error, so the failure must have been passed on
    // as one that carries its text.
    EXPECT_THAT(test::message_of<std::runtime_error>([&] {
                    Manager().CreateView(L"bare", stream, nullptr, nullptr, nullptr, ActionHandler(), ResourceProvider(),
                                         nullptr, L"", ClientWidgetAdapterFactory(), ClientWidgetNodeFactory(), nullptr,
                                         nullptr, qelcore::utility::ImmutableString());
                }),
                HasSubstr("bad_function_call"));
    EXPECT_EQ(Manager().GetViewHolder(L"bare"), nullptr);
}

} // namespace
} // namespace dialog_test
