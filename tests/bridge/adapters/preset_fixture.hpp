#ifndef BRIDGE_TEST_PRESET_FIXTURE_HPP
#define BRIDGE_TEST_PRESET_FIXTURE_HPP

// Views with a preset widget, over real files in the test's preference folder. The
// generated dialogs run through the modal dialog runner; where the build has no adapter for
// a keyword they use (a text field, a group, a panel, a popup), a plain static text or column
// stands in, and the dialog's sheet is at hand for the script to edit as a user would.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/adaptors/UI_VespPresetAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPresetFiles.h>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bridge_test {

inline brantel::any_regular_t Text(const std::string& text) { return brantel::any_regular_t(brantel::string_t(text)); }

inline brantel::dictionary_t Values(std::initializer_list<std::pair<const char*, double>> cells) {
    brantel::dictionary_t d;
    for (const auto& [cell, value] : cells) d[brantel::name_t(cell)] = brantel::any_regular_t(value);
    return d;
}

inline brantel::any_regular_t PresetEntry(const std::string& name, const brantel::dictionary_t& values) {
    brantel::dictionary_t d;
    d[brantel::name_t("name")] = Text(name);
    d[brantel::name_t("value")] = brantel::any_regular_t(values);
    return brantel::any_regular_t(d);
}

inline brantel::any_regular_t CategoryEntry(const std::string& name, brantel::array_t items, bool user = false) {
    brantel::dictionary_t d;
    d[brantel::name_t("name")] = Text(name);
    d[brantel::name_t("items")] = brantel::any_regular_t(std::move(items));
    if (user) d[brantel::name_t("category_id")] = brantel::any_regular_t(qelmorrinvesp::user_presets_category_id());
    return brantel::any_regular_t(d);
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PresetFixture : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"preset", "checkbox", "static_text", "dialog", "column", "row"});
        Manager().SetDefaultWidgetFactory([this](const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                 const qelmorrinvesp::WidgetNode& parent,
                                                 const qelmorrinvesp::FactoryToken& token) {
            if (keyword != brantel::name_t("preset")) dialogSheet = token.mMorrinSheet;
            try {
                return qelmorrinvesp::DefaultWidgetFactory(keyword, parameters, parent, token);
            } catch (const std::runtime_error& error) {
                if (std::string(error.what()).find("not available in this build") == std::string::npos) throw;
            }
            const std::string kind = keyword.c_str();
            brantel::dictionary_t plain;
            if (const auto name = parameters.find(brantel::name_t("name")); name != parameters.end())
                plain[brantel::name_t("name")] = name->second;
            const bool container = kind == "group" || kind == "panel";
            return qelmorrinvesp::DefaultWidgetFactory(brantel::name_t(container ? "column" : "static_text"), plain,
                                                       parent, token);
        });
    }
    void TearDown() override {
        dialogSheet.reset();
        ControlAdapterFixture::TearDown();
    }

    std::filesystem::path Prefs() const { return prefs.empty() ? TempDir() / "prefs" : prefs; }
    // Another preference folder from now on (another instance's, to share its user files).
    void UsePrefs(const std::filesystem::path& folder) {
        prefs = folder;
        standin::testing::Folders::SetGlobalPrefDir(folder);
    }
    std::filesystem::path UserFile(const std::string& name = "look", const std::string& domain = "Filters") const {
        return Prefs() / "Brantel" / domain / (name + ".presets");
    }
    void WriteUserFile(const brantel::array_t& set, const std::string& name = "look") {
        std::filesystem::create_directories(UserFile(name).parent_path());
        ASSERT_EQ(qelmorrinvesp::WritePresetPath(UserFile(name), set), "");
    }
    brantel::array_t ReadUserFile(const std::string& name = "look") const {
        return qelmorrinvesp::ReadPresetPath(UserFile(name)).set;
    }

    // A view of cells a, b and c (output "out" shows all three) and a preset widget.
    void BuildPresets(const std::string& presetParameters = "",
                      const std::string& sheet = "sheet s { interface: a: 0; b: 0; c: 0; output: out <== {a: a, b: b, c: c}; }") {
        BuildControls(sheet, "preset(identifier: 'presets', name: 'look', domain: 'Filters', bind_output: @out, "
                             "bind: [[@a, 'A'], [@b, 'B'], [@c, 'C']]" +
                                 (presetParameters.empty() ? "" : ", " + presetParameters) + ");");
    }
    qelmorrinvesp::UI_VespPresetAdapter& Adapter(const std::wstring& view = L"view") {
        for (auto* adapter : Manager().GetViewHolder(view)->GetAdapters())
            if (auto* preset = dynamic_cast<qelmorrinvesp::UI_VespPresetAdapter*>(adapter)) return *preset;
        throw std::logic_error("no preset widget");
    }
    qelui::controls::UI_Popup& Popup() { return *Adapter().mPresetPopup; }
    std::vector<std::wstring> Items() {
        std::vector<std::wstring> items;
        for (const auto& item : Popup().GetItems()) items.push_back(item.text);
        return items;
    }
    // The user chooses the popup's item (an enabled entry that is no separator).
    void Choose(int index) { Popup().ChooseItem(index); }
    int IndexOf(const std::wstring& item) {
        const auto items = Items();
        for (std::size_t i = 0; i != items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        return -1;
    }
    void ChooseCommand(int k) { Choose(static_cast<int>(Adapter().mFirstCommandIndex) + k); }
    double Number(const char* cell) { return model->get(brantel::name_t(cell)).cast<double>(); }

    // A step of a dialog script that edits the dialog's sheet as the user would.
    standin::testing::Action SetDialogCell(const char* cell, brantel::any_regular_t value) {
        return standin::testing::Call([this, cell, value](qelui::ui::UI_Dialog&) {
            dialogSheet->set(brantel::name_t(cell), value);
            dialogSheet->update();
        });
    }
    // The Save Preset dialog, named and confirmed with Enter; the include boxes as given
    // (cells of the dialog in the order of the bind items).
    std::vector<standin::testing::Action> SaveScript(const std::string& name, std::vector<bool> ticks = {}) {
        std::vector<standin::testing::Action> script{SetDialogCell("preset__name__", Text(name))};
        for (std::size_t i = 0; i != ticks.size(); ++i)
            script.push_back(standin::testing::Call([this, i, tick = bool(ticks[i])](qelui::ui::UI_Dialog&) {
                dialogSheet->set(IncludeCell(i), brantel::any_regular_t(tick));
                dialogSheet->update();
            }));
        script.push_back(standin::testing::Key(13));
        return script;
    }
    // The include cell of the i-th bind item in the dialog now running.
    brantel::name_t IncludeCell(std::size_t i) {
        std::vector<brantel::name_t> flags;
        for (const auto& [cell, value] : dialogSheet->contributing())
            if (value.is<bool>()) flags.push_back(cell);
        std::sort(flags.begin(), flags.end(), [](brantel::name_t x, brantel::name_t y) {
            const std::string a = x.c_str(), b = y.c_str();
            return a.size() != b.size() ? a.size() < b.size() : std::string(a.rbegin(), a.rend()) < std::string(b.rbegin(), b.rend());
        });
        return flags.at(i);
    }
    // Runs the Save Preset command from the popup with the script.
    void Save(const std::string& name, std::vector<bool> ticks = {}) {
        standin::testing::Modal::Expect(SaveScript(name, std::move(ticks)));
        ChooseCommand(0);
    }
    std::vector<standin::testing::StandardDialogs::Entry> ErrorBoxes() {
        std::vector<standin::testing::StandardDialogs::Entry> boxes;
        for (auto& entry : standin::testing::StandardDialogs::Take())
            if (entry.kind == "error") boxes.push_back(entry);
        return boxes;
    }

    std::shared_ptr<brantel::sheet_t> dialogSheet;
    std::filesystem::path prefs;
};

} // namespace bridge_test

#endif
