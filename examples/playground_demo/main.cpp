// playground_demo: builds the sample page of the UI playground, the page the canvas widget
// set registers with the toolkit's playground, and prints its laid-out controls.
//
//     playground_demo
//
// It installs the widget set's node manager (which runs the module initializers, so the
// page registers itself), takes the page from the playground's section registry, sets it up
// as the playground does and prints the page's controls as an indented tree with their
// rectangles (relative to their container).
//
// Exit status: 0 when the page was built, 1 when it could not be.

#include <HastelVespCanvas/HastelWidgetSet.h>
#include <HastelVespCanvas/Playground.h>

#include <qelmorrinvesp/UI_VespManager.h>

#include <qelui/uiplayground/Playground.h>

#include <control_tree.hpp>

#include <exception>
#include <iostream>

int main() {
    try {
        const qelmorrinvesp::QELOSNodeManager nodeManager;
        const qelui::uiplayground::HierarchyModelP model = qelui::uiplayground::SectionRegistry::Get().BuildModel();
        if (model->GetSections().empty()) {
            std::cerr << "playground_demo: no playground section was registered\n";
            return 1;
        }
        for (const qelui::uiplayground::SectionBaseP& section : model->GetSections()) {
            section->SetupView();
            std::cout << "page \"" << section->GetComponentName() << "\" (" << section->GetKeywords() << ")\n";
            example::print_tree(*section, 1);
        }
        // The pages release their views as they go; the view manager goes last.
        const_cast<qelui::uiplayground::HierarchyModelP&>(model).reset();
        qelmorrinvesp::UI_VespManager::TerminateInstance();
    } catch (const std::exception& error) {
        std::cerr << "playground_demo: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
