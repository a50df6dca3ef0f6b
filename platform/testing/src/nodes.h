#pragma once
// What the script steps and the gestures share: finding nodes of a window, the failures of
// modal runs nested in a step or a gesture, and the text of typed keys in messages.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <qelui/ui/UI_Node.h>

namespace standin::testing::detail {

// The node with the identifier in the tree under root (root included), depth first, else in
// a popup window's (the shown ones first); null for none.
qelui::ui::UI_Node* FindIn(qelui::ui::UI_Node& root, const std::string& identifier);

// The first node of the tree under node (node included), depth first, that is what the
// test asks for; null for none.
qelui::ui::UI_Node* FirstPartOf(qelui::ui::UI_Node& node, const std::function<bool(qelui::ui::UI_Node&)>& is);

template <class T>
T* FirstPartOf(qelui::ui::UI_Node& node) {
    return dynamic_cast<T*>(FirstPartOf(node, [](qelui::ui::UI_Node& n) { return dynamic_cast<T*>(&n) != nullptr; }));
}

// A script step or a gesture while it runs. A failure that leaves a modal run opened inside
// one is recorded until something passes it on, because the code between may swallow it (a
// control's command reports its own errors); the step or gesture then fails with it.
class ScriptScope {
public:
    ScriptScope();
    ~ScriptScope();
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;

    // Runs the step or gesture; the text of the failure that the caller passes on: of a
    // ScriptError out of it, else of the first failure recorded meanwhile that nothing passed
    // on; none when there is neither.
    std::optional<std::string> Run(const std::function<void()>& body) const;
    // Throws the failure of a step out of its modal run, recorded when a scope encloses the run.
    [[noreturn]] void FailRun(const std::string& text) const;

private:
    std::uint64_t first_;  // the serial of the first failure recorded while it runs
    bool enclosed_;        // another scope runs around it
};

// The oldest failure recorded that nothing passed on, taken; none when there is none.
std::optional<std::string> TakeUnreported();

// The text for messages: UTF-8, each Backspace written as the two characters \b.
std::string Readable(const std::wstring& text);

}  // namespace standin::testing::detail
